"""The pictures of the desktop-mode menus, the floating palette, the quick-pen bar, full-screen
navigation, the message box and the save dialogs. Loaded by draw_icons.py, which hands over its
own module (helpers and registry)."""


def register(d):
    icon, line, path, rect, circle, dot, filled_rect = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                         d.filled_rect)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    YELLOW = "#f5d90a"

    def pen_with(c):
        return d.pen_glyph(DARK) + line([(8, 58), (44, 58)], c, 6)

    def highlighter_with(c, opacity=0.75):
        return (path("M40 8 L54 22 L30 46 L18 46 L18 34 Z", DARK)
                + filled_rect(8, 50, 44, 9, c, 2, opacity))

    def arrow(color, double=False, width=5):
        out = line([(12, 52), (52, 12)], color, width) + d.arrow_head((52, 12), (1, -1), color, 12, width)
        if double:
            out += d.arrow_head((12, 52), (-1, 1), color, 12, width)
        return out

    # Floating palette: dark glyphs on its light body.
    F = "icons/floatingMenu/"
    for name, c in (("Red", "#ff0000"), ("Blue", "#0000ff"), ("Green", "#00c000"), ("Black", "#000000")):
        icon(F + "colour" + name)(lambda c=c: pen_with(c))
    icon(F + "rectangleShape")(lambda: rect(10, 14, 44, 36, DARK, 4, radius=1))
    icon(F + "lineShape")(lambda: line([(10, 54), (54, 10)], DARK, 5))
    icon(F + "ellipseShape")(lambda: '<ellipse cx="32" cy="32" rx="24" ry="16" fill="none" stroke="%s" '
                             'stroke-width="4"/>' % DARK)
    icon(F + "triangleShape")(lambda: line([(32, 10), (56, 52), (8, 52)], DARK, closed=True))
    for name, c in (("Green", "#00c000"), ("Red", "#ff0000"), ("Yellow", "#ffdd00")):
        icon(F + "hightlighter" + name)(lambda c=c: highlighter_with(c, 0.5))
    icon(F + "handwriting")(lambda: path("M6 44 C12 20 18 20 18 40 C18 52 26 22 30 34 C33 44 38 30 42 36 "
                                         "C46 42 52 34 58 36", DARK, 3.5))
    icon(F + "previousePage")(lambda: d.page_glyph(DARK) + line([(36, 22), (26, 32), (36, 42)], BLUE, 4.5))
    icon(F + "nextPage")(lambda: d.page_glyph(DARK) + line([(28, 22), (38, 32), (28, 42)], BLUE, 4.5))
    icon(F + "addPage")(lambda: d.page_glyph(DARK) + line([(32, 22), (32, 42)], BLUE, 4.5)
                        + line([(22, 32), (42, 32)], BLUE, 4.5))
    icon("icons/classicMenu/eraserMiddleOneTouch")(lambda: d.eraser_glyph(DARK) + text_size("40"))

    # Quick-pen bar: round light buttons on the dark translucent strip.
    Q = "icons/modernMenu/BussinesToolbar/"

    def disc(glyph):
        return circle(32, 32, 29, "#b9bec7", 2, fill=LIGHT) + '<g transform="translate(8,8) scale(0.75)">%s</g>' % glyph

    red, blue, green = "#ff0a0a", "#003399", "#99cc00"
    icon(Q + "Move")(lambda: disc("".join(dot(x, y, 4, DARK) for x in (22, 42) for y in (14, 32, 50))))
    icon(Q + "Close")(lambda: disc(d.close_glyph(DARK, 16, 6)))
    icon(Q + "BlackDoubleArrow")(lambda: disc(arrow("#000000", True)))
    icon(Q + "RedDoubleArrow")(lambda: disc(arrow(red, True)))
    icon(Q + "BlackArrow")(lambda: disc(arrow("#000000")))
    icon(Q + "RedArrow")(lambda: disc(arrow(red)))
    for name, c in (("Black", "#000000"), ("Blue", blue), ("Red", red), ("Green", green)):
        icon(Q + name + "Line")(lambda c=c: disc(line([(10, 54), (54, 10)], c, 6)))
    icon(Q + "RedHighlighter")(lambda: disc(highlighter_with(red)))
    icon(Q + "YellowHighlighter")(lambda: disc(highlighter_with("#ffcc00")))
    icon(Q + "BlackDashLine")(lambda: disc(line([(10, 54), (54, 10)], "#000000", 6, dash="2 9")))
    icon(Q + "RedDashLine")(lambda: disc(line([(10, 54), (54, 10)], red, 6, dash="2 9")))

    # Desktop modern menu: round dark buttons over the desktop, blue while active.
    M = "icons/modernMenu/DesktopMenu/"

    def desk(glyph, active):
        back = BLUE if active else "#1e2025"
        return (circle(32, 32, 30, "#ffffff", 2, fill=back)
                + '<g transform="translate(11,11) scale(0.66)">%s</g>' % glyph)

    def half_pen():
        return path("M40 8 L54 22 L30 46 L18 46 L18 34 Z", LIGHT) + filled_rect(8, 50, 44, 9, YELLOW, 2, 0.8)

    glyphs = {
        "Move": lambda: (line([(32, 6), (32, 58)], LIGHT, 4) + line([(6, 32), (58, 32)], LIGHT, 4)
                         + d.arrow_head((32, 6), (0, -1), LIGHT, 8) + d.arrow_head((32, 58), (0, 1), LIGHT, 8)
                         + d.arrow_head((6, 32), (-1, 0), LIGHT, 8) + d.arrow_head((58, 32), (1, 0), LIGHT, 8)),
        "OneTouch": lambda: (circle(32, 32, 22, LIGHT) + circle(32, 32, 7, LIGHT, fill=LIGHT)),
        "Highlighter": half_pen,
        "Select": lambda: path("M18 8 L18 48 L28 39 L35 54 L42 51 L35 36 L48 35 Z", LIGHT, 3.5),
        "Pen": lambda: d.pen_glyph(LIGHT),
        "Eraser": lambda: d.eraser_glyph(LIGHT),
        "EraserPage": lambda: d.page_glyph(LIGHT, 14, 6, 36, 50) + d.close_glyph(RED, 24, 5),
        "ScreenGrab": lambda: (path("M8 20 V8 H20 M44 8 H56 V20 M56 44 V56 H44 M20 56 H8 V44", LIGHT, 4)
                               + circle(32, 32, 10, LIGHT, 4)),
        "Home": lambda: (path("M10 32 L32 12 L54 32", LIGHT, 5) + path("M18 26 V52 H46 V26", LIGHT)),
        "QuitApp": lambda: (path("M22 16 A20 20 0 1 0 42 16", LIGHT, 5) + line([(32, 6), (32, 30)], LIGHT, 5)),
    }
    for name, glyph in glyphs.items():
        icon(M + name)(lambda g=glyph: desk(g(), False))
        icon(M + name + "Active")(lambda g=glyph: desk(g(), True))

    def dock(left):
        # A tab standing out of the screen edge, 40 x 116, with an arrow pointing off the edge.
        if left:
            body = path("M0 2 H30 Q38 2 38 10 V106 Q38 114 30 114 H0 Z", "#1d1f25", 2, fill="#2b2e35")
            arrow_line = line([(24, 44), (14, 58), (24, 72)], LIGHT, 4)
        else:
            body = path("M40 2 H10 Q2 2 2 10 V106 Q2 114 10 114 H40 Z", "#1d1f25", 2, fill="#2b2e35")
            arrow_line = line([(16, 44), (26, 58), (16, 72)], LIGHT, 4)
        return body + arrow_line

    icon(M + "Dock", 40, 116)(lambda: dock(True))
    icon(M + "Dock2", 40, 116)(lambda: dock(False))

    # Full-screen navigation: light glyphs on the dark bar.
    icon("icons/fullscreenPages")(lambda: (rect(10, 8, 30, 40, LIGHT, 4, radius=2)
                                           + rect(24, 18, 30, 40, LIGHT, 4, radius=2) + ""))
    icon("icons/fullscreenPrev")(lambda: line([(40, 12), (20, 32), (40, 52)], LIGHT, 6))
    icon("icons/fullscreenNext")(lambda: line([(24, 12), (44, 32), (24, 52)], LIGHT, 6))
    icon("icons/fullscreenClose")(lambda: (rect(8, 14, 48, 36, LIGHT, 4, radius=2)
                                           + line([(22, 26), (42, 38)], LIGHT, 4) + line([(42, 26), (22, 38)], LIGHT, 4)))

    # Message box answers.
    icon("icons/lumora/yes_button")(lambda: dot(32, 32, 29, GREEN) + d.check_glyph(LIGHT, 6))
    icon("icons/lumora/no_button")(lambda: dot(32, 32, 29, RED) + d.close_glyph(LIGHT, 20, 6))

    # Save dialogs: light glyphs on the buttons' dark discs, blue or green while pressed.
    icon("icons/Settings/Search")(lambda: d.magnifier_glyph(LIGHT))
    icon("icons/Settings/SearchActive")(lambda: dot(32, 32, 30, BLUE) + d.magnifier_glyph(LIGHT))
    icon("icons/Settings/Accept")(lambda: circle(32, 32, 26, LIGHT, 3.5) + d.check_glyph(LIGHT, 5))
    icon("icons/Settings/AcceptActive")(lambda: dot(32, 32, 28, GREEN) + d.check_glyph(LIGHT, 5))

    # The desktop classic column's own items (dark glyphs on its light grey body); the rest of its
    # pictures are the classic tool bar's.
    C = "icons/classicMenu/"
    icon(C + "QuitApp")(lambda: path("M22 16 A20 20 0 1 0 42 16", RED, 5) + line([(32, 8), (32, 32)], RED, 5))
    icon(C + "Math/geoprotractor")(lambda: path("M8 44 A24 24 0 0 1 56 44 Z", DARK, 3.5)
                                   + line([(32, 44), (32, 24)], BLUE, 3) + line([(8, 44), (56, 44)], DARK, 3.5)
                                   + "".join(line([(32 + 20 * c, 44 - 20 * s_), (32 + 24 * c, 44 - 24 * s_)], DARK, 2)
                                             for c, s_ in ((-0.87, 0.5), (-0.5, 0.87), (0.5, 0.87), (0.87, 0.5))))
    icon(C + "Math/protractor_180_360")(lambda: circle(32, 32, 24, DARK, 3.5) + line([(8, 32), (56, 32)], DARK, 3)
                                        + path("M14 32 A18 18 0 0 1 50 32", BLUE, 3)
                                        + d.arrow_head((50, 32), (0, 1), BLUE, 7, 3))


def text_size(label):
    return ('<text x="50" y="62" font-family="DejaVu Sans" font-size="16" font-weight="bold" '
            'text-anchor="middle" fill="#02b4fe">%s</text>' % label)
