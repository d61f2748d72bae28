"""The pictures of the mandala canvas's four buttons: settings, clear, close and apply, round
buttons that read over a white drawing.
Loaded by draw_icons.py, which hands over its own module (helpers and registry)."""


def register(d):
    icon, line, path, dot = d.icon, d.line, d.path, d.dot
    LIGHT, DARK, BLUE, RED, GREEN = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN
    M = "icons/Tools/Mandala/"

    icon(M + "Settings")(lambda: dot(32, 32, 30, DARK) + d.gear_glyph(LIGHT, scale=0.8))
    icon(M + "Clear")(lambda: dot(32, 32, 30, BLUE) + path("M18 40 L34 18 L48 30 L34 48 H24 Z", LIGHT, 4)
                      + line([(18, 50), (48, 50)], LIGHT, 3))
    icon(M + "close")(lambda: dot(32, 32, 30, RED) + d.close_glyph(LIGHT, 20, 6))
    icon(M + "Apply")(lambda: dot(32, 32, 30, GREEN) + d.check_glyph(LIGHT, 6))
