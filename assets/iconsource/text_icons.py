"""The pictures of the text bar, the hyperlink editor and the font list. Loaded by draw_icons.py,
which hands over its own module (helpers and registry).

Text bar buttons are dark glyphs on a light key (background.png) that turns blue when checked
(active.png). The hyperlink kinds are blue tags like the link badges of the selection frame."""


def register(d):
    icon, line, path, rect, circle, dot, filled_rect = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                         d.filled_rect)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    X = d.M + "TextMenu/"

    def letter(content, style="normal", weight="bold", size=40, y=46):
        return ('<text x="32" y="%g" font-family="DejaVu Sans" font-size="%g" font-weight="%s" '
                'font-style="%s" text-anchor="middle" fill="%s">%s</text>' % (y, size, weight, style, DARK, content))

    def rows(x0, lengths, top=16, gap=12, width=4.5):
        return "".join(line([(x0[i], top + gap * i), (x0[i] + n, top + gap * i)], DARK, width)
                       for i, n in enumerate(lengths))

    icon(X + "background")(lambda: filled_rect(2, 2, 60, 60, "#f4f6f8", 8)
                           + rect(2, 2, 60, 60, "#b9bec7", 2, radius=8))
    icon(X + "active")(lambda: filled_rect(2, 2, 60, 60, "#9fd8ff", 8) + rect(2, 2, 60, 60, BLUE, 3, radius=8))

    icon(X + "bold")(lambda: letter("B"))
    icon(X + "italic")(lambda: letter("I", style="italic", weight="normal", size=44))
    icon(X + "underline")(lambda: letter("U", y=42, size=36) + line([(18, 52), (46, 52)], DARK, 4))
    icon(X + "color")(lambda: letter("A", y=40, size=36) + filled_rect(14, 46, 36, 9, RED, 2))
    icon(X + "keyboard")(lambda: rect(6, 16, 52, 32, DARK, 3.5, radius=5)
                         + "".join(dot(14 + 9 * i, 26, 2.5, DARK) for i in range(5))
                         + "".join(dot(18 + 9 * i, 34, 2.5, DARK) for i in range(4))
                         + line([(20, 42), (44, 42)], DARK, 3))
    icon(X + "trash")(lambda: d.trash_glyph(DARK))
    icon(X + "more")(lambda: dot(16, 32, 5, DARK) + dot(32, 32, 5, DARK) + dot(48, 32, 5, DARK))
    icon(X + "bullet")(lambda: "".join(dot(14, 18 + 14 * i, 4, DARK) for i in range(3))
                       + rows((24, 24, 24), (28, 28, 28), 18, 14))
    icon(X + "numbering")(lambda: "".join(
        '<text x="14" y="%g" font-family="DejaVu Sans" font-size="12" font-weight="bold" text-anchor="middle" '
        'fill="%s">%d</text>' % (22 + 14 * i, DARK, i + 1) for i in range(3))
        + rows((24, 24, 24), (28, 28, 28), 18, 14))
    icon(X + "undo")(lambda: path("M16 28 H40 A12 12 0 0 1 40 52 H26", DARK, 5)
                     + line([(26, 16), (14, 28), (26, 40)], DARK, 5))
    icon(X + "redo")(lambda: path("M48 28 H24 A12 12 0 0 0 24 52 H38", DARK, 5)
                     + line([(38, 16), (50, 28), (38, 40)], DARK, 5))
    icon(X + "adjustLeft")(lambda: rows((10, 10, 10, 10), (44, 30, 44, 24)))
    icon(X + "adjustCenter")(lambda: rows((10, 17, 10, 20), (44, 30, 44, 24)))
    icon(X + "adjustRight")(lambda: rows((10, 24, 10, 30), (44, 30, 44, 24)))
    icon(X + "adjustFull")(lambda: rows((10, 10, 10, 10), (44, 44, 44, 44)))
    icon(X + "copy")(lambda: rect(10, 10, 30, 34, DARK, 3.5) + rect(24, 22, 30, 34, DARK, 3.5, fill="#f4f6f8"))
    icon(X + "cut")(lambda: circle(20, 46, 8, DARK) + circle(44, 46, 8, DARK)
                    + line([(25, 40), (44, 10)], DARK, 4) + line([(39, 40), (20, 10)], DARK, 4))
    icon(X + "paste")(lambda: rect(14, 14, 36, 42, DARK, 3.5) + rect(24, 8, 16, 10, DARK, 3, fill="#f4f6f8")
                      + rows((22, 22, 22), (20, 20, 14), 30, 8, 3))
    icon(X + "html")(lambda: line([(22, 18), (8, 32), (22, 46)], DARK, 5) + line([(42, 18), (56, 32), (42, 46)], DARK, 5)
                     + line([(36, 14), (28, 50)], BLUE, 4.5))

    # Hyperlink kinds: 80 x 44 tags, each with the glyph of its kind.
    H = "icons/Hyperlink/"

    def tag(glyph):
        return filled_rect(1, 1, 78, 42, BLUE, 9) + '<g transform="translate(22,4) scale(0.56)">%s</g>' % glyph

    icon(H + "File", 80, 44)(lambda: tag(path("M16 6 H38 L48 16 V58 H16 Z", LIGHT, 4.5)
                                          + line([(38, 6), (38, 16), (48, 16)], LIGHT, 4)))
    icon(H + "Url", 80, 44)(lambda: tag(circle(32, 32, 24, LIGHT, 4) + line([(8, 32), (56, 32)], LIGHT, 3.5)
                                        + path("M32 8 C20 18 20 46 32 56 C44 46 44 18 32 8", LIGHT, 3.5)))
    icon(H + "Message", 80, 44)(lambda: tag(path("M8 10 H56 V42 H28 L16 54 V42 H8 Z", LIGHT, 4.5)
                                            + line([(18, 22), (46, 22)], LIGHT, 3.5) + line([(18, 31), (38, 31)], LIGHT, 3.5)))
    icon(H + "Page", 80, 44)(lambda: tag(rect(14, 6, 36, 52, LIGHT, 4.5, radius=2)
                                         + '<text x="32" y="44" font-family="DejaVu Sans" font-size="26" '
                                           'font-weight="bold" text-anchor="middle" fill="%s">1</text>' % LIGHT))
    icon(H + "Audio", 80, 44)(lambda: tag(path("M8 24 H20 L36 10 V54 L20 40 H8 Z", LIGHT, 4.5, fill=LIGHT)
                                          + path("M44 20 C52 26 52 38 44 44", LIGHT, 4.5)
                                          + path("M50 12 C62 22 62 42 50 52", LIGHT, 4)))
    icon(H + "Remove", 32, 32)(lambda: circle(16, 16, 13, GREY, 2.5, fill="#ffffff")
                               + line([(11, 11), (21, 21)], GREY, 3) + line([(21, 11), (11, 21)], GREY, 3))
    icon(H + "Search")(lambda: circle(27, 27, 16, DARK, 5) + line([(39, 39), (54, 54)], DARK, 7))
    icon(H + "Accept")(lambda: circle(32, 32, 27, GREEN, 4, fill="#ffffff") + d.check_glyph(GREEN, 6))
    icon(H + "AcceptActive")(lambda: dot(32, 32, 29, GREEN) + d.check_glyph(LIGHT, 6))

    # The mark of the font list's built-in families.
    icon("icons/check-mark-ok", 32, 32)(lambda: dot(16, 16, 15, GREEN)
                                        + line([(9, 16), (14, 21), (23, 11)], LIGHT, 3.5))
