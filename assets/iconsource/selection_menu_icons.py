"""The pictures of the selection menu beside the selection frame and of its long action list.
Loaded by draw_icons.py, which hands over its own module (helpers and registry).

The menu's buttons are light glyphs on its dark column; a button whose pop-up is open shows the
glyph on a blue tile. The list's rows are dark glyphs on the light rows; its two header buttons
are whole tiles."""


def register(d):
    icon, line, path, rect, circle, dot, filled_rect, text = (d.icon, d.line, d.path, d.rect, d.circle,
                                                               d.dot, d.filled_rect, d.text)
    LIGHT, DARK, BLUE, RED, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREY
    E = d.M + "EditMenu/"
    L = E + "moreMenu/"

    def active(draw):
        return lambda: filled_rect(2, 2, 60, 60, BLUE, 10) + draw(LIGHT)

    def button(name, draw, with_active=True):
        icon(E + name)(lambda: draw(LIGHT))
        if with_active:
            icon(E + name + "Active")(active(draw))

    def pencil(c):
        return (path("M40 12 L52 24 L24 52 L10 54 L12 40 Z", c, 4) + line([(34, 18), (46, 30)], c, 4))

    def ballot(c):
        return (rect(12, 26, 40, 28, c, 4) + line([(20, 26), (44, 26)], c, 5)
                + path("M24 10 H40 V26 H24 Z", c, 3.5) + line([(27, 18), (31, 22), (38, 14)], c, 3))

    def thickness(c):
        return (line([(12, 16), (52, 16)], c, 2) + line([(12, 30), (52, 30)], c, 5)
                + line([(12, 47), (52, 47)], c, 9))

    def line_colour(c):
        return (path("M10 50 C20 20 34 44 54 14", c, 5)
                + dot(12, 56, 4, "#e5484d") + dot(24, 56, 4, "#f5d90a") + dot(36, 56, 4, "#2fb86b")
                + dot(48, 56, 4, BLUE if c != BLUE else LIGHT))

    def bucket(c):
        return (path("M14 28 L32 10 L50 28 L32 46 Z", c, 4) + line([(14, 28), (50, 28)], c, 3)
                + path("M52 36 C56 44 56 50 52 52 C48 50 48 44 52 36 Z", c, 3, fill=c))

    def dots(c):
        return dot(14, 32, 5, c) + dot(32, 32, 5, c) + dot(50, 32, 5, c)

    def note(c):
        return (path("M12 10 H52 V40 L40 54 H12 Z", c, 4) + path("M40 54 V40 H52", c, 3.5)
                + line([(20, 22), (44, 22)], c, 3) + line([(20, 31), (38, 31)], c, 3))

    def trash(c):
        return d.trash_glyph(c)

    button("Edit", pencil)
    icon(E + "Vote")(lambda: ballot(LIGHT))
    button("Delete", trash)
    button("LineThickness", thickness)
    button("LineFill", line_colour)
    button("Fill", bucket)
    button("More", dots)
    button("Note", note)

    # The list's header: back to the menu and delete, each a whole dark tile.
    def tile(glyph):
        return filled_rect(0, 0, 64, 64, "#26292f", 6) + glyph

    icon(L + "Delete")(lambda: tile(trash(LIGHT)))
    icon(L + "AdditionalOptions")(lambda: tile(line([(28, 18), (14, 32), (28, 46)], LIGHT, 5)
                                                 + dot(38, 32, 4, LIGHT) + dot(50, 32, 4, LIGHT)))
    icon(L + "OnPressBackground")(lambda: filled_rect(0, 0, 64, 64, BLUE, 6, 0.45))

    # Rows of the list: dark glyphs.
    def arrow(x1, y1, x2, y2, c=DARK, w=4):
        return line([(x1, y1), (x2, y2)], c, w) + d.arrow_head((x2, y2), (x2 - x1, y2 - y1), c, 8, w)

    def two_sheets(c, back_fill="none"):
        return rect(10, 10, 30, 34, c, 3.5, fill=back_fill) + rect(24, 20, 30, 34, c, 3.5, fill=LIGHT)

    def layers(highlight):
        # Four stacked sheets, the moved one blue.
        out = ""
        for i in range(4):
            colour = BLUE if i == highlight else GREY
            out += path("M32 %d L54 %d L32 %d L10 %d Z" % (10 + i * 10, 18 + i * 10, 26 + i * 10, 18 + i * 10),
                        colour, 3, fill=LIGHT if i != highlight else BLUE)
        return out

    rows = {
        "Order": lambda: layers(1) + "",
        "EditHyperlink": lambda: (rect(6, 24, 24, 16, DARK, 4, radius=8) + rect(26, 24, 24, 16, DARK, 4, radius=8)
                                  + path("M42 50 L54 38 L58 42 L46 54 L40 56 Z", BLUE, 3)),
        "Lock": lambda: (rect(14, 28, 36, 28, DARK, 4, radius=4) + path("M22 28 V20 A10 10 0 0 1 42 20 V28", DARK, 4)
                         + dot(32, 40, 4, DARK) + line([(32, 42), (32, 48)], DARK, 3)),
        "Replay": lambda: (path("M48 20 A20 20 0 1 0 52 36", DARK, 4) + line([(50, 8), (48, 20), (36, 19)], DARK, 4)
                           + path("M27 24 L41 32 L27 40 Z", BLUE, 3, fill=BLUE)),
        "Cut": lambda: (circle(20, 46, 8, DARK, 4) + circle(44, 46, 8, DARK, 4)
                        + line([(25, 40), (46, 10)], DARK, 4) + line([(39, 40), (18, 10)], DARK, 4)),
        "Clone": lambda: two_sheets(DARK) + line([(33, 37), (45, 37)], BLUE, 3.5) + line([(39, 31), (39, 43)], BLUE, 3.5),
        "Flip": lambda: d.flip_glyph(False),
        "Mirrored": lambda: d.mirror_glyph((0, -1)),
        "Export": lambda: (path("M12 30 V52 H52 V30", DARK, 4) + arrow(32, 40, 32, 10)),
        "SetAsBackground": lambda: (rect(8, 10, 48, 44, DARK, 4) + path("M12 48 L26 30 L36 42 L42 36 L52 48", BLUE, 3.5)
                                    + dot(44, 22, 4, BLUE)),
        "Animation": lambda: (path("M14 50 C22 16 40 16 48 30", DARK, 3.5, dash="4 5")
                              + path("M44 24 L56 26 L50 36 Z", BLUE, 3, fill=BLUE) + dot(12, 52, 5, DARK)),
        "Copy": lambda: two_sheets(DARK),
        "InfinityClone": lambda: (path("M32 32 C24 20 10 20 10 32 C10 44 24 44 32 32 C40 20 54 20 54 32 "
                                       "C54 44 40 44 32 32 Z", BLUE, 4)),
        "CopyToDocument": lambda: (d.page_glyph(DARK, 8, 8, 28, 38) + d.page_glyph(DARK, 30, 20, 28, 38)
                                   + arrow(14, 54, 28, 54, BLUE, 3.5)),
        "Group": lambda: (rect(6, 6, 52, 52, GREY, 3, radius=2) + rect(14, 14, 18, 18, DARK, 3.5)
                          + circle(42, 42, 10, DARK, 3.5)),
        "Ungroup": lambda: (rect(8, 8, 22, 22, DARK, 3.5) + circle(44, 44, 11, DARK, 3.5)
                            + line([(36, 12), (52, 28)], RED, 3.5) + line([(52, 12), (36, 28)], RED, 3.5)),
        "AddToResourceBank": lambda: (path("M8 16 H26 L30 22 H56 V52 H8 Z", DARK, 4)
                                      + line([(32, 30), (32, 46)], BLUE, 4) + line([(24, 38), (40, 38)], BLUE, 4)),
        "Centre": lambda: circle(32, 32, 22, DARK, 4) + dot(32, 32, 5, BLUE),
        "Radius": lambda: circle(32, 32, 22, DARK, 4) + dot(32, 32, 4, DARK) + line([(32, 32), (52, 22)], BLUE, 4),
        "ReadAloud": lambda: (path("M10 26 H20 L32 14 V50 L20 38 H10 Z", DARK, 4)
                              + path("M40 24 C45 29 45 35 40 40", BLUE, 3.5) + path("M46 18 C55 26 55 38 46 46", BLUE, 3.5)),
        "InscribeCircle": lambda: (line([(32, 8), (56, 52), (8, 52)], DARK, 4, closed=True)
                                   + circle(32, 38, 13, BLUE, 3.5)),
        "SendToBack": lambda: layers(2) + "",
        "SendToBottom": lambda: layers(3) + "",
        "BringToFront": lambda: layers(1) + "",
        "BringToTop": lambda: layers(0) + "",
        "RecogniseHandwriting": lambda: (path("M6 30 C12 10 18 10 18 26 C18 36 26 14 30 24 C33 32 38 20 42 26", DARK, 3.5)
                                         + d.text(32, 58, 18, "Ab", BLUE)),
        "ImageSlice": lambda: (rect(8, 10, 48, 44, DARK, 4) + path("M12 48 L26 30 L36 42 L52 26", DARK, 3)
                               + line([(40, 4), (24, 60)], RED, 3.5, dash="5 4")),
    }
    for name, draw in rows.items():
        icon(L + name)(draw)

    icon("icons/classicMenu/property")(lambda: (rect(10, 8, 44, 48, DARK, 4) + line([(18, 20), (26, 20)], BLUE, 4)
                                                + line([(32, 20), (46, 20)], DARK, 3.5) + line([(18, 32), (26, 32)], BLUE, 4)
                                                + line([(32, 32), (46, 32)], DARK, 3.5) + line([(18, 44), (26, 44)], BLUE, 4)
                                                + line([(32, 44), (46, 44)], DARK, 3.5)))
    icon("icons/imageOcr/menuIcon")(lambda: (path("M8 20 V10 H18 M46 10 H56 V20 M56 44 V54 H46 M18 54 H8 V44", DARK, 4)
                                             + d.text(32, 41, 20, "Aa", BLUE)))
