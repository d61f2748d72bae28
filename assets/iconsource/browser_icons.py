"""The pictures of the web browser: its six navigation buttons, each normal and hovered, and the
web page link object that it puts on the board.
Loaded by draw_icons.py, which hands over its own module (helpers and registry)."""


def register(d):
    icon, line, path, circle, dot, rect, filled_rect = (d.icon, d.line, d.path, d.circle, d.dot, d.rect,
                                                        d.filled_rect)
    LIGHT, DARK, BLUE = d.LIGHT, d.DARK, d.BLUE
    W = "icons/WebView/"

    def button(glyph, active):
        # A dark glyph on a light disc; hovered, a light glyph on the blue disc.
        back, fore = (BLUE if active else "#ffffff"), (LIGHT if active else DARK)
        return dot(32, 32, 30, back) + circle(32, 32, 29, BLUE, 2) + glyph(fore)

    def back(c):
        return line([(44, 32), (20, 32)], c, 5) + line([(30, 20), (18, 32), (30, 44)], c, 5)

    def forward(c):
        return line([(20, 32), (44, 32)], c, 5) + line([(34, 20), (46, 32), (34, 44)], c, 5)

    def refresh(c):
        return path("M45 24 A15 15 0 1 0 47 36", c, 5) + line([(46, 12), (45, 24), (33, 23)], c, 5)

    def home(c):
        return path("M14 33 L32 16 L50 33", c, 5) + path("M20 29 V48 H44 V29", c, 5) + line([(32, 48), (32, 38)], c, 5)

    def screenshot(c):
        return (rect(12, 20, 40, 28, c, 4, radius=4) + circle(32, 34, 8, c, 4)
                + line([(24, 20), (27, 14), (37, 14), (40, 20)], c, 4))

    def hyperlink(c):
        return (path("M29 37 L37 29", c, 5) + rect(14, 30, 20, 12, c, 4.5, radius=6).replace(
            "<rect", '<rect transform="rotate(-45 24 36)"')
            + rect(30, 22, 20, 12, c, 4.5, radius=6).replace("<rect", '<rect transform="rotate(-45 40 28)"'))

    glyphs = [("back", "backActive", back), ("forward", "forwardActive", forward),
              ("refresh", "refreshActive", refresh), ("home", "homeActive", home),
              ("screenshot", "screenshot_active", screenshot), ("hyperlink", "hyperlink_active", hyperlink)]
    for normal, hovered, glyph in glyphs:
        icon(W + normal)(lambda g=glyph: button(g, False))
        icon(W + hovered)(lambda g=glyph: button(g, True))

    # The link object on the page: a page with a globe, a blue chain tag at its foot.
    def page_link():
        out = filled_rect(4, 4, 120, 120, "#ffffff", 12) + rect(4, 4, 120, 120, DARK, 4, radius=12)
        out += circle(64, 52, 30, BLUE, 5) + line([(34, 52), (94, 52)], BLUE, 4)
        out += path("M64 22 C48 36 48 68 64 82 C80 68 80 36 64 22", BLUE, 4)
        out += filled_rect(20, 92, 88, 24, BLUE, 10)
        out += rect(34, 98, 26, 12, LIGHT, 3.5, radius=6) + rect(54, 98, 26, 12, LIGHT, 3.5, radius=6)
        return out

    icon("icons/Hyperlink/WebPageLink_item", 128, 128, 1)(page_link)
