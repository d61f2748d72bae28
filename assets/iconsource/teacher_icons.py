"""The pictures of the teacher's classroom panel: its class and role buttons (each with an active
look), the side tabs of its vote and send-file pages, the vote page's buttons, the vote question
editor's buttons and toggles, and the vote object placed on pages. Loaded by draw_icons.py, which
hands over its own module (helpers and registry).

Buttons with a caption along their bottom keep their glyph in the upper two thirds."""


def register(d):
    icon, line, path, rect, circle, dot, text = d.icon, d.line, d.path, d.rect, d.circle, d.dot, d.text
    filled_rect = d.filled_rect
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    T = "icons/Lumora/Teacher/"
    V = T + "Vote/"
    TILE = "#30343c"

    # A captioned button: a rounded tile, the glyph scaled into its upper part.
    def tile(color, glyph, scale=0.62):
        offset = (64 - 64 * scale) / 2
        return (filled_rect(1, 1, 62, 62, color, 9)
                + '<g transform="translate(%g,2) scale(%g)">%s</g>' % (offset, scale, glyph))

    def eye(c, cx=32, cy=32, r=1.0):
        return (path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
            cx - 24 * r, cy, cx, cy - 20 * r, cx + 24 * r, cy, cx, cy + 20 * r, cx - 24 * r, cy), c, 4)
            + dot(cx, cy, 7 * r, c))

    def person(c, cx=32, cy=20, r=1.0):
        return (circle(cx, cy, 8 * r, c, 4) + path("M%g %g C%g %g %g %g %g %g" % (
            cx - 16 * r, cy + 32 * r, cx - 14 * r, cy + 14 * r, cx + 14 * r, cy + 14 * r, cx + 16 * r,
            cy + 32 * r), c, 4))

    def screen(c):
        return (rect(8, 10, 48, 32, c, 4, radius=2) + line([(32, 42), (32, 52)], c, 4)
                + line([(20, 54), (44, 54)], c, 4))

    def watch(c):
        return eye(c)

    def present(c):
        return screen(c) + line([(18, 34), (28, 24), (36, 30), (46, 18)], c, 3.5)

    def collaborate(c):
        return (screen(c) + '<g transform="translate(26,8) scale(0.45)">%s</g>' % d.pen_glyph(c)
                + line([(16, 34), (26, 26)], c, 3.5))

    def one_working(c):
        return person(c, 32, 14) + line([(10, 56), (54, 56)], c, 4) + line([(36, 50), (48, 38)], c, 3.5)

    def all_watching(c):
        return eye(c, 16, 24, 0.55) + eye(c, 48, 24, 0.55) + eye(c, 32, 46, 0.55)

    def all_working(c):
        return person(c, 14, 12, 0.6) + person(c, 50, 12, 0.6) + person(c, 32, 30, 0.6)

    def start(c):
        return path("M22 12 L50 32 L22 52 Z", c, 4, fill=c)

    def stop(c):
        return filled_rect(16, 16, 32, 32, c, 3)

    buttons = {
        "Watch": (watch, BLUE),
        "Present": (present, GREEN),
        "Collaborate": (collaborate, "#f5a524"),
        "OneWorking": (one_working, BLUE),
        "AllWatching": (all_watching, BLUE),
        "AllWorking": (all_working, GREEN),
        "Start": (start, GREEN),
        "Stop": (stop, RED),
    }
    for name, (glyph, color) in buttons.items():
        icon(T + name)(lambda g=glyph, c=color: tile(TILE, g(c)))
        icon(T + name + "Active")(lambda g=glyph, c=color: tile(c, g(LIGHT)))

    # The side tabs beside the panel that open its vote and send-file pages (30 x 62).
    def side_tab(glyph, fill):
        return (path("M0 2 H22 Q29 2 29 9 V53 Q29 60 22 60 H0 Z", "#1d1f25", 2, fill=fill)
                + '<g transform="translate(2,18) scale(0.4)">%s</g>' % glyph)

    ballot = lambda c: (rect(8, 24, 48, 32, c, 4) + line([(18, 24), (46, 24)], c, 5)
                        + path("M22 14 L30 22 L44 6", c, 4))
    send = lambda c: (d.page_glyph(c, 14, 8, 32, 44) + line([(30, 46), (30, 24)], c, 4)
                      + d.arrow_head((30, 24), (0, -1), c, 8, 4))
    icon(T + "ButtonVote", 30, 62)(lambda: side_tab(ballot(LIGHT), DARK))
    icon(T + "ButtonVoteActive", 30, 62)(lambda: side_tab(ballot(LIGHT), BLUE))
    icon(T + "ButtonSendFile", 30, 62)(lambda: side_tab(send(LIGHT), DARK))
    icon(T + "ButtonSendFileActive", 30, 62)(lambda: side_tab(send(LIGHT), BLUE))

    # The vote page's buttons sit on the white page with a dark caption: dark glyphs on a light tile.
    def light_tile(glyph):
        return tile("#eef0f3", glyph)

    icon(V + "Open")(lambda: light_tile(path("M8 18 H26 L30 24 H56 V52 H8 Z", DARK, 4)))
    icon(V + "Save")(lambda: light_tile(path("M12 12 H44 L52 20 V52 H12 Z", DARK)
                                        + rect(20, 12, 20, 12, DARK, 3, radius=1) + rect(20, 34, 24, 18, DARK, 3)))
    icon(V + "Start")(lambda: light_tile(start(GREEN)))
    icon(V + "Stop")(lambda: light_tile(stop(RED)))
    icon(V + "Clear")(lambda: light_tile(d.trash_glyph(DARK)))
    icon(V + "BackgroundActive")(lambda: filled_rect(1, 1, 62, 62, BLUE, 9, 0.35))
    # Captions centred over the select buttons: the glyph stays faint behind them.
    icon(V + "SelectAll")(lambda: filled_rect(1, 1, 62, 62, "#474b55", 9) + '<g opacity="0.35">%s</g>'
                          % (rect(10, 10, 44, 44, LIGHT, 4) + d.check_glyph(LIGHT, 6)))
    icon(V + "SelectNone")(lambda: filled_rect(1, 1, 62, 62, "#474b55", 9) + '<g opacity="0.35">%s</g>'
                           % rect(10, 10, 44, 44, LIGHT, 4))
    # Add question: a wide button (55 x 32) with its caption at the bottom.
    icon(V + "AddQuestion", 55, 32)(lambda: filled_rect(1, 1, 53, 30, GREEN, 6)
                                    + line([(27.5, 4), (27.5, 18)], LIGHT, 3.5) + line([(20.5, 11), (34.5, 11)], LIGHT, 3.5))
    icon(V + "AddAnswer")(lambda: tile(GREEN, line([(32, 14), (32, 50)], LIGHT, 7) + line([(14, 32), (50, 32)], LIGHT, 7)))
    icon(V + "RemoveAnswer")(lambda: tile(RED, line([(14, 32), (50, 32)], LIGHT, 7)))
    icon(V + "Close")(lambda: dot(32, 32, 29, RED) + d.close_glyph(LIGHT, 21, 5))
    icon(V + "ToggleOff", 18, 18)(lambda: circle(9, 9, 7, "#8a8f99", 2, fill=LIGHT))
    icon(V + "ToggleOn", 18, 18)(lambda: circle(9, 9, 7, GREEN, 2, fill=GREEN) + dot(9, 9, 3, LIGHT))

    # The vote object on a page: a ballot box with a tick (64 x 64, on any board colour).
    icon("icons/Lumora/EmbedVote")(lambda: filled_rect(2, 2, 60, 60, LIGHT, 10) + rect(2, 2, 60, 60, BLUE, 3, radius=10)
                                   + rect(12, 28, 40, 26, BLUE, 4) + line([(20, 28), (44, 28)], BLUE, 5)
                                   + path("M24 18 L30 24 L42 10", GREEN, 5))

    # The panel's hide buttons sit on its coloured title bars.
    icon(d.M + "StartMenu/Close")(lambda: d.close_glyph(LIGHT, 18, 6))

    # The send-file column of the student rows.
    icon("icons/fileexchange/sendFile_inactive")(lambda: send(GREY))
    icon("icons/fileexchange/sendFile_active")(lambda: send(BLUE))
