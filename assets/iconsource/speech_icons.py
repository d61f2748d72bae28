"""The speech-to-text panel's pictures: refresh, the microphone beside the level bar, the start
button's plate (and its active look), the talk button (and its active look) and the four status
marks. Loaded by draw_icons.py, which hands over its own module."""


def register(d):
    icon, line, path, rect, circle, dot, filled_rect = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                        d.filled_rect)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    base = "icons/STT/"

    def microphone(c, cx=32, top=10, w=16, h=26, width=4):
        return (rect(cx - w / 2, top, w, h, c, width, radius=w / 2)
                + path("M%g %g A%g %g 0 0 0 %g %g" % (cx - w / 2 - 6, top + h / 2, w / 2 + 6, w / 2 + 6,
                                                       cx + w / 2 + 6, top + h / 2), c, width)
                + line([(cx, top + h + 6), (cx, top + h + 14)], c, width)
                + line([(cx - 9, top + h + 14), (cx + 9, top + h + 14)], c, width))

    icon(base + "refresh", 36, 28)(lambda: path("M25 9 A8 8 0 1 0 26 17", DARK, 2.5)
                                   + line([(26, 4), (25, 9), (20, 9)], DARK, 2.5))
    icon(base + "Microphone", 15, 25)(lambda: rect(4, 2, 7, 12, DARK, 2, radius=3.5)
                                      + path("M2 10 A5.5 5.5 0 0 0 13 10", DARK, 1.6)
                                      + line([(7.5, 16), (7.5, 21)], DARK, 1.6)
                                      + line([(4, 22), (11, 22)], DARK, 1.6))
    icon(base + "start", 80, 30)(lambda: filled_rect(1, 1, 78, 28, "#3d8fd1", 6))
    icon(base + "StartActive", 80, 30)(lambda: filled_rect(1, 1, 78, 28, RED, 6))
    icon(base + "Talk", 50, 50)(lambda: dot(25, 25, 23, BLUE) + microphone(LIGHT, 25, 8, 12, 18, 3))
    icon(base + "TalkActive", 50, 50)(lambda: dot(25, 25, 23, RED) + microphone(LIGHT, 25, 8, 12, 18, 3))
    icon(base + "SttInitialising", 28, 28)(lambda: circle(14, 14, 10, "#c8ccd2", 4)
                                           + path("M14 4 A10 10 0 0 1 24 14", BLUE, 4))
    icon(base + "SttReady", 28, 28)(lambda: dot(14, 14, 12, GREEN)
                                    + line([(8, 14), (12, 18), (20, 9)], LIGHT, 3))
    icon(base + "SttWorking", 28, 28)(lambda: dot(14, 14, 12, BLUE) + dot(8, 14, 2.2, LIGHT)
                                      + dot(14, 14, 2.2, LIGHT) + dot(20, 14, 2.2, LIGHT))
    icon(base + "SttError", 28, 28)(lambda: dot(14, 14, 12, RED) + line([(14, 7), (14, 16)], LIGHT, 3)
                                    + dot(14, 21, 1.8, LIGHT))
