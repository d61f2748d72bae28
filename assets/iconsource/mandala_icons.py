"""The pictures of the mandala canvas's four buttons: settings, clear, close and apply, round
buttons that read over a white drawing.
Loaded by draw_icons.py, which hands over its own module (helpers and registry)."""

import math


def register(d):
    icon, line, path, circle, dot = d.icon, d.line, d.path, d.circle, d.dot
    LIGHT, DARK, BLUE, RED, GREEN = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN
    M = "icons/Tools/Mandala/"

    def gear(c):
        teeth = "".join(line([(32 + 12 * math.cos(math.radians(a)), 32 + 12 * math.sin(math.radians(a))),
                              (32 + 18 * math.cos(math.radians(a)), 32 + 18 * math.sin(math.radians(a)))], c, 5)
                        for a in range(0, 360, 45))
        return circle(32, 32, 11, c, 4) + circle(32, 32, 4, c, 3) + teeth

    icon(M + "Settings")(lambda: dot(32, 32, 30, DARK) + gear(LIGHT))
    icon(M + "Clear")(lambda: dot(32, 32, 30, BLUE) + path("M18 40 L34 18 L48 30 L34 48 H24 Z", LIGHT, 4)
                      + line([(18, 50), (48, 50)], LIGHT, 3))
    icon(M + "close")(lambda: dot(32, 32, 30, RED) + d.close_glyph(LIGHT, 20, 6))
    icon(M + "Apply")(lambda: dot(32, 32, 30, GREEN) + d.check_glyph(LIGHT, 6))
