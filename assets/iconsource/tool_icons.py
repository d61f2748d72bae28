"""The pictures of the tool pop-ups, their sub-dialogs, the one-touch palette and the pull-out
handles. Loaded by draw_icons.py, which hands over its own module (helpers and registry).

Tool pop-up buttons are 73 x 50 with their caption along the bottom, so their glyph sits in the
upper part of a 73 x 50 canvas."""

import math

BUTTON_W, BUTTON_H = 73, 50


def register(d):
    icon, line, path, rect, circle, dot, filled_rect = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                         d.filled_rect)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    T = d.M + "Tools/"

    def on_button(draw):
        # The 64 x 64 glyph at half size, centred over the caption.
        return lambda: '<g transform="translate(20.5,1) scale(0.5)">%s</g>' % draw()

    family = (T + "Shapes", T + "3dShapes", T + "Lines")
    for resource in list(d.ICONS):
        if (resource.startswith(T) and resource not in family) or resource == d.M + "TextSearch":
            draw = d.ICONS[resource][0]
            d.ICONS[resource] = (on_button(draw), BUTTON_W, BUTTON_H, 2)

    def button_icon(resource):
        def wrap(draw):
            d.ICONS[resource] = (on_button(draw), BUTTON_W, BUTTON_H, 2)
            return draw
        return wrap

    # The family bar's round buttons are dark: light glyphs.
    icon(T + "Shapes")(lambda: rect(8, 30, 24, 24, LIGHT) + circle(44, 20, 12, LIGHT))
    icon(T + "3dShapes")(lambda: d.cube(LIGHT))
    icon(T + "Lines")(lambda: line([(10, 54), (54, 10)], LIGHT, 5))

    swatches = (RED, "#f5d90a", GREEN, BLUE)

    @button_icon(T + "LineColor")
    def _line_color():
        return (d.pen_glyph(DARK) + "".join(filled_rect(4 + 15 * i, 56, 13, 7, c, 2) for i, c in enumerate(swatches)))

    @button_icon(T + "FillColour")
    def _fill_colour():
        return (path("M12 30 L32 10 L52 30 L32 50 Z", DARK, 4, fill="#9fd8ff")
                + path("M54 36 C58 44 60 48 56 52 C52 54 50 48 54 36 Z", BLUE, 2, fill=BLUE))

    # The slider's caption button: a light strip under its caption (a row 6.8 : 1, a column 1 : 6.8).
    def wedge(w, h, vertical):
        if vertical:
            return path("M%g 4 L%g 4 L%g %g L%g %g Z" % (w * 0.45, w * 0.55, w * 0.95, h - 4, w * 0.05, h - 4),
                        "#b9bec7", 1, fill="#dfe3e8")
        return path("M4 %g L4 %g L%g %g L%g %g Z" % (h * 0.45, h * 0.55, w - 4, h * 0.95, w - 4, h * 0.05),
                    "#b9bec7", 1, fill="#dfe3e8")

    def ramp(w, h, vertical):
        steps = 10
        out = ""
        for i in range(steps):
            if vertical:
                out += filled_rect(0, i * h / steps, w, h / steps + 0.5, "#8a8f99", 0, 0.05 + 0.08 * i)
            else:
                out += filled_rect(i * w / steps, 0, w / steps + 0.5, h, "#8a8f99", 0, 0.05 + 0.08 * i)
        return out

    icon(T + "LineThickness", 136, 20)(lambda: wedge(136, 20, False))
    icon(T + "LineThicknessV", 20, 136)(lambda: wedge(20, 136, True))
    icon(T + "Transparency", 136, 20)(lambda: ramp(136, 20, False))
    icon(T + "TransparencyV", 20, 136)(lambda: ramp(20, 136, True))

    def bubble(w, h, point=16):
        # A rounded box with its point at the middle of the bottom edge.
        b = h - point
        return ('<path d="M8 2 H%g Q%g 2 %g 8 V%g Q%g %g %g %g H%g L%g %g L%g %g H8 Q2 %g 2 %g V8 Q2 2 8 2 Z" '
                'fill="#ffffff" stroke="#b9bec7" stroke-width="2"/>'
                % (w - 8, w - 2, w - 2, b - 8, w - 2, b - 2, w - 8, b - 2, w / 2 + point, w / 2, h - 2,
                   w / 2 - point, b - 2, b - 2, b - 8))

    icon(T + "SizeDialog", 120, 250)(lambda: bubble(120, 250, 12))
    icon(T + "ColorDialog", 412, 380)(lambda: bubble(412, 380, 22))
    icon(T + "ColorSelector", 50, 50)(lambda: circle(25, 25, 22, BLUE, 4) + circle(25, 25, 17, LIGHT, 2))

    def type_icon(kind, active):
        c = LIGHT if active else DARK
        back = filled_rect(0, 0, 50, 50, BLUE, 10) if active else ""
        if kind == "Line":
            glyph = path("M10 38 C18 14 28 40 40 12", c, 4.5)
        elif kind == "Fill":
            glyph = rect(10, 12, 30, 26, c, 3, fill=(LIGHT if active else "#9fd8ff"))
        else:
            glyph = circle(25, 25, 14, c, 3.5) + line([(15, 35), (35, 15)], RED, 3.5)
        return back + glyph

    for kind in ("Line", "Fill", "Transp"):
        icon(T + kind + "Icon", 50, 50)(lambda k=kind: type_icon(k, False))
        icon(T + kind + "IconActive", 50, 50)(lambda k=kind: type_icon(k, True))

    # Magic pen pixmaps: sparkles and dots; texture pen pixmaps: repeating patterns.
    magic_colors = (RED, "#f5a70a", "#f5d90a", GREEN, "#19c3c3", BLUE, "#7b5cff", "#d94ad9",
                    "#ff6f91", "#2b2e35", "#8a8f99", "#00a884", "#ff8c00")
    for i, c in enumerate(magic_colors):
        def magic(c=c, i=i):
            out = ""
            for k in range(5):
                a = math.radians(i * 23 + k * 72)
                out += line([(32, 32), (32 + 22 * math.cos(a), 32 + 22 * math.sin(a))], c, 3)
            return out + dot(32, 32, 7, c)
        icon(T + "PenMagic/Magic%d" % i)(magic)

    textures = (
        lambda: "".join(line([(x, 0), (x - 64, 64)], DARK, 3) for x in range(8, 130, 12)),
        lambda: "".join(dot(x, y, 3, BLUE) for x in range(6, 64, 12) for y in range(6, 64, 12)),
        lambda: "".join(line([(0, y), (64, y)], GREEN, 3) for y in range(6, 64, 10)),
        lambda: "".join(rect(x, y, 10, 10, RED, 2, radius=1) for x in range(4, 64, 16) for y in range(4, 64, 16)),
        lambda: "".join(path("M0 %g Q16 %g 32 %g T64 %g" % (y, y - 8, y, y), BLUE, 2.5) for y in range(8, 64, 12)),
        lambda: "".join(line([(x, 0), (x, 64)], "#f5a70a", 3) for x in range(6, 64, 10)),
        lambda: "".join(circle(x, y, 6, "#7b5cff", 2) for x in range(8, 64, 16) for y in range(8, 64, 16)),
        lambda: "".join(line([(x, 0), (x + 64, 64)], GREY, 3) for x in range(-60, 64, 12)),
    )
    for i, draw in enumerate(textures):
        icon(T + "PenTextures/Texture%d" % i)(draw)

    # One-touch palette: ring items and centre buttons (dark glyphs on the light palette).
    O = "icons/OneTouchTools/"
    pen_colors = {"Black": "#000000", "Green": "#99cc00", "Red": "#ff0a0a", "Blue": "#003399"}
    icon(O + "Triangle")(lambda: line([(32, 10), (56, 52), (8, 52)], DARK, closed=True))
    icon(O + "Circle")(lambda: circle(32, 32, 22, DARK))
    icon(O + "Line")(lambda: line([(10, 54), (54, 10)], DARK, 5))
    icon(O + "Square")(lambda: rect(12, 12, 40, 40, DARK, 4, radius=1))
    for name, c in pen_colors.items():
        icon(O + name + "Pen")(lambda c=c: d.pen_glyph(DARK) + line([(8, 58), (40, 58)], c, 6))
    for name, c in (("Yellow", "#ffcc00"), ("Red", "#ff0a0a")):
        icon(O + name + "Highlighter")(lambda c=c: path("M40 8 L54 22 L30 46 L18 46 L18 34 Z", DARK)
                                       + filled_rect(10, 50, 40, 8, c, 2, 0.8))
    icon(O + "Eraser")(lambda: d.eraser_glyph(DARK))
    icon(O + "Handwriting")(lambda: path("M6 44 C12 20 18 20 18 40 C18 52 26 22 30 34 C33 44 38 30 42 36 "
                                         "C46 42 52 34 58 36", DARK, 3.5))
    round_back = lambda: circle(32, 32, 29, "#b9bec7", 2, fill="#ffffff")
    icon(O + "Close")(lambda: round_back() + d.close_glyph(DARK, 22, 5))
    icon(O + "select")(lambda: round_back() + path("M22 14 L22 46 L30 38 L36 52 L42 49 L36 36 L46 36 Z", DARK, 3))
    icon(O + "NewPage")(lambda: round_back() + d.page_glyph(DARK, 20, 14, 24, 34) + line([(32, 24), (32, 40)], BLUE, 3.5)
                        + line([(24, 32), (40, 32)], BLUE, 3.5))
    icon(O + "BackPage")(lambda: round_back() + line([(38, 18), (24, 32), (38, 46)], DARK, 5))
    icon(O + "NextPage")(lambda: round_back() + line([(26, 18), (40, 32), (26, 46)], DARK, 5))

    # Pull-out handles: a tab on the left window edge with the panel's glyph (40 x 82).
    def tab(glyph, fill="#2b2e35"):
        return (path("M0 2 H30 Q38 2 38 10 V72 Q38 80 30 80 H0 Z", "#1d1f25", 2, fill=fill)
                + '<g transform="translate(3,25) scale(0.5)">%s</g>' % glyph)

    icon(d.M + "pullOutSessionTools", 40, 82)(lambda: tab(
        rect(12, 12, 18, 18, LIGHT, 4) + rect(34, 12, 18, 18, LIGHT, 4) + rect(12, 34, 18, 18, LIGHT, 4)
        + rect(34, 34, 18, 18, LIGHT, 4)))
    icon(d.M + "pullOutResource", 40, 82)(lambda: tab(
        path("M8 16 H26 L30 22 H56 V52 H8 Z", LIGHT, 4)))
    icon(d.M + "pullOutDesktop", 40, 82)(lambda: tab(
        rect(8, 12, 48, 32, LIGHT) + line([(24, 54), (40, 54)], LIGHT) + line([(32, 44), (32, 54)], LIGHT)))
    people = lambda c: circle(24, 22, 8, c) + circle(42, 22, 8, c) + path("M8 52 C10 36 38 36 40 52", c) \
        + path("M30 40 C36 34 54 36 56 52", c)
    icon("icons/Lumora/PullOutLumora", 40, 82)(lambda: tab(people(LIGHT)))
    icon("icons/Lumora/PullOutLumoraActive", 40, 82)(lambda: tab(people(LIGHT), BLUE))

    # The board cursors of the line eraser and the scratch-card brush, half the glyph's size.
    half = lambda svg: '<g transform="scale(0.5)">%s</g>' % svg
    icon("icons/cursor/eraserMain", 32, 32)(lambda: half(
        path("M10 42 L32 16 L52 32 L34 52 H20 Z", DARK, 4, fill=LIGHT) + d.eraser_glyph(DARK)))
    icon("icons/cursor/scratchBrush", 32, 32)(lambda: half(
        circle(32, 32, 22, DARK, 4, fill="#b9bec7") + dot(32, 32, 6, DARK)))
