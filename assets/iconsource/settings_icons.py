"""The pictures of the settings dialog (its pipettes and the update page's status icons) and the
Maths items of the session tools panel's Subjects page. Loaded by draw_icons.py, which hands over
its own module (helpers and registry). Status glyphs are drawn on discs of their own colour, so
that they read on the light pages."""

import math


def register(d):
    icon, line, path, rect, circle, dot, text = d.icon, d.line, d.path, d.rect, d.circle, d.dot, d.text
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    ORANGE = "#f0a020"
    S = "icons/Settings/"

    # The pipette beside a colour swatch: dark on the white frames.
    icon(S + "Pipette")(lambda: (path("M42 10 L54 22 L46 30 L34 18 Z", DARK, 3.5, fill=DARK)
                                 + path("M36 24 L14 46 L12 54 L20 52 L42 30", DARK, 3.5)))

    # The update page: a large logo and one status icon at a time.
    icon(S + "UpdateIcon", 140, 140)(lambda: (
        '<g transform="scale(2.1875)">%s</g>'
        % (dot(32, 32, 29, BLUE) + path("M44 22 A14 14 0 1 0 46 36", LIGHT, 5)
           + line([(46, 12), (44, 22), (34, 21)], LIGHT, 5))))
    icon(S + "LibraryIcon", 140, 140)(lambda: (
        '<g transform="scale(2.1875)">%s</g>'
        % (dot(32, 32, 29, BLUE) + rect(16, 16, 9, 32, LIGHT, 3, radius=1) + rect(28, 16, 9, 32, LIGHT, 3, radius=1)
           + path("M40 18 L48 16 L54 46 L46 48 Z", LIGHT, 3))))
    icon(S + "Success")(lambda: dot(32, 32, 28, GREEN) + d.check_glyph(LIGHT, 6))
    icon(S + "Warning")(lambda: (path("M32 6 L60 56 H4 Z", ORANGE, 2, fill=ORANGE)
                                 + line([(32, 22), (32, 40)], LIGHT, 6) + dot(32, 49, 3.5, LIGHT)))
    icon(S + "Failed")(lambda: dot(32, 32, 28, RED) + d.close_glyph(LIGHT, 20, 6))
    icon(S + "Close")(lambda: d.close_glyph(DARK, 16, 6))

    # Subjects page items: a 64 x 64 glyph in the tile's upper square, above the caption.
    def item(resource, draw):
        icon("icons/SessionTools/" + resource, 80, 96)(
            lambda: '<g transform="translate(16,12) scale(0.75)">%s</g>' % draw())

    def graph():
        points = [(8 + x, 32 - 18 * math.sin(x / 48.0 * 2 * math.pi)) for x in range(0, 49, 4)]
        return (line([(6, 32), (58, 32)], DARK, 3) + line([(10, 56), (10, 8)], DARK, 3)
                + line(points, BLUE, 4))

    def axes():
        return (line([(6, 40), (58, 40)], DARK, 3.5) + line([(20, 58), (20, 6)], DARK, 3.5)
                + d.arrow_head((58, 40), (1, 0), DARK, 7, 3.5) + d.arrow_head((20, 6), (0, -1), DARK, 7, 3.5)
                + text(52, 56, 12, "x", DARK) + text(10, 14, 12, "y", DARK))

    def formula():
        return (path("M8 40 C14 20 20 20 22 32 S30 46 36 26", BLUE, 4)
                + text(48, 40, 22, "=", DARK) + line([(8, 54), (56, 54)], GREY, 3))

    def calculator():
        keys = "".join(rect(16 + 12 * (i % 3), 26 + 10 * (i // 3), 8, 6, DARK, 2, fill=DARK, radius=1)
                       for i in range(9))
        return (rect(10, 6, 44, 52, DARK, 3.5, radius=5) + rect(16, 12, 32, 9, BLUE, 2.5, radius=1) + keys)

    def teaching_clock():
        return (circle(32, 32, 25, DARK, 3.5) + line([(32, 32), (32, 16)], DARK, 4)
                + line([(32, 32), (44, 38)], BLUE, 4) + dot(32, 32, 3, DARK)
                + "".join(dot(32 + 20 * math.cos(math.radians(a)), 32 + 20 * math.sin(math.radians(a)), 2, DARK)
                          for a in range(0, 360, 30)))

    item("Subjects/FunctionGraph", graph)
    item("Subjects/XYaxis", axes)
    item("Subjects/FormulaRecognition", formula)
    item("Subjects/Calculator", calculator)
    item("PresentationTools/TeachingClock", teaching_clock)
