"""The pictures of the file-exchange window: its title bar's controls, the kinds of the other side
of a transfer (a classroom computer, Dropbox, Google Drive, iCloud), the send page's action buttons
(each with an active look), the history entries' buttons, the classic menu's file-exchange
entry and the kinds of entry of the Dropbox file list (a folder, a file). They stand under the resource paths the window names. Loaded by draw_icons.py, which hands
over its own module (helpers and registry).

Action buttons carry their caption along the bottom: the glyph keeps to the upper two thirds."""


def register(d):
    icon, line, path, rect, circle, dot = d.icon, d.line, d.path, d.rect, d.circle, d.dot
    LIGHT, DARK, BLUE, GREY = d.LIGHT, d.DARK, d.BLUE, d.GREY
    X = "/fileexchange/icons/fileexchange/"
    S = "/storage/icons/fileexchange/"
    U = "/actionsUi/icons/fileexchange/uiActions/"

    # The title bar (dark): close, and the two chevrons in circles; the picture names are the other
    # way round from the controls that show them.
    icon(X + "Close Button")(lambda: d.close_glyph(LIGHT, 18, 5))
    icon(X + "Maximise Header")(lambda: circle(32, 32, 24, LIGHT, 4) + line([(20, 27), (32, 39), (44, 27)], LIGHT, 5))
    icon(X + "Minimise Header")(lambda: circle(32, 32, 24, LIGHT, 4) + line([(20, 37), (32, 25), (44, 37)], LIGHT, 5))

    # The kinds of peer, on the white rows of the queues and the history.
    def computer(c, x, y, s):
        return ('<g transform="translate(%g,%g) scale(%g)">' % (x, y, s) + rect(4, 4, 56, 36, c, 5, radius=3)
                + line([(32, 40), (32, 52)], c, 5) + line([(18, 56), (46, 56)], c, 5) + '</g>')

    icon(S + "p2p")(lambda: computer(DARK, 0, 2, 0.5) + computer(DARK, 32, 30, 0.5)
                    + line([(22, 44), (22, 52), (34, 52)], BLUE, 4) + d.arrow_head((34, 52), (1, 0), BLUE, 7, 4)
                    + line([(42, 20), (42, 12), (30, 12)], BLUE, 4) + d.arrow_head((30, 12), (-1, 0), BLUE, 7, 4))
    icon(S + "dropBox")(lambda: path("M14 26 L32 14 L50 26 L32 38 Z", "#0061fe", 4, fill="#0061fe")
                        + path("M14 34 L32 46 L50 34", "#0061fe", 4) + line([(32, 46), (32, 54)], "#0061fe", 4))
    icon(S + "googleDrive")(lambda: path("M24 10 H40 L56 38 L48 52 H16 L8 38 Z", "#1fa463", 4)
                            + line([(24, 10), (40, 38), (56, 38)], "#ffd04b", 4) + line([(8, 38), (24, 38)], "#4688f4", 4))
    icon(S + "iCloud")(lambda: path("M18 48 H46 A10 10 0 0 0 46 28 A14 14 0 0 0 20 24 A12 12 0 0 0 18 48 Z",
                                    GREY, 4, fill="#d7dbe2"))

    # The send page's action buttons: light glyphs on the dark button, blue when active.
    def upper(glyph):
        return '<g transform="translate(14,2) scale(0.56)">%s</g>' % glyph

    def clear(c):
        return (d.page_glyph(c, 10, 8, 36, 46) + line([(20, 24), (36, 24)], c, 3) + line([(20, 32), (32, 32)], c, 3)
                + line([(40, 40), (56, 56)], c, 5) + line([(56, 40), (40, 56)], c, 5))

    def settings(c):
        teeth = "".join(line([(32 + 17 * dx, 32 + 17 * dy), (32 + 25 * dx, 32 + 25 * dy)], c, 7)
                        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))
        return circle(32, 32, 15, c, 6) + dot(32, 32, 5, c) + teeth

    def send(c):
        return (d.page_glyph(c, 12, 6, 34, 46) + line([(29, 44), (29, 20)], c, 4)
                + d.arrow_head((29, 20), (0, -1), c, 9, 4) + line([(40, 54), (58, 54)], c, 4)
                + d.arrow_head((58, 54), (1, 0), c, 7, 4))

    for name, glyph in (("ClearMessage", clear), ("Settings", settings), ("SendFile", send)):
        icon(X + name)(lambda g=glyph: upper(g(LIGHT)))
        icon(X + name + "Active")(lambda g=glyph: upper(g(BLUE)))

    # The classic menu's entry that opens the file exchange.
    icon(X + "sendFile_active")(lambda: send(BLUE))

    # A history entry's buttons, on its light row: remove the entry, open the file's folder.
    icon(U + "close")(lambda: d.close_glyph(DARK, 20, 5))
    icon(U + "open")(lambda: path("M8 18 H26 L30 24 H56 V52 H8 Z", DARK, 4) + line([(8, 30), (56, 30)], DARK, 3))

    # The Dropbox file list's kinds of entry, on its white rows: a folder, a file with its corner
    # turned down.
    F = "/fileType/icons/fileexchange/fileType/"
    icon(F + "directory")(lambda: path("M6 16 H24 L30 22 H58 V52 H6 Z", "#c98a12", 4, fill="#f4c04e")
                          + line([(6, 28), (58, 28)], "#c98a12", 3))
    icon(F + "file")(lambda: path("M14 6 H40 L52 18 V58 H14 Z", DARK, 4, fill="#ffffff")
                     + path("M40 6 V18 H52", DARK, 4) + line([(22, 30), (44, 30)], GREY, 3)
                     + line([(22, 38), (44, 38)], GREY, 3) + line([(22, 46), (38, 46)], GREY, 3))
