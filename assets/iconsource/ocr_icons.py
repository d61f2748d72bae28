"""The tool buttons of the picture-text window: open, the four area modes (modify, text, picture,
delete), clear all, settings, and the apply and revert of the thresholding. Loaded by
draw_icons.py, which hands over its own module."""


def register(d):
    icon, line, rect, dot, circle, text, path = d.icon, d.line, d.rect, d.dot, d.circle, d.text, d.path
    DARK, BLUE, RED, GREEN = d.DARK, d.BLUE, d.RED, d.GREEN

    base = "icons/imageOcr/"
    icon(base + "open")(lambda: path("M8 18 H26 L30 24 H56 V52 H8 Z", DARK, 4))
    icon(base + "select")(lambda: rect(10, 10, 44, 44, DARK, 3, radius=2)
                          + "".join(dot(x, y, 4, DARK) for x in (10, 54) for y in (10, 54)))
    icon(base + "Text")(lambda: rect(8, 8, 48, 48, DARK, 3, radius=4) + text(32, 46, 32, "T", DARK))
    icon(base + "TextActive")(lambda: d.filled_rect(8, 8, 48, 48, BLUE, 4) + text(32, 46, 32, "T", "#ffffff"))
    icon(base + "image")(lambda: rect(8, 12, 48, 40, DARK, 3, radius=3) + circle(22, 26, 5, DARK, 3)
                         + line([(12, 48), (28, 32), (38, 42), (44, 36), (54, 48)], GREEN, 4))
    icon(base + "Remove")(lambda: line([(16, 16), (48, 48)], RED, 6) + line([(48, 16), (16, 48)], RED, 6))
    icon(base + "Clear")(lambda: rect(10, 10, 20, 20, DARK, 3) + rect(34, 10, 20, 20, DARK, 3)
                         + rect(10, 34, 20, 20, DARK, 3) + rect(34, 34, 20, 20, BLUE, 3))
    icon(base + "SettingsIcon")(lambda: circle(32, 32, 10, DARK, 5)
                                + "".join(line([(32 + 14 * c, 32 + 14 * s), (32 + 22 * c, 32 + 22 * s)], DARK, 6)
                                          for c, s in ((1, 0), (-1, 0), (0, 1), (0, -1),
                                                       (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))))
    icon(base + "Apply")(lambda: line([(12, 34), (26, 48), (52, 16)], GREEN, 7))
    icon(base + "busy_64")(lambda: circle(32, 32, 22, "#c8ccd2", 8) + path("M32 10 A22 22 0 0 1 54 32", BLUE, 8))
