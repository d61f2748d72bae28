"""The pictures of the on-screen keyboard: its backspace key and the keyboard icon shown beside a
text field (normal and active). Loaded by draw_icons.py, which hands over its own module."""


def register(d):
    icon, line, rect, dot, filled_rect = d.icon, d.line, d.rect, d.dot, d.filled_rect
    DARK, BLUE, LIGHT = d.DARK, d.BLUE, d.LIGHT

    # A left-pointing key cap with a cross in it.
    icon("icons/backspace")(lambda: line([(8, 32), (22, 16), (56, 16), (56, 48), (22, 48)], DARK, 4, closed=True)
                            + line([(30, 24), (46, 40)], DARK, 4) + line([(46, 24), (30, 40)], DARK, 4))

    def keyboard(fill, glyph):
        keys = "".join(dot(15 + 8.5 * i, 27, 2.6, glyph) for i in range(5))
        keys += "".join(dot(19 + 8.5 * i, 35, 2.6, glyph) for i in range(4))
        return (filled_rect(3, 3, 58, 58, fill, 10) + rect(8, 17, 48, 30, glyph, 3.5, radius=5) + keys
                + line([(22, 42), (42, 42)], glyph, 3))

    icon("icons/Keyboard")(lambda: keyboard("#f4f6f8", DARK) + rect(3, 3, 58, 58, "#b9bec7", 2, radius=10))
    icon("icons/KeyboardActive")(lambda: keyboard(BLUE, LIGHT))
