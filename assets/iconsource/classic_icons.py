"""The pictures of the classic style: the tool bar's items and pop-up entries (dark glyphs on the
light grey bar), the object context menu, the set-as-background chooser and the page background
picker's tiles and pages. Loaded by draw_icons.py, which hands over its own module.

Background pictures are drawn at half their size: the renderer doubles every canvas."""

import math


def register(d):
    icon, line, path, rect, circle, dot, filled_rect, text = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                               d.filled_rect, d.text)
    DARK, BLUE, RED, GREEN, GREY = d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    YELLOW = "#f5b50a"
    C = "icons/classicMenu/"

    def glyph(resource, draw):
        icon(resource)(draw)

    # The placeholder of a dropped Flash film: a film strip with the letter f.
    glyph("icons/fileFormats/swf", lambda: rect(8, 8, 48, 48, RED, 4, fill="#fbe3e3")
          + "".join(filled_rect(12, y, 6, 6, RED) + filled_rect(46, y, 6, 6, RED) for y in (14, 29, 44))
          + text(32, 46, 30, "f", RED))

    # The mode selector's four modes.
    glyph("icons/modeNote", lambda: rect(14, 8, 36, 48, DARK, 3.5) + "".join(line([(20, y), (44, y)], BLUE, 3) for y in (20, 30, 40)))
    glyph("icons/modeMath", lambda: text(22, 30, 22, "+", DARK) + text(44, 30, 22, "\u00f7", DARK) + text(22, 56, 22, "\u221a", BLUE) + text(44, 56, 22, "\u03c0", BLUE))
    glyph("icons/modePhysic", lambda: circle(32, 32, 6, RED) + path("M8 32 A24 10 0 1 0 56 32 A24 10 0 1 0 8 32 Z", DARK, 3)
          + path("M20 11 A24 10 60 1 0 44 53 A24 10 60 1 0 20 11 Z", DARK, 3))
    glyph("icons/modeTable", lambda: rect(8, 12, 48, 40, DARK, 3.5) + line([(8, 25), (56, 25)], DARK, 3) + line([(8, 38), (56, 38)], DARK, 3)
          + line([(24, 12), (24, 52)], DARK, 3) + line([(40, 12), (40, 52)], DARK, 3))

    # ---- main items
    pen = lambda c=DARK: d.pen_glyph(c)
    glyph(C + "file", lambda: d.page_glyph(DARK) + line([(22, 30), (42, 30)], DARK, 3) + line([(22, 40), (42, 40)], DARK, 3))
    glyph(C + "ScreenshareOff", lambda: rect(8, 12, 48, 32, DARK) + line([(24, 54), (40, 54)], DARK)
          + line([(32, 44), (32, 54)], DARK) + line([(20, 20), (44, 36)], RED, 4))
    glyph(C + "Screenshare", lambda: rect(8, 12, 48, 32, DARK) + line([(24, 54), (40, 54)], DARK)
          + line([(32, 44), (32, 54)], DARK) + line([(32, 36), (32, 20)], BLUE, 4) + d.arrow_head((32, 20), (0, -1), BLUE, 7))
    glyph(C + "undo", lambda: path("M16 28 H40 A12 12 0 0 1 40 52 H26", DARK, 5) + line([(26, 16), (14, 28), (26, 40)], DARK, 5))
    glyph(C + "redo", lambda: path("M48 28 H24 A12 12 0 0 0 24 52 H38", DARK, 5) + line([(38, 16), (50, 28), (38, 40)], DARK, 5))
    glyph(C + "newPage", lambda: d.page_glyph(DARK, 10, 8, 34, 46) + line([(46, 36), (46, 56)], GREEN, 5)
          + line([(36, 46), (56, 46)], GREEN, 5))
    glyph(C + "deletePage", lambda: d.page_glyph(DARK, 10, 8, 34, 46) + line([(38, 38), (54, 54)], RED, 5)
          + line([(54, 38), (38, 54)], RED, 5))
    glyph(C + "previousePage", lambda: line([(38, 12), (20, 32), (38, 52)], DARK, 6))
    glyph(C + "nextPage", lambda: line([(26, 12), (44, 32), (26, 52)], DARK, 6))
    glyph(C + "page", lambda: rect(12, 8, 40, 48, GREY, 3))
    glyph(C + "contextMenu", lambda: rect(14, 8, 38, 48, DARK, 3.5) + "".join(line([(20, y), (46, y)], DARK, 3) for y in (18, 28, 38, 48)))
    glyph(C + "floatingToolbar", lambda: rect(8, 18, 48, 28, DARK, 3.5) + dot(20, 32, 5, BLUE) + dot(32, 32, 5, GREEN) + dot(44, 32, 5, RED))
    glyph(C + "zoom", lambda: d.magnifier_glyph(DARK, "+"))
    glyph(C + "roam", lambda: line([(32, 8), (32, 56)], DARK) + line([(8, 32), (56, 32)], DARK)
          + d.arrow_head((32, 8), (0, -1), DARK) + d.arrow_head((32, 56), (0, 1), DARK)
          + d.arrow_head((8, 32), (-1, 0), DARK) + d.arrow_head((56, 32), (1, 0), DARK))
    glyph(C + "select", lambda: path("M18 10 L18 48 L28 39 L35 54 L42 51 L35 36 L48 35 Z", DARK, 3.5))
    glyph(C + "pen", lambda: pen())
    glyph(C + "line", lambda: line([(10, 54), (54, 10)], DARK, 5) + dot(10, 54, 5, BLUE) + dot(54, 10, 5, BLUE))
    glyph(C + "2Dshapes", lambda: rect(8, 30, 24, 24, DARK) + circle(44, 20, 12, DARK))
    glyph(C + "3Dshapes", lambda: d.cube(DARK))
    glyph(C + "property", lambda: rect(10, 8, 44, 48, DARK, 4) + line([(18, 20), (26, 20)], BLUE, 4)
          + line([(32, 20), (46, 20)], DARK, 3) + line([(18, 32), (26, 32)], RED, 4) + line([(32, 32), (46, 32)], DARK, 3)
          + line([(18, 44), (26, 44)], GREEN, 4) + line([(32, 44), (46, 44)], DARK, 3))
    glyph(C + "Eraser", lambda: d.eraser_glyph(DARK))
    glyph(C + "insert", lambda: rect(8, 14, 38, 38, DARK, 3.5) + line([(48, 10), (48, 30)], GREEN, 5) + line([(38, 20), (58, 20)], GREEN, 5))
    glyph(C + "resource", lambda: rect(10, 12, 12, 42, DARK, 3.5) + rect(26, 12, 12, 42, DARK, 3.5)
          + path("M42 16 L52 13 L60 51 L50 54 Z", DARK, 3.5))
    glyph(C + "text", lambda: line([(14, 14), (50, 14)], DARK, 5) + line([(32, 14), (32, 52)], DARK, 5) + line([(24, 52), (40, 52)], DARK, 4))
    glyph(C + "scratch", lambda: rect(8, 14, 48, 36, DARK, 3.5, fill="#b9bec7") + path("M16 40 Q24 22 32 36 T48 26", DARK, 4))
    glyph(C + "fill", lambda: path("M14 30 L32 12 L50 30 L32 48 Z", DARK, 4, fill="#9fd8ff")
          + path("M54 36 C58 44 60 48 56 52 C52 54 50 48 54 36 Z", BLUE, 2, fill=BLUE))
    glyph(C + "borderFill", lambda: path("M14 30 L32 12 L50 30 L32 48 Z", RED, 5)
          + path("M54 36 C58 44 60 48 56 52 C52 54 50 48 54 36 Z", RED, 2, fill=RED))
    glyph(C + "math", lambda: text(20, 30, 22, "+", DARK) + text(44, 30, 22, "-", DARK) + text(20, 56, 22, "x", DARK) + text(44, 56, 22, "=", DARK))
    glyph(C + "others", lambda: dot(16, 32, 6, DARK) + dot(32, 32, 6, DARK) + dot(48, 32, 6, DARK))
    glyph(C + "customToolsIcon", lambda: rect(8, 8, 20, 20, DARK, 3.5) + rect(36, 8, 20, 20, DARK, 3.5)
          + rect(8, 36, 20, 20, DARK, 3.5) + rect(36, 36, 20, 20, BLUE, 3.5))
    glyph(C + "desktopMode", lambda: rect(6, 10, 52, 34, DARK) + line([(22, 54), (42, 54)], DARK) + line([(32, 44), (32, 54)], DARK)
          + path("M40 18 L50 28 L34 44 L26 44 L26 36 Z", BLUE, 3))
    glyph(C + "Vote", lambda: rect(12, 24, 40, 30, DARK) + line([(20, 24), (44, 24)], DARK, 5) + line([(24, 12), (40, 12), (40, 24)], DARK, 3)
          + d.check_glyph(GREEN, 4))
    glyph(C + "lumoraTeacher", lambda: circle(32, 20, 10, DARK) + path("M12 56 C12 38 52 38 52 56", DARK) + rect(40, 8, 18, 12, BLUE, 3))
    glyph(C + "dir", lambda: path("M8 18 H26 L30 24 H56 V52 H8 Z", DARK))
    glyph(C + "oxalIcon", lambda: dot(32, 32, 26, BLUE) + text(32, 44, 32, "L", "#ffffff"))
    glyph(C + "downArrow", lambda: line([(14, 22), (32, 42), (50, 22)], DARK, 6))
    glyph(C + "upArrow", lambda: line([(14, 42), (32, 22), (50, 42)], DARK, 6))
    glyph(C + "leftArrow", lambda: line([(42, 14), (22, 32), (42, 50)], DARK, 6))
    glyph(C + "rightArrow", lambda: line([(22, 14), (42, 32), (22, 50)], DARK, 6))
    # The shade's close button: a cross on a light disc, seen on the grey blind.
    glyph(C + "Close", lambda: dot(32, 32, 28, "#ffffff") + line([(20, 20), (44, 44)], DARK, 6)
          + line([(44, 20), (20, 44)], DARK, 6))
    # A checkerboard under the transparency preview.
    glyph(C + "transparent", lambda: "".join(filled_rect(x * 8, y * 8, 8, 8, "#ffffff" if (x + y) % 2 else "#b9bec7")
                                             for x in range(8) for y in range(8)))
    glyph("icons/dir", lambda: path("M8 18 H26 L30 24 H56 V52 H8 Z", DARK))

    # ---- File pop-up
    F = C + "File/"
    def page_with(mark):
        return lambda: d.page_glyph(DARK, 12, 8, 34, 46) + mark()
    glyph(F + "newFile", page_with(lambda: line([(46, 38), (46, 58)], GREEN, 5) + line([(36, 48), (56, 48)], GREEN, 5)))
    glyph(F + "open", lambda: path("M8 18 H24 L28 24 H50 V30", DARK) + path("M8 52 L16 30 H58 L50 52 Z", DARK) + path("M8 18 V52", DARK))
    glyph(F + "export", page_with(lambda: line([(34, 36), (56, 36)], BLUE, 5) + d.arrow_head((56, 36), (1, 0), BLUE, 8, 5)))
    glyph(F + "import", page_with(lambda: line([(58, 36), (36, 36)], BLUE, 5) + d.arrow_head((36, 36), (-1, 0), BLUE, 8, 5)))
    save = lambda c: (path("M12 12 H44 L52 20 V52 H12 Z", c) + rect(20, 12, 20, 12, c, 3, radius=1) + rect(20, 34, 24, 18, c, 3, radius=1))
    glyph(F + "save", lambda: save(DARK))
    glyph(F + "saveAs", lambda: save(DARK) + path("M46 30 L58 42 L48 52 L40 52 L40 44 Z", BLUE, 3, fill="#ffffff"))
    def format_page(label, color):
        return lambda: (d.page_glyph(DARK, 12, 6, 40, 50) + filled_rect(6, 30, 52, 20, color, 3) + text(32, 45, 14, label, "#ffffff"))
    glyph(F + "formatPdf", format_page("PDF", RED))
    glyph(F + "formatJpg", format_page("JPG", GREEN))
    glyph(F + "formatPPTX", format_page("PPTX", "#d35230"))
    glyph(F + "print", lambda: rect(8, 24, 48, 22, DARK) + rect(18, 8, 28, 16, DARK, 3) + rect(18, 38, 28, 18, DARK, 3, fill="#ffffff"))

    # ---- Zoom pop-up
    Z = C + "Zoom/"
    glyph(Z + "zoom-in", lambda: d.magnifier_glyph(DARK, "+"))
    glyph(Z + "zoom-out", lambda: d.magnifier_glyph(DARK, "-"))
    glyph(Z + "roam-reset", lambda: path("M48 22 A18 18 0 1 0 50 38", DARK) + line([(50, 10), (48, 22), (36, 21)], DARK))
    glyph(Z + "zoom", lambda: d.magnifier_glyph(DARK) + rect(18, 18, 18, 18, BLUE, 2.5, radius=1))

    # ---- Pens pop-up
    P = C + "Pen/"
    glyph(P + "pencil", lambda: pen())
    glyph(P + "penMagic", lambda: pen() + "".join(dot(x, y, 2.5, c) for x, y, c in ((10, 14, BLUE), (20, 8, RED), (8, 26, GREEN))))
    glyph(P + "penP2P", lambda: line([(10, 50), (30, 20), (54, 40)], DARK, 4) + dot(10, 50, 5, BLUE) + dot(30, 20, 5, BLUE) + dot(54, 40, 5, BLUE))
    glyph(P + "penHighlighter", lambda: path("M40 8 L54 22 L30 46 L18 46 L18 34 Z", DARK) + filled_rect(10, 50, 40, 8, "#f5d90a", 2))
    glyph(P + "penSoft", lambda: line([(52, 10), (30, 34)], DARK, 5) + path("M30 34 C20 34 14 42 12 54 C24 52 32 46 30 34 Z", DARK, 3, fill=DARK))
    glyph(P + "penCalligraph", lambda: line([(50, 8), (32, 30)], DARK, 4) + path("M32 30 L40 38 L18 56 L12 54 Z", DARK, 3, fill=DARK))

    # ---- Line pop-up: wide rows of 73 x 50 like the tool pop-ups' line pictures
    L = C + "Line/"
    def line_row(dash):
        return lambda: line([(8, 25), (65, 25)], DARK, 4, dash=dash)
    for name, dash in (("line-line", None), ("style-dash", "10 6"), ("Style-dot", "1 7"), ("style-dash-dot", "10 5 1 5"),
                       ("style-dash-dot-dot", "10 5 1 5 1 5")):
        icon(L + name, 73, 50)(line_row(dash))

    # ---- Shape pop-up
    S = C + "Shape/"
    poly = lambda pts: line(pts, DARK, 4, closed=True)
    glyph(S + "Rectangle", lambda: rect(8, 16, 48, 32, DARK, 4, radius=1))
    glyph(S + "Circle", lambda: circle(32, 32, 22, DARK))
    glyph(S + "Ellipse", lambda: '<ellipse cx="32" cy="32" rx="26" ry="16" fill="none" stroke="%s" stroke-width="4"/>' % DARK)
    glyph(S + "Parellelogram", lambda: poly([(18, 16), (58, 16), (46, 48), (6, 48)]))
    glyph(S + "Trapezoidal", lambda: poly([(20, 16), (44, 16), (58, 48), (6, 48)]))
    glyph(S + "RightTriangle", lambda: poly([(10, 10), (10, 54), (54, 54)]))
    glyph(S + "Triangle", lambda: poly([(32, 8), (56, 52), (8, 52)]))
    glyph(S + "Pentacle", lambda: poly(d.polygon_points(32, 34, 26, 5, star=True)))
    glyph(S + "Pentagon", lambda: poly(d.polygon_points(32, 34, 24, 5)))
    glyph(S + "Hexagon", lambda: poly(d.polygon_points(32, 32, 24, 6, start=0)))
    glyph(S + "Free", lambda: path("M10 40 C10 16 30 10 40 18 C52 28 56 48 36 52 C24 54 16 50 10 40", DARK, 4, dash="6 4")
          + d.check_glyph(GREEN, 4))

    # ---- 3D Shape pop-up
    T = C + "Shape3D/"
    ell = lambda cx, cy, rx, ry, dash=None: ('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="none" stroke="%s" stroke-width="3.5"%s/>'
                                             % (cx, cy, rx, ry, DARK, ' stroke-dasharray="%s"' % dash if dash else ""))
    glyph(T + "cube", lambda: d.cube(DARK))
    glyph(T + "cylinder", lambda: ell(32, 14, 18, 6) + ell(32, 50, 18, 6, "4 4") + line([(14, 14), (14, 50)], DARK, 3.5) + line([(50, 14), (50, 50)], DARK, 3.5))
    glyph(T + "roundtable", lambda: ell(32, 14, 10, 4) + ell(32, 50, 22, 7, "4 4") + line([(22, 14), (10, 50)], DARK, 3.5) + line([(42, 14), (54, 50)], DARK, 3.5))
    glyph(T + "cone", lambda: ell(32, 50, 22, 7, "4 4") + line([(10, 50), (32, 8), (54, 50)], DARK, 3.5))
    glyph(T + "threePyramid", lambda: line([(32, 8), (8, 52), (44, 56), (32, 8), (58, 44), (44, 56)], DARK, 3.5))
    glyph(T + "fourPyramid", lambda: line([(32, 6), (8, 46), (30, 56), (56, 46), (32, 6), (30, 56)], DARK, 3.5)
          + line([(8, 46), (34, 38), (56, 46)], DARK, 2.5, dash="4 4"))
    glyph(T + "sphere", lambda: circle(32, 32, 24, DARK, 3.5) + ell(32, 32, 24, 8, "4 4"))
    glyph(T + "hemisphere", lambda: path("M8 36 A24 24 0 0 1 56 36", DARK, 3.5) + ell(32, 36, 24, 8))
    glyph(T + "dihedral", lambda: line([(8, 50), (40, 50), (56, 30), (24, 30), (8, 50)], DARK, 3.5) + line([(24, 30), (30, 8), (56, 30)], DARK, 3.5))

    # ---- Eraser pop-up
    E = C + "Eraser/"
    def sized_eraser(r):
        return lambda: d.eraser_glyph(DARK) + dot(50, 14, r, BLUE)
    glyph(E + "eraserSmall", sized_eraser(3))
    glyph(E + "eraserMiddle", sized_eraser(6))
    glyph(E + "eraserBig", sized_eraser(10))
    glyph(E + "eraserEllipse", lambda: '<ellipse cx="32" cy="32" rx="26" ry="16" fill="none" stroke="%s" stroke-width="4" stroke-dasharray="6 4"/>' % DARK
          + line([(22, 24), (42, 40)], RED, 4) + line([(42, 24), (22, 40)], RED, 4))
    glyph(E + "eraserObject", lambda: rect(10, 14, 30, 30, DARK) + circle(42, 40, 12, DARK, 4, fill="#ffffff") + line([(36, 34), (48, 46)], RED, 4)
          + line([(48, 34), (36, 46)], RED, 4))
    glyph(E + "eraserPage", lambda: d.page_glyph(DARK, 14, 8, 36, 48) + d.eraser_glyph(RED).replace('stroke-width="4"', 'stroke-width="3"'))
    # The eraser's cursors: a circle of the eraser's width.
    for size in (10, 20, 40):
        icon("icons/eraserIcon%d" % size, size, size)(
            lambda size=size: circle(size / 2.0, size / 2.0, size / 2.0 - 1, DARK, 1.5, fill="#ffffff"))

    # ---- Insert pop-up
    I = C + "Insert/"
    glyph(I + "office", lambda: d.page_glyph(DARK) + filled_rect(8, 24, 26, 22, "#2b579a", 3) + text(21, 41, 16, "W", "#ffffff"))
    glyph(I + "image", lambda: rect(8, 12, 48, 40, DARK) + dot(22, 24, 5, YELLOW) + line([(12, 48), (28, 32), (38, 42), (44, 36), (54, 48)], GREEN, 4))
    glyph(I + "flash", lambda: rect(8, 8, 48, 48, DARK) + path("M36 14 L22 34 H32 L26 50 L42 28 H32 Z", RED, 3, fill=RED))
    glyph(I + "video", lambda: rect(8, 14, 36, 36, DARK) + line([(44, 26), (56, 18), (56, 46), (44, 38)], DARK, 4, closed=True))
    glyph(I + "chart", lambda: line([(10, 54), (54, 54)], DARK, 3) + filled_rect(14, 34, 8, 20, BLUE) + filled_rect(28, 20, 8, 34, GREEN)
          + filled_rect(42, 28, 8, 26, RED))
    glyph(I + "table", lambda: rect(8, 12, 48, 40, DARK, 3.5, radius=1) + line([(8, 26), (56, 26)], DARK, 3)
          + line([(8, 39), (56, 39)], DARK, 3) + line([(24, 12), (24, 52)], DARK, 3) + line([(40, 12), (40, 52)], DARK, 3))
    glyph(I + "bgColor", lambda: rect(8, 8, 48, 48, DARK, 3.5, fill="#9fd8ff") + path("M20 40 L32 20 L44 40 Z", DARK, 3, fill=YELLOW))
    glyph(I + "bgImage", lambda: rect(8, 8, 48, 48, DARK, 3.5) + "".join(line([(8, y), (56, y)], GREY, 2) for y in (20, 32, 44))
          + "".join(line([(x, 8), (x, 56)], GREY, 2) for x in (20, 32, 44)))
    glyph(I + "bgClear", lambda: rect(8, 8, 48, 48, DARK, 3.5, fill="#ffffff") + d.close_glyph(RED, 20, 4))

    # ---- Scratch Card pop-up
    K = C + "Scratch/"
    glyph(K + "scratchArea", lambda: rect(8, 14, 48, 36, DARK, 3.5, fill="#b9bec7") + text(32, 40, 18, "?", DARK))
    glyph(K + "scratchBrush", lambda: rect(8, 22, 40, 30, DARK, 3.5, fill="#b9bec7") + line([(56, 8), (36, 30)], DARK, 5)
          + path("M36 30 C28 30 24 36 22 44 C30 42 36 38 36 30 Z", DARK, 3, fill=DARK))

    # ---- Math Tools pop-up
    H = C + "Math/"
    glyph(H + "ruler", lambda: rect(4, 22, 56, 20, DARK, 3.5, radius=2) + "".join(line([(x, 22), (x, 30 if i % 2 else 34)], DARK, 2.5)
                                                                                  for i, x in enumerate(range(10, 58, 6))))
    glyph(H + "triangle30", lambda: line([(8, 54), (56, 54), (8, 14)], DARK, 4, closed=True) + line([(16, 46), (32, 46), (16, 33)], DARK, 2.5, closed=True))
    glyph(H + "triangle", lambda: line([(8, 54), (56, 54), (8, 6)], DARK, 4, closed=True) + line([(16, 46), (34, 46), (16, 28)], DARK, 2.5, closed=True))
    glyph(H + "protractor", lambda: path("M6 48 A26 26 0 0 1 58 48 Z", DARK, 4) + line([(32, 48), (44, 28)], BLUE, 3))
    glyph(H + "compasses", lambda: line([(32, 8), (14, 56)], DARK, 4) + line([(32, 8), (50, 56)], DARK, 4) + dot(32, 10, 5, DARK)
          + path("M18 44 Q32 52 46 44", BLUE, 3))
    glyph(H + "function", lambda: line([(8, 32), (56, 32)], GREY, 2.5) + line([(32, 8), (32, 56)], GREY, 2.5)
          + path("M8 50 C20 50 24 14 32 14 C40 14 44 50 56 50", BLUE, 4))
    glyph(H + "mathFormula", lambda: text(32, 42, 26, "x²", DARK) + line([(8, 52), (56, 52)], BLUE, 3))
    glyph(H + "coordinate", lambda: line([(12, 54), (12, 8)], DARK, 4) + line([(12, 54), (58, 54)], DARK, 4)
          + d.arrow_head((12, 8), (0, -1), DARK, 7) + d.arrow_head((58, 54), (1, 0), DARK, 7) + dot(36, 30, 5, BLUE))
    glyph(H + "calculator", lambda: rect(14, 6, 36, 52, DARK, 3.5) + rect(20, 12, 24, 12, DARK, 2.5, radius=1)
          + "".join(dot(x, y, 3, DARK) for x in (24, 32, 40) for y in (32, 40, 48)))

    # ---- Others pop-up
    O = C + "Others/"
    screen = lambda: rect(6, 10, 52, 36, DARK, 3.5) + line([(24, 54), (40, 54)], DARK, 3.5) + line([(32, 46), (32, 54)], DARK, 3.5)
    glyph(O + "shade", lambda: screen() + filled_rect(8, 12, 48, 18, GREY, 0, 0.8))
    glyph(O + "blackScreen", lambda: screen() + filled_rect(8, 12, 48, 32, DARK))
    glyph(O + "fullScreen", lambda: line([(8, 22), (8, 8), (22, 8)], DARK, 4) + line([(42, 8), (56, 8), (56, 22)], DARK, 4)
          + line([(56, 42), (56, 56), (42, 56)], DARK, 4) + line([(22, 56), (8, 56), (8, 42)], DARK, 4))
    glyph(O + "screenCapture", lambda: rect(8, 18, 48, 34, DARK) + rect(22, 10, 20, 8, DARK, 3) + circle(32, 35, 10, DARK, 4))
    glyph(O + "screenRecord", lambda: screen() + dot(32, 28, 9, RED))
    glyph(O + "spotlight", lambda: filled_rect(4, 4, 56, 56, DARK, 4) + dot(32, 32, 16, "#fff6c2"))
    glyph(O + "exhibition", lambda: rect(10, 40, 44, 14, DARK) + line([(32, 40), (32, 22)], DARK, 4) + rect(20, 8, 24, 14, DARK, 3.5) + dot(32, 15, 3, BLUE))
    glyph(O + "keyboard", lambda: rect(4, 16, 56, 32, DARK, 3.5) + "".join(filled_rect(x, y, 6, 6, DARK, 1)
                                                                          for x in (10, 20, 30, 40, 48) for y in (22, 31))
          + line([(18, 42), (46, 42)], DARK, 3.5))
    glyph(O + "screenWrap", lambda: screen() + path("M16 28 C16 18 48 18 48 28", BLUE, 3.5) + d.arrow_head((48, 28), (0, 1), BLUE, 6))
    glyph(O + "clock", lambda: circle(32, 32, 24, DARK) + line([(32, 32), (32, 16)], DARK, 4) + line([(32, 32), (44, 38)], BLUE, 4))
    glyph(O + "calendar", lambda: rect(8, 12, 48, 44, DARK) + filled_rect(8, 12, 48, 12, RED, 2) + line([(20, 6), (20, 16)], DARK)
          + line([(44, 6), (44, 16)], DARK) + text(32, 50, 20, "7", DARK))
    glyph(O + "timer", lambda: circle(32, 36, 20, DARK) + line([(26, 8), (38, 8)], DARK) + line([(32, 8), (32, 16)], DARK)
          + line([(32, 36), (40, 26)], RED, 4))
    glyph(O + "pageReplay", lambda: d.page_glyph(DARK, 10, 8, 34, 46) + circle(44, 44, 12, DARK, 3, fill="#ffffff")
          + line([(40, 38), (40, 50), (50, 44)], BLUE, 3, closed=True, fill=BLUE))
    glyph(O + "boardInBoard", lambda: rect(4, 8, 56, 42, DARK) + rect(30, 26, 24, 18, BLUE, 3))
    glyph(O + "studentPanel", lambda: circle(24, 20, 9, DARK, 4) + path("M8 54 C8 36 40 36 40 54", DARK, 4)
          + line([(36, 40), (44, 48), (58, 30)], BLUE, 4.5))
    glyph("/fileexchange/icons/fileexchange/sendFile_active", lambda: d.page_glyph(DARK, 8, 8, 30, 42)
          + line([(30, 40), (56, 40)], BLUE, 5) + d.arrow_head((56, 40), (1, 0), BLUE, 8, 5))
    glyph("icons/imageOcr/icon", lambda: path("M8 20 V10 H18 M46 10 H56 V20 M56 44 V54 H46 M18 54 H8 V44", DARK, 4)
          + text(32, 42, 22, "Aa", BLUE))
    glyph("icons/imageOcr/menuIcon", lambda: path("M8 20 V10 H18 M46 10 H56 V20 M56 44 V54 H46 M18 54 H8 V44", DARK, 4)
          + text(32, 42, 22, "Aa", BLUE))

    # ---- Text pop-up
    X = C + "Text/"
    glyph(X + "text", lambda: line([(14, 14), (50, 14)], DARK, 5) + line([(32, 14), (32, 52)], DARK, 5))
    glyph(X + "handwriting", lambda: path("M6 44 C14 20 20 20 22 40 C24 56 30 26 36 30 C42 34 40 48 48 40 L58 30", DARK, 4))
    glyph(X + "stt", lambda: rect(24, 6, 16, 30, DARK, 4, radius=8) + path("M14 30 C14 50 50 50 50 30", DARK, 4)
          + line([(32, 46), (32, 58)], DARK, 4))

    # ---- the object context menu
    M = "/selectionMenu/icons/selectionMenu/"
    glyph("icons/cut", lambda: circle(20, 46, 8, DARK) + circle(44, 46, 8, DARK) + line([(24, 40), (44, 8)], DARK) + line([(40, 40), (20, 8)], DARK))
    glyph("icons/copy", lambda: rect(10, 10, 30, 34, DARK) + rect(24, 22, 30, 34, DARK, fill="#ffffff"))
    glyph("icons/past", lambda: rect(14, 14, 36, 42, DARK) + rect(24, 8, 16, 10, DARK, 3, fill="#ffffff"))
    glyph("icons/delete", lambda: d.trash_glyph(DARK))
    glyph("icons/handwriting", lambda: path("M6 44 C14 20 20 20 22 40 C24 56 30 26 36 30 C42 34 40 48 48 40 L58 30", DARK, 4))
    glyph(M + "copydirect", lambda: rect(10, 10, 30, 30, DARK) + rect(24, 24, 30, 30, BLUE, 4, fill="#ffffff"))
    glyph(M + "copyToDocument", lambda: rect(8, 10, 26, 34, DARK) + d.page_glyph(BLUE, 34, 18, 24, 36))
    glyph(M + "group", lambda: rect(6, 6, 52, 52, GREY, 2.5, radius=2).replace('fill="none"', 'fill="none" stroke-dasharray="5 4"')
          + rect(12, 14, 18, 18, DARK) + circle(42, 40, 10, DARK))
    glyph(M + "ungroup", lambda: rect(8, 10, 20, 20, DARK) + circle(44, 44, 11, DARK) + line([(36, 12), (54, 30)], RED, 3) + line([(54, 12), (36, 30)], RED, 3))
    def stack(top_blue, arrow_up):
        return lambda: (rect(16, 24, 28, 24, DARK, 3.5) + rect(24, 14, 28, 24, BLUE if top_blue else DARK, 3.5, fill="#ffffff")
                        + (d.arrow_head((10, 12), (0, -1), GREEN, 7) if arrow_up else d.arrow_head((10, 52), (0, 1), GREEN, 7))
                        + line([(10, 14), (10, 50)], GREEN, 4))
    glyph(M + "item_toFront", stack(True, True))
    glyph(M + "item_toTop", stack(True, True))
    glyph(M + "item_toBottom", stack(False, False))
    glyph(M + "item_toBack", stack(False, False))
    glyph(M + "replay", lambda: circle(32, 32, 24, DARK) + line([(26, 20), (26, 44), (46, 32)], BLUE, 3, closed=True, fill=BLUE))
    glyph(M + "lock", lambda: rect(14, 28, 36, 28, DARK) + path("M22 28 V20 A10 10 0 0 1 42 20 V28", DARK))
    glyph(M + "edditHyperLink", lambda: rect(8, 22, 24, 14, DARK, 4, radius=7) + rect(28, 22, 24, 14, DARK, 4, radius=7)
          + path("M40 46 L52 34 L58 40 L46 52 L40 52 Z", BLUE, 3))
    glyph(M + "center", lambda: circle(32, 32, 22, DARK) + dot(32, 32, 5, RED))
    glyph(M + "radius", lambda: circle(32, 32, 22, DARK) + dot(32, 32, 4, RED) + line([(32, 32), (54, 32)], RED, 3))
    glyph(M + "inscribedCircle", lambda: line([(32, 6), (58, 54), (6, 54)], DARK, 3.5, closed=True) + circle(32, 39, 14, BLUE, 3))
    glyph(M + "export", lambda: rect(8, 16, 32, 40, DARK) + line([(28, 28), (56, 28)], BLUE, 4) + d.arrow_head((56, 28), (1, 0), BLUE, 8))
    glyph(M + "setBackground", lambda: rect(6, 6, 52, 52, DARK, 3.5) + rect(18, 18, 28, 22, BLUE, 3) + line([(20, 38), (28, 30), (36, 36), (44, 28)], GREEN, 2.5))
    glyph(M + "reversal", lambda: line([(32, 6), (32, 58)], GREY, 3, dash="4 4") + line([(26, 14), (26, 50), (8, 50)], DARK, 3.5, closed=True, fill=DARK)
          + line([(38, 14), (38, 50), (56, 50)], BLUE, 3.5, closed=True))
    glyph(M + "mirrored", lambda: line([(6, 32), (58, 32)], GREY, 3, dash="4 4") + line([(14, 26), (50, 26), (50, 8)], DARK, 3.5, closed=True, fill=DARK)
          + line([(14, 38), (50, 38), (50, 56)], BLUE, 3.5, closed=True))
    glyph(M + "transitions", lambda: rect(6, 18, 22, 28, DARK) + rect(36, 18, 22, 28, BLUE) + line([(24, 32), (40, 32)], GREEN, 4) + d.arrow_head((40, 32), (1, 0), GREEN, 6))

    # ---- the set-as-background chooser: 128 x 106 pictures, plain and active
    B = "icons/setBackgroundImage/"
    def placement(kind, active):
        frame = filled_rect(2, 2, 60, 49, BLUE if active else "#dfe3e8", 4) + rect(6, 6, 52, 41, DARK, 2.5, radius=2)
        if kind == "Fit":
            inner = filled_rect(8, 8, 48, 37, "#9fd8ff") + line([(10, 42), (26, 24), (36, 34), (42, 28), (54, 42)], GREEN, 2.5)
        elif kind == "Padding":
            inner = "".join(filled_rect(8 + 16 * i, 8 + 13 * j, 14, 11, "#9fd8ff") for i in range(3) for j in range(3))
        else:
            inner = filled_rect(22, 17, 20, 19, "#9fd8ff") + line([(24, 33), (30, 26), (34, 30), (40, 24)], GREEN, 2)
        return lambda: frame + inner
    for kind, file in (("Fit", "imageFit"), ("Padding", "imagePadding"), ("Center", "imageCenter")):
        icon(B + file, 64, 53)(placement(kind, False))
        icon(B + file + "_active", 64, 53)(placement(kind, True))

    register_backgrounds(d)


def register_backgrounds(d):
    """The page background picker's pictures, drawn at half size."""
    icon, line, path, rect, circle, dot, filled_rect = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                         d.filled_rect)
    G = "/bg/icons/SessionTools/Backgrounds/"
    palette = ["#9aa5b1", "#7fb3d5", "#82c99b", "#e6a57e", "#c39bd3", "#f1c75b", "#76c7c0", "#e57f84",
               "#8d99ae", "#a3c4f3", "#b5e48c", "#ffafcc", "#cdb4db", "#90dbf4", "#f08080", "#ffd6a5",
               "#bde0fe", "#caffbf", "#9bf6ff", "#fdffb6", "#ffc6ff", "#a0c4ff", "#d0f4de"]

    # Grid tiles: 60 x 60 at half size (120 x 120); "Na" are the finer grids of the same colour.
    def grid(step, color, background="#ffffff", width=0.8):
        lines = "".join(line([(x, 0), (x, 60)], color, width) for x in range(0, 61, step))
        lines += "".join(line([(0, y), (60, y)], color, width) for y in range(0, 61, step))
        return filled_rect(0, 0, 60, 60, background) + lines
    for n in range(23):
        color = palette[n % len(palette)]
        icon(G + "Box/%d" % n, 60, 60)(lambda color=color, n=n: grid(20 if n % 3 else 30, color))
        if n >= 3:
            icon(G + "Box/%da" % n, 60, 60)(lambda color=color: grid(10, color, "#fbfbf7", 0.6))

    # Dot patterns: 50 x 50 (100 x 100).
    for n in range(30):
        color = palette[n % len(palette)]
        step = (10, 12.5, 25)[n % 3]
        radius = 1.2 + (n % 4) * 0.6
        icon(G + "Spot/%d" % n, 50, 50)(lambda color=color, step=step, radius=radius: (
            filled_rect(0, 0, 50, 50, "#ffffff") + "".join(dot(x + step / 2, y + step / 2, radius, color)
                                                           for x in frange(0, 50, step) for y in frange(0, 50, step))))

    # Textures: 50 x 50 up to 100 x 100 (100 x 100 up to 201 x 201 rendered).
    for n in range(18):
        color = palette[n % len(palette)]
        side = 50 + (n * 3) % 51
        icon(G + "Grain/%d" % n, side, side)(lambda color=color, side=side, n=n: grain(d, side, color, n))

    # Page pictures: full pictures at 960 x 600 (1920 x 1200), the small pattern "9" and four
    # square pictures (195 x 195); each with a 50 x 50 thumbnail under "miniature/".
    for n in range(15):
        if n == 9:
            icon(G + "Teaching/9", 30, 30)(lambda: filled_rect(0, 0, 30, 30, "#fdfdf5") + line([(0, 29), (30, 29)], "#9fb7d8", 1))
            icon(G + "Teaching/miniature/9", 50, 50)(
                lambda: filled_rect(0, 0, 50, 50, "#fdfdf5") + "".join(line([(0, y), (50, y)], "#9fb7d8", 1) for y in (12, 24, 36, 48)))
            continue
        if n >= 11:
            icon(G + "Teaching/%d" % n, 195, 195)(lambda n=n: teaching_page(d, 195, 195, n))
        else:
            icon(G + "Teaching/%d" % n, 960, 600)(lambda n=n: teaching_page(d, 960, 600, n))
        icon(G + "Teaching/miniature/%d" % n, 50, 50)(lambda n=n: teaching_page(d, 50, 50, n))


def frange(start, stop, step):
    value = start
    while value < stop - 1e-9:
        yield value
        value += step


def grain(d, side, color, n):
    # A repeating texture of short strokes whose pattern depends on n.
    out = d.filled_rect(0, 0, side, side, "#fbfaf6")
    step = side / 5.0
    for i in range(5):
        for j in range(5):
            x, y = i * step, j * step
            angle = math.radians((n * 37 + i * 53 + j * 29) % 180)
            dx, dy = math.cos(angle) * step * 0.35, math.sin(angle) * step * 0.35
            cx, cy = x + step / 2, y + step / 2
            out += d.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], color, 1.2)
    return out


def teaching_page(d, w, h, n):
    # Lined, squared, music and handwriting papers and a few plain coloured boards.
    line = d.line
    kinds = ("lines", "squares", "music", "writing", "board", "lines", "squares", "music", "writing", "board",
             "board", "squares", "lines", "writing", "music")
    kind = kinds[n % len(kinds)]
    ink = ("#7fa7d8", "#8fbf8f", "#c98f8f", "#9a8fc9", "#5a7f5a")[n % 5]
    paper = "#ffffff" if kind != "board" else ("#2f5d3a", "#24313f", "#3b3b3b", "#4a3a2a", "#26404a")[n % 5]
    out = d.filled_rect(0, 0, w, h, paper)
    unit = max(2.0, h / 20.0)
    if kind == "lines":
        out += "".join(line([(0, y), (w, y)], ink, max(0.5, unit / 12)) for y in frange(unit * 2, h, unit))
        out += line([(unit * 3, 0), (unit * 3, h)], "#e57f84", max(0.5, unit / 10))
    elif kind == "squares":
        out += "".join(line([(0, y), (w, y)], ink, max(0.4, unit / 16)) for y in frange(0, h, unit))
        out += "".join(line([(x, 0), (x, h)], ink, max(0.4, unit / 16)) for x in frange(0, w, unit))
    elif kind == "music":
        for top in frange(unit * 2, h - unit * 4, unit * 5):
            out += "".join(line([(unit, top + i * unit * 0.6), (w - unit, top + i * unit * 0.6)], ink, max(0.4, unit / 14))
                           for i in range(5))
    elif kind == "writing":
        for top in frange(unit * 2, h - unit * 3, unit * 3):
            out += line([(0, top), (w, top)], ink, max(0.5, unit / 10))
            out += line([(0, top + unit), (w, top + unit)], ink, max(0.3, unit / 20), dash="%g %g" % (unit / 3, unit / 3))
            out += line([(0, top + unit * 2), (w, top + unit * 2)], ink, max(0.5, unit / 10))
    else:
        out += d.rect(unit / 2, unit / 2, w - unit, h - unit, "#c8a46e", max(1.0, unit / 3), radius=unit / 4)
    return out
