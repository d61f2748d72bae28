"""The pictures of the presentation tools over the screen: the black screen's dialog, the spotlight
and its darkness bar, the clock's dial and hands, the screen wrap's picture and buttons, the
screenshot tool bar and the area picker's buttons, and the calendar's header and navigator.
Loaded by draw_icons.py, which hands over its own module (helpers and registry)."""

import math


def register(d):
    icon, line, path, rect, circle, dot, filled_rect, text = (d.icon, d.line, d.path, d.rect, d.circle,
                                                               d.dot, d.filled_rect, d.text)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    P = "icons/SessionTools/PresentationTools/"

    gear = d.gear_glyph

    def cross_arrows(c):
        return (line([(32, 8), (32, 56)], c, 4) + line([(8, 32), (56, 32)], c, 4)
                + d.arrow_head((32, 8), (0, -1), c, 8) + d.arrow_head((32, 56), (0, 1), c, 8)
                + d.arrow_head((8, 32), (-1, 0), c, 8) + d.arrow_head((56, 32), (1, 0), c, 8))

    def disc(fill, glyph, size=64):
        # A round button: a filled disc under a light glyph, drawn on a 64 grid and scaled.
        k = size / 64.0
        return '<g transform="scale(%g)">%s%s</g>' % (k, dot(32, 32, 30, fill), glyph)

    # The black screen's dialog: round OK and Cancel buttons.
    icon(P + "BlackScreen/OK")(lambda: dot(32, 32, 29, GREEN) + d.check_glyph(LIGHT, 6))
    icon(P + "BlackScreen/Cancel")(lambda: dot(32, 32, 29, RED) + d.close_glyph(LIGHT, 20, 6))

    # The spotlight's button column: light glyphs on dark discs, readable over the dark screen.
    SP = P + "Spotlight/"
    icon(SP + "Close")(lambda: disc("#1e2025", d.close_glyph(LIGHT, 20, 5)))
    icon(SP + "Rectangle")(lambda: disc("#1e2025", rect(18, 18, 28, 28, LIGHT, 4, radius=2)))
    icon(SP + "Circle")(lambda: disc("#1e2025", circle(32, 32, 15, LIGHT, 4)))
    icon(SP + "Settings")(lambda: disc("#1e2025", gear(LIGHT, scale=0.8)))

    # The darkness bar: a light rounded plate with a lighter and a darker end.
    MG = P + "Magnifier/"
    icon(MG + "MagnifierOptionBar", 300, 44)(
        lambda: filled_rect(1, 1, 298, 42, "#ffffff", 21) + rect(1, 1, 298, 42, "#c9ced6", 2, radius=21))
    icon(MG + "MagnifierOut")(lambda: circle(32, 32, 20, DARK, 4) + path("M32 12 A20 20 0 0 1 32 52 Z", DARK, 2,
                                                                            fill=DARK))
    icon(MG + "MagnifierIn")(lambda: dot(32, 32, 22, DARK))

    # The clock: a 237 x 237 dial whose middle stays plain, and hands as tall as the dial that
    # point up from the picture's vertical centre.
    CL = P + "ClockAnalogue/"
    icon(CL + "Move", 100, 100)(lambda: '<g transform="scale(1.5625)">%s</g>'
                                % (dot(32, 32, 30, DARK) + '<g transform="translate(11,11) scale(0.66)">%s</g>'
                                   % cross_arrows(LIGHT)))
    icon(CL + "Close", 100, 100)(lambda: '<g transform="scale(1.5625)">%s</g>'
                                 % (dot(32, 32, 30, RED) + d.close_glyph(LIGHT, 21, 5)))

    def dial():
        c = 118.5
        out = dot(c, c, 116, "#ffffff") + circle(c, c, 112, DARK, 6)
        for i in range(60):
            a = math.radians(i * 6)
            inner = 96 if i % 5 == 0 else 102
            width = 4 if i % 5 == 0 else 1.5
            out += line([(c + inner * math.sin(a), c - inner * math.cos(a)),
                         (c + 106 * math.sin(a), c - 106 * math.cos(a))], DARK, width)
        return out + dot(c, c, 6, DARK)

    icon(CL + "background", 237, 237)(dial)
    icon(CL + "clockSecHand", 10, 240, 1)(
        lambda: line([(5, 140), (5, 20)], RED, 2.5) + dot(5, 120, 4, RED))
    icon(CL + "clockMinHand", 28, 240, 1)(
        lambda: path("M14 28 L19 120 L14 132 L9 120 Z", DARK, 1, fill=DARK))
    icon(CL + "clockHourHand", 28, 240, 1)(
        lambda: path("M14 60 L20 120 L14 134 L8 120 Z", DARK, 1, fill=DARK))

    # The screen wrap: a stage curtain over the whole screen, and round buttons.
    SW = P + "ScreenWrap/"

    def curtain():
        folds = "".join(filled_rect(x, 0, 60, 1080, "#7a0f1c" if (x // 60) % 2 else "#a3172a")
                        for x in range(0, 1920, 60))
        return (folds + filled_rect(0, 0, 1920, 90, "#5c0a14")
                + "".join(dot(60 + x, 90, 30, "#5c0a14") for x in range(0, 1920, 120))
                + text(960, 560, 72, "Lumora Teacher", "#f3d28b"))

    icon(SW + "screenWrap", 1920, 1080, 1)(curtain)

    def wrap_button(glyph):
        return '<g transform="scale(4.015625)">%s</g>' % (dot(32, 32, 30, "#1e2025") + glyph)

    icon(SW + "Restore", 257, 257)(lambda: wrap_button(
        path("M20 24 A16 16 0 1 1 18 40", LIGHT, 4) + d.arrow_head((20, 24), (0.2, -1), LIGHT, 8)))
    icon(SW + "Resize", 257, 257)(lambda: wrap_button(
        rect(16, 16, 32, 32, LIGHT, 3, radius=1) + line([(16, 16), (30, 30)], LIGHT, 3)
        + line([(48, 48), (34, 34)], LIGHT, 3)))
    icon(SW + "Settings", 257, 257)(lambda: wrap_button(gear(LIGHT, scale=0.75)))
    icon(SW + "Close", 257, 257)(lambda: wrap_button(d.close_glyph(LIGHT, 20, 5)))

    # The screenshot tool bar: dark glyphs, blue while active.
    SC = "icons/ScreenCapture/"

    def capture(glyph, active):
        back = BLUE if active else "#1e2025"
        return dot(32, 32, 30, back) + glyph

    glyphs = {
        "AllScreen": lambda: rect(12, 16, 40, 28, LIGHT, 4, radius=2) + line([(24, 50), (40, 50)], LIGHT, 4),
        "Selection": lambda: rect(14, 14, 36, 36, LIGHT, 3.5, radius=1) + "".join(
            filled_rect(x - 4, y - 4, 8, 8, LIGHT) for x in (14, 50) for y in (14, 50)),
        "FreeSelection": lambda: path("M16 30 C14 16 34 10 44 18 C54 26 50 44 38 48 C28 52 18 44 16 30 Z", LIGHT,
                                      3.5, dash="6 4"),
    }
    for name, glyph in glyphs.items():
        icon(SC + name)(lambda g=glyph: capture(g(), False))
        icon(SC + name + "Active")(lambda g=glyph: capture(g(), True))
    icon(SC + "Close")(lambda: dot(32, 32, 30, RED) + d.close_glyph(LIGHT, 20, 5))

    # The area picker's accept and remove buttons.
    icon("icons/Hyperlink/Accept")(lambda: dot(32, 32, 29, GREEN) + d.check_glyph(LIGHT, 6))
    icon("icons/Hyperlink/Remove")(lambda: dot(32, 32, 29, RED) + d.close_glyph(LIGHT, 20, 6))

    # The calendar: light glyphs for the dark header and the blue body, and the ring of today.
    CA = P + "Calendar/"
    icon(CA + "Move")(lambda: '<g transform="translate(8,8) scale(0.75)">%s</g>' % cross_arrows(LIGHT))
    icon(CA + "Settings")(lambda: rect(12, 14, 40, 38, LIGHT, 4, radius=3) + line([(12, 26), (52, 26)], LIGHT, 4)
                          + line([(22, 8), (22, 18)], LIGHT, 4) + line([(42, 8), (42, 18)], LIGHT, 4))
    icon(CA + "Close")(lambda: d.close_glyph(LIGHT, 18, 5))
    icon(CA + "MonthBack")(lambda: line([(40, 14), (22, 32), (40, 50)], LIGHT, 6))
    icon(CA + "MonthNext")(lambda: line([(24, 14), (42, 32), (24, 50)], LIGHT, 6))
    icon(CA + "DateHighlighter")(lambda: circle(32, 32, 28, "#ffffff", 4, fill="#4ac9ff"))

    # The magnifier's round close and zoom-bar buttons: glyphs only, the program paints the discs.
    icon(MG + "Close")(lambda: d.close_glyph(LIGHT, 20, 5))
    icon(MG + "MagnifyOptions")(lambda: d.magnifier_glyph(LIGHT, "+"))

    # The notebook: a light board, its wooden edge, the pull handle below it, and the tool bar's
    # buttons, dark glyphs that turn blue when checked.
    BB = P + "BoardInBoard/"
    icon(BB + "boardBg", 256, 128)(lambda: filled_rect(0, 0, 256, 128, "#fbfaf4"))
    icon(BB + "boardEdge", 256, 52)(lambda: filled_rect(0, 0, 256, 52, "#3b3f47")
                                    + filled_rect(0, 0, 256, 4, "#5a5f69"))
    icon(BB + "boardHolt", 62, 77)(lambda: path("M4 0 H58 V48 C58 66 44 76 31 76 C18 76 4 66 4 48 Z", "#5a5f69", 2,
                                                fill="#3b3f47")
                                   + line([(20, 40), (31, 52), (42, 40)], LIGHT, 5))
    icon(BB + "boardRubber", 40, 40)(lambda: rect(2, 2, 36, 36, DARK, 3, fill="#ffffff", radius=4))
    notebook = {
        "Select": lambda c: path("M20 10 L20 50 L30 40 L38 56 L44 53 L36 38 L50 38 Z", c, 3.5),
        "Roam": lambda c: cross_arrows(c),
        "Pen": lambda c: d.pen_glyph(c),
        "Eraser": lambda c: d.eraser_glyph(c),
        "Text": lambda c: line([(16, 14), (48, 14)], c, 6) + line([(32, 14), (32, 52)], c, 6),
        "anchor": lambda c: circle(32, 14, 6, c, 4) + line([(32, 20), (32, 54)], c, 4)
        + path("M12 36 C14 52 50 52 52 36", c, 4) + line([(22, 28), (42, 28)], c, 4),
        "SaveAsImage": lambda c: rect(10, 14, 44, 36, c, 4, radius=3) + line([(14, 46), (26, 32), (36, 42), (42, 36),
                                                                               (50, 46)], c, 3.5)
        + dot(42, 24, 4, c),
        "Trash": lambda c: d.trash_glyph(c),
        "SaveAsNote": lambda c: d.page_glyph(c) + line([(24, 30), (40, 30)], c, 3) + line([(24, 40), (40, 40)], c, 3),
        "Folder": lambda c: path("M8 18 H26 L30 24 H56 V50 H8 Z", c, 4),
        "Close": lambda c: d.close_glyph(c, 18, 5),
    }
    for name, glyph in notebook.items():
        icon(BB + name)(lambda g=glyph: g(LIGHT))
        icon(BB + name + "Active")(lambda g=glyph: g(BLUE))

    # The image slicer's buttons and the corners of its polygon.
    IS = "icons/Tools/ImageSlicer/"
    icon(IS + "accept")(lambda: dot(32, 32, 29, GREEN) + d.check_glyph(LIGHT, 6))
    icon(IS + "cancel")(lambda: dot(32, 32, 29, RED) + d.close_glyph(LIGHT, 20, 6))
    icon(IS + "move")(lambda: dot(32, 32, 29, "#1e2025") + '<g transform="translate(12,12) scale(0.625)">%s</g>'
                      % cross_arrows(LIGHT))
    icon(IS + "moveActive")(lambda: dot(32, 32, 29, BLUE) + '<g transform="translate(12,12) scale(0.625)">%s</g>'
                            % cross_arrows(LIGHT))
    icon(IS + "clear")(lambda: dot(32, 32, 29, "#1e2025") + '<g transform="translate(10,10) scale(0.7)">%s</g>'
                       % d.trash_glyph(LIGHT))
    icon(IS + "unselected")(lambda: dot(32, 32, 20, "#ffffff") + circle(32, 32, 20, DARK, 8))
    icon(IS + "selected")(lambda: dot(32, 32, 24, DARK) + dot(32, 32, 17, BLUE))
