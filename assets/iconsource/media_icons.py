"""The media control bar's buttons: play and pause, stop, snapshot, the five speed steps and the
loudspeaker with and without sound, each light on the dark bar and blue while the pointer is
over it. They stand under the resource paths the bar names. Loaded by draw_icons.py, which hands
over its own module (helpers and registry)."""


def register(d):
    icon, line, path, rect, circle, dot, text = d.icon, d.line, d.path, d.rect, d.circle, d.dot, d.text
    LIGHT, BLUE = d.LIGHT, d.BLUE
    X = "/mediaPlayer/icons/MediaPlayer/"

    def play(c):
        return path("M20 12 L52 32 L20 52 Z", c, 4, fill=c)

    def pause(c):
        return d.filled_rect(16, 12, 11, 40, c, 2) + d.filled_rect(37, 12, 11, 40, c, 2)

    def stop(c):
        return d.filled_rect(14, 14, 36, 36, c, 3)

    def shot(c):
        return (rect(8, 18, 48, 34, c, 4, radius=5) + path("M22 18 L26 10 H38 L42 18", c, 4)
                + circle(32, 35, 10, c, 4))

    def speaker(c):
        return path("M10 24 H22 L36 12 V52 L22 40 H10 Z", c, 4, fill=c)

    def sound(c):
        return speaker(c) + path("M44 22 A14 14 0 0 1 44 42", c, 4) + path("M50 14 A24 24 0 0 1 50 50", c, 4)

    def muted(c):
        return speaker(c) + line([(42, 24), (56, 40)], c, 5) + line([(56, 24), (42, 40)], c, 5)

    def speed(label):
        return lambda c: text(32, 42, 26 if len(label) < 8 else 20, label, c)

    glyphs = (("play", play), ("pause", pause), ("stop", stop), ("takeShot", shot),
              ("volumeNormal", sound), ("volumeMute", muted),
              ("1_4x", speed("&#188;x")), ("1_2x", speed("&#189;x")), ("1x", speed("1x")),
              ("2x", speed("2x")), ("4x", speed("4x")))
    for name, glyph in glyphs:
        icon(X + name)(lambda g=glyph: g(LIGHT))
        # the speed steps and the two checkable buttons name their hover picture two ways
        hover = name + ("_Active" if name[0].isdigit() else "Active")
        icon(X + hover)(lambda g=glyph: g(BLUE))
