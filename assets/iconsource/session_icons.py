"""The pictures of the session tools panel: its menu buttons, the section headers' arrow, the tiles behind the tool items and
the items of the presentation tools page. Loaded by draw_icons.py, which hands over its own module
(helpers and registry). Item glyphs are dark on the light tile; the menu glyph is light."""

import math


def register(d):
    icon, line, path, rect, circle, dot, filled_rect = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                         d.filled_rect)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    S = "icons/SessionTools/"
    P = S + "PresentationTools/"

    # The tiles of an item: 80 x 96 like the item, the glyph sits on the upper part.
    icon(S + "Subjects/BgNotActive", 80, 96)(
        lambda: rect(4, 4, 72, 72, "#c9ced6", 2, fill="#ffffff", radius=10))
    icon(S + "Subjects/BgActive", 80, 96)(
        lambda: rect(4, 4, 72, 72, BLUE, 3, fill="#dff4ff", radius=10))

    def item(resource):
        # A 64 x 64 glyph shrunk into the tile's upper square, above the caption.
        def wrap(draw):
            icon(resource, 80, 96)(lambda: '<g transform="translate(16,12) scale(0.75)">%s</g>' % draw())
            return draw
        return wrap

    # The menu buttons: a light glyph on the button's own colour above a white band, on which the
    # panel writes the caption in that colour.
    def menu_button(resource):
        def wrap(draw):
            icon(resource, 120, 120)(lambda: draw() + filled_rect(0, 78, 120, 42, "#ffffff"))
            return draw
        return wrap

    @menu_button(S + "MenuPresentationTools")
    def _menu_presentation():
        return ('<g transform="translate(32,8) scale(0.875)">%s</g>'
                % (rect(4, 6, 56, 36, LIGHT) + line([(32, 42), (32, 54)], LIGHT)
                   + line([(20, 56), (44, 56)], LIGHT) + line([(14, 34), (26, 22), (36, 30), (50, 14)], LIGHT, 3.5)))

    @menu_button(S + "MenuThemes")
    def _menu_themes():
        # A page with a grid over its upper half and a solid lower half.
        grid = "".join(line([(x, 14), (x, 36)], LIGHT, 2) for x in (50, 60, 70))
        grid += line([(40, 25), (80, 25)], LIGHT, 2)
        return rect(34, 8, 52, 62, LIGHT, 3.5, radius=4) + grid + filled_rect(40, 44, 40, 20, LIGHT, 2)

    @menu_button(S + "MenuCustomTools")
    def _menu_custom_tools():
        # A program window with a launch arrow.
        return (rect(28, 10, 64, 56, LIGHT, 3.5, radius=4) + line([(28, 24), (92, 24)], LIGHT, 3)
                + path("M50 34 L72 46 L50 58 Z", LIGHT, 3, fill=LIGHT))

    # The editor buttons of the external applications page: a coloured plate under the caption
    # that the button writes in white.
    C = S + "CustomTools/"
    icon(C + "ChooseFileButton", 144, 40)(lambda: filled_rect(1, 1, 142, 38, BLUE, 6))
    icon(C + "DeleteButton", 113, 40)(lambda: filled_rect(1, 1, 111, 38, RED, 6))
    icon(C + "SaveButton", 143, 40)(lambda: filled_rect(1, 1, 141, 38, GREEN, 6))

    # The meeting templates of the background page: full pictures at 960 x 600 and their 50 x 50
    # thumbnails under "miniature/", the same drawing scaled.
    M = "/bg/icons/SessionTools/Backgrounds/Meetings/"
    for name in ("Agenda", "Actions", "Attendees", "SWOT"):
        icon(M + name, 960, 600)(lambda name=name: meeting_page(d, name))
        icon(M + "miniature/" + name, 50, 50)(
            lambda name=name: '<g transform="scale(%g,%g)">%s</g>' % (50 / 960, 50 / 600, meeting_page(d, name)))

    # The arrow of a section header: a chevron pointing down.
    icon(S + "DropDownArrow", 64, 64)(lambda: line([(18, 26), (32, 40), (46, 26)], DARK, 6))

    @item(P + "Magnifier")
    def _magnifier(): return d.magnifier_glyph(DARK, "+")

    @item(P + "ScreenWrap")
    def _screen_wrap(): return (rect(8, 10, 48, 36, DARK) + path("M8 32 C22 24 42 40 56 30", DARK, 3)
                                + line([(24, 56), (40, 56)], DARK))

    @item(P + "Spotlight")
    def _spotlight(): return (filled_rect(6, 6, 52, 52, DARK, 6) + circle(34, 30, 14, LIGHT, 3, fill="#fff6b0"))

    @item(P + "ScreenCamera")
    def _screen_camera(): return (rect(6, 10, 52, 34, DARK) + circle(32, 27, 8, RED, 3, fill=RED)
                                  + line([(24, 54), (40, 54)], DARK) + line([(32, 44), (32, 54)], DARK))

    @item(P + "Clock")
    def _clock(): return (circle(32, 32, 24, DARK) + line([(32, 32), (32, 16)], DARK, 4)
                          + line([(32, 32), (44, 38)], DARK, 4))

    @item(P + "Calendar")
    def _calendar(): return (rect(8, 12, 48, 44, DARK) + filled_rect(8, 12, 48, 10, DARK, 3)
                             + line([(20, 6), (20, 16)], DARK) + line([(44, 6), (44, 16)], DARK)
                             + "".join(dot(18 + 9 * (i % 4), 32 + 9 * (i // 4), 2.5, DARK) for i in range(8)))

    @item(P + "Timer")
    def _timer(): return (circle(32, 36, 20, DARK) + line([(26, 8), (38, 8)], DARK) + line([(32, 8), (32, 16)], DARK)
                          + path("M32 36 L32 22 A14 14 0 0 1 44 30 Z", RED, 2, fill=RED))

    @item(P + "Visualiser")
    def _visualiser(): return (line([(14, 54), (50, 54)], DARK) + line([(22, 54), (30, 26)], DARK)
                               + line([(30, 26), (46, 18)], DARK) + rect(40, 10, 16, 12, DARK, 3)
                               + rect(14, 40, 30, 10, GREY, 2))

    @item(P + "PageReplay")
    def _page_replay(): return (d.page_glyph(DARK) + path("M26 26 L40 34 L26 42 Z", BLUE, 2, fill=BLUE))

    @item(P + "BoardInBoard")
    def _board_in_board(): return rect(6, 10, 52, 40, DARK) + rect(30, 26, 22, 18, BLUE, 3)

    @item(P + "Screenshot")
    def _screenshot(): return (path("M8 20 V8 H20 M44 8 H56 V20 M56 44 V56 H44 M20 56 H8 V44", DARK, 4)
                               + circle(32, 32, 9, DARK, 3))

    @item(P + "BlackScreen")
    def _black_screen(): return filled_rect(6, 10, 52, 38, DARK, 4) + line([(24, 56), (40, 56)], DARK)

    @item(P + "Chart")
    def _chart(): return (line([(10, 8), (10, 54), (56, 54)], DARK) + filled_rect(16, 34, 9, 18, BLUE)
                          + filled_rect(29, 22, 9, 30, GREEN) + filled_rect(42, 14, 9, 38, RED))

    @item(P + "Table")
    def _table(): return (rect(8, 12, 48, 40, DARK) + line([(8, 25), (56, 25)], DARK, 3)
                          + line([(8, 38), (56, 38)], DARK, 3) + line([(24, 12), (24, 52)], DARK, 3)
                          + line([(40, 12), (40, 52)], DARK, 3))

    @item(P + "QuickPen")
    def _quick_pen(): return d.pen_glyph(DARK) + line([(40, 54), (56, 54)], BLUE, 4)

    @item(P + "Mandala")
    def _mandala(): return (circle(32, 32, 24, DARK, 3)
                            + "".join(circle(32 + 12 * math.cos(math.radians(a)), 32 + 12 * math.sin(math.radians(a)),
                                             10, BLUE, 2.5) for a in range(0, 360, 60)))

    @item(P + "ImageOcr")
    def _image_ocr(): return (rect(6, 8, 52, 48, DARK) + d.text(32, 42, 22, "Aa", DARK)
                              + path("M6 20 V8 H18 M46 8 H58 V20", BLUE, 3))

    @item("icons/Annoscript/Annoscript")
    def _annoscript(): return (path("M10 44 C18 20 26 20 30 40 S44 56 54 18", DARK, 4)
                               + circle(48, 46, 8, BLUE, 3))

    @item("icons/WebView/WebView")
    def _web_view(): return (circle(32, 32, 24, DARK) + path("M32 8 C20 20 20 44 32 56 C44 44 44 20 32 8", DARK, 3)
                             + line([(8, 32), (56, 32)], DARK, 3))

    @item("icons/splitscreen/splitscreen")
    def _split_screen(): return (rect(6, 10, 24, 44, DARK) + rect(34, 10, 24, 44, DARK)
                                 + line([(12, 40), (24, 24)], BLUE, 3) + circle(46, 32, 6, BLUE, 3))


def meeting_page(d, name):
    """A meeting template on a 960 x 600 page: a title band and the blanks the meeting fills in."""
    ink, soft, band = "#2f4a6d", "#9fb3cc", "#dfe8f3"
    out = d.filled_rect(0, 0, 960, 600, "#ffffff") + d.filled_rect(0, 0, 960, 90, band)
    out += d.text(480, 62, 44, name if name != "SWOT" else "SWOT Analysis", ink)
    if name == "Agenda":
        for i in range(6):
            y = 160 + i * 72
            out += d.text(90, y + 10, 30, "%d." % (i + 1), ink) + d.line([(130, y + 18), (880, y + 18)], soft, 2)
    elif name == "Actions":
        columns = ((60, "Action"), (600, "Who"), (780, "When"))
        for x, title in columns:
            out += d.text(x + 10, 140, 28, title, ink, anchor="start")
        out += d.line([(60, 160), (900, 160)], ink, 3)
        out += "".join(d.line([(60, y), (900, y)], soft, 2) for y in range(220, 580, 60))
        out += "".join(d.line([(x, 110), (x, 560)], soft, 2) for x in (590, 770))
    elif name == "Attendees":
        for column in (0, 1):
            x = 80 + column * 440
            for i in range(7):
                y = 150 + i * 62
                out += d.circle(x + 12, y, 10, soft, 3) + d.line([(x + 40, y + 10), (x + 380, y + 10)], soft, 2)
    else:
        quarters = (("Strengths", 40, 110), ("Weaknesses", 490, 110), ("Opportunities", 40, 355),
                    ("Threats", 490, 355))
        for title, x, y in quarters:
            out += d.rect(x, y, 430, 225, ink, 3, radius=8) + d.text(x + 20, y + 42, 28, title, ink, anchor="start")
    return out
