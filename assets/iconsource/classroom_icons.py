"""The pictures of the student's classroom panels: the student panel's round buttons (each with an
active look), the vote dialog's buttons and its resize grip. Loaded by draw_icons.py, which hands
over its own module (helpers and registry)."""


def register(d):
    icon, line, path, rect, circle, dot, text = d.icon, d.line, d.path, d.rect, d.circle, d.dot, d.text
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    S = "icons/Lumora/Student/"

    # A round button: a dark disc ringed in the button's colour; active, the disc takes the colour.
    def disc(color, active):
        if active:
            return dot(32, 32, 29, color)
        return dot(32, 32, 29, "#30343c") + circle(32, 32, 27, color, 4)

    def join(c):
        return d.check_glyph(c, 6)

    def leave(c):
        return (path("M30 14 H16 V50 H30", c, 4.5) + line([(26, 32), (50, 32)], c, 4.5)
                + d.arrow_head((50, 32), (1, 0), c, 9, 4.5))

    def help_mark(c):
        return (path("M23 24 C23 14 41 14 41 24 C41 31 32 31 32 39", c, 5) + dot(32, 48, 3.5, c))

    def send_file(c):
        return (d.page_glyph(c, 18, 10, 28, 40) + line([(32, 44), (32, 24)], c, 4)
                + d.arrow_head((32, 24), (0, -1), c, 7, 4))

    def present(c):
        return (rect(12, 14, 40, 26, c, 4, radius=2) + line([(32, 40), (32, 50)], c, 4)
                + line([(22, 52), (42, 52)], c, 4) + line([(20, 32), (28, 24), (34, 30), (44, 20)], c, 3.5))

    def notes(c):
        return (rect(16, 10, 32, 44, c, 4, radius=3) + line([(23, 22), (41, 22)], c, 3)
                + line([(23, 30), (41, 30)], c, 3) + line([(23, 38), (35, 38)], c, 3))

    def manual_ip(c):
        return (rect(10, 14, 44, 30, c, 4, radius=3) + text(32, 36, 17, "IP", c)
                + line([(32, 44), (32, 52)], c, 4) + line([(20, 52), (44, 52)], c, 4))

    buttons = {
        "Join": (join, GREEN),
        "Exit": (leave, RED),
        "Help": (help_mark, "#f5a524"),
        "SendFile": (send_file, BLUE),
        "Present": (present, GREEN),
        "BiB": (notes, BLUE),
        "ManualIpConnect": (manual_ip, BLUE),
    }
    for name, (glyph, color) in buttons.items():
        icon(S + name)(lambda g=glyph, c=color: disc(c, False) + g(LIGHT))
        icon(S + name + "Active")(lambda g=glyph, c=color: disc(c, True) + g(LIGHT))

    # The panel's close sits on its dark header; Cancel is a red disc on any background.
    icon(S + "Close")(lambda: d.close_glyph(LIGHT, 20, 5))
    icon(S + "Cancel")(lambda: dot(32, 32, 29, RED) + d.close_glyph(LIGHT, 21, 5))

    # The grip: three diagonal strokes in the lower right corner.
    icon(S + "Resize")(lambda: line([(54, 22), (22, 54)], GREY, 4) + line([(54, 36), (36, 54)], GREY, 4)
                       + line([(54, 50), (50, 54)], GREY, 4))
