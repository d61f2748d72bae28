"""The pictures of the page replay bar (light glyphs on its dark round buttons), the nodes of the
multi-click entries (drawn at their own pixel size, which the entries measure) and the pressed look
of the accept button. Loaded by draw_icons.py, which hands over its own module."""


def register(d):
    icon, line, path, rect, circle, dot, filled_rect, text = (d.icon, d.line, d.path, d.rect, d.circle,
                                                               d.dot, d.filled_rect, d.text)
    LIGHT, DARK, BLUE, RED, GREEN = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN
    R = "icons/PageReplay/"

    icon(R + "Close")(lambda: d.close_glyph(LIGHT, 20, 6))
    icon(R + "ScreenCamera")(lambda: rect(10, 20, 32, 26, LIGHT, 4, radius=4)
                             + path("M42 28 L54 20 V46 L42 38 Z", LIGHT, 4) + dot(20, 28, 3, RED))
    icon(R + "Start")(lambda: path("M22 14 L50 32 L22 50 Z", LIGHT, 4, fill=LIGHT))
    icon(R + "Pause")(lambda: filled_rect(18, 14, 10, 36, LIGHT, 2) + filled_rect(36, 14, 10, 36, LIGHT, 2))
    icon(R + "Stop")(lambda: filled_rect(17, 17, 30, 30, LIGHT, 3))
    icon(R + "Loop")(lambda: path("M16 36 V30 A10 10 0 0 1 26 20 H46", LIGHT, 4)
                     + line([(40, 13), (47, 20), (40, 27)], LIGHT, 4)
                     + path("M48 28 V34 A10 10 0 0 1 38 44 H18", LIGHT, 4)
                     + line([(24, 37), (17, 44), (24, 51)], LIGHT, 4))
    for name, label in (("1_4x", "\u00bcx"), ("1_2x", "\u00bdx"), ("1x", "1x"), ("2x", "2x"), ("4x", "4x")):
        icon(R + name)(lambda label=label: text(32, 41, 24, label, LIGHT))

    # The nodes of a multi-click entry: a start or rubber-band end, a force's tip, the OK button.
    C = "icons/cursor/"
    for name, size, draw in (
            ("multiClickBlueNode", 24, lambda: circle(12, 12, 9, LIGHT, 3, fill=BLUE)),
            ("multiClickBlackNode", 24, lambda: circle(12, 12, 9, LIGHT, 3, fill=DARK)),
            ("multiClickOk", 32, lambda: circle(16, 16, 14, LIGHT, 2, fill=GREEN)
             + line([(9, 16.5), (14, 21.5), (23, 11)], LIGHT, 3.5))):
        icon(C + name, size, size)(draw)
        d.EXACT.add(C + name)

    # The accept button while pressed: the same check on a darker disc.
    icon("icons/Hyperlink/AcceptActive")(lambda: dot(32, 32, 29, "#1f8a4f") + d.check_glyph(LIGHT, 6))
