"""The buttons of the screen recorder and the document camera: record (a red dot; while recording a
red square), play, options, mute, refresh, the snapshot,
close, minimize and the rectangle selection. Light glyphs on the recorder's dark panel. Loaded by
draw_icons.py, which hands over its own module (helpers and registry)."""


def register(d):
    icon, line, path, rect, circle, dot = d.icon, d.line, d.path, d.rect, d.circle, d.dot
    LIGHT, RED, BLUE = d.LIGHT, d.RED, d.BLUE
    S = "icons/ScreenRecorder/"

    icon(S + "Record")(lambda: circle(32, 32, 26, LIGHT, 4) + dot(32, 32, 16, RED))
    icon(S + "RecordOffActive")(lambda: circle(32, 32, 26, RED, 4) + rect(21, 21, 22, 22, RED, 2, fill=RED, radius=2))
    icon(S + "Play")(lambda: circle(32, 32, 26, LIGHT, 4) + path("M25 19 L46 32 L25 45 Z", LIGHT, 3, fill=LIGHT))
    icon(S + "PlayActive")(lambda: circle(32, 32, 26, BLUE, 4) + path("M25 19 L46 32 L25 45 Z", BLUE, 3, fill=BLUE))
    icon(S + "settings")(lambda: d.gear_glyph(LIGHT))
    icon(S + "Close")(lambda: d.close_glyph(LIGHT, 18, 5))
    icon(S + "minimize")(lambda: rect(10, 14, 44, 36, LIGHT, 4) + line([(20, 40), (44, 40)], LIGHT, 5))
    icon(S + "ScreenSelection")(lambda: rect(10, 12, 44, 40, LIGHT, 3, radius=1) + rect(20, 22, 24, 20, RED, 3, radius=0)
                                + line([(44, 42), (54, 54)], LIGHT, 4))

    # The document camera's buttons, dark glyphs on its light window.
    DARK, GREY = d.DARK, d.GREY
    V = "icons/SessionTools/PresentationTools/Visualiser/"
    icon(V + "volumeMute")(lambda: path("M10 26 H20 L32 14 V50 L20 38 H10 Z", DARK, 4)
                           + line([(40, 24), (54, 40)], RED, 4) + line([(54, 24), (40, 40)], RED, 4))
    icon(V + "rotate_right")(lambda: path("M48 22 A18 18 0 1 0 50 38", DARK, 5)
                             + d.arrow_head((48, 22), (0.3, -1), DARK, 9, 5))
    icon(V + "take_schoot")(lambda: rect(8, 18, 48, 34, DARK, 4, radius=4) + rect(22, 10, 20, 8, DARK, 3, radius=1)
                            + circle(32, 35, 10, DARK, 4))
    icon(V + "record_off")(lambda: circle(32, 32, 26, DARK, 4) + dot(32, 32, 16, RED))
    icon(V + "record_on")(lambda: circle(32, 32, 26, RED, 4) + rect(21, 21, 22, 22, RED, 2, fill=RED, radius=2))
    icon(V + "options")(lambda: d.gear_glyph(DARK))
    icon(V + "close")(lambda: d.close_glyph(DARK, 18, 5))
