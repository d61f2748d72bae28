"""The pictures of the chart tool panel: the five chart kinds, start and clear (light glyphs on the
dark panel, blue while checked), the round text-entry button (dark on its light disc) and the close
button. Loaded by draw_icons.py, which hands over its own module."""


def register(d):
    icon, line, path, rect, circle, dot, text = d.icon, d.line, d.path, d.rect, d.circle, d.dot, d.text
    LIGHT, DARK, BLUE = d.LIGHT, d.DARK, d.BLUE
    A = "icons/Annoscript/"

    def pie(c):
        return (circle(32, 32, 22, c) + line([(32, 32), (32, 10)], c, 4) + line([(32, 32), (52, 42)], c, 4)
                + line([(32, 32), (14, 46)], c, 4))

    def line_chart(c):
        return (line([(10, 8), (10, 54), (56, 54)], c, 4)
                + line([(14, 44), (26, 30), (36, 38), (52, 16)], c, 4) + dot(26, 30, 3.5, c) + dot(36, 38, 3.5, c))

    def bar_chart(c):
        return (line([(8, 54), (56, 54)], c, 4) + rect(14, 30, 9, 24, c, 4, radius=1)
                + rect(28, 14, 9, 40, c, 4, radius=1) + rect(42, 24, 9, 30, c, 4, radius=1))

    def flow_chart(c):
        return (rect(6, 22, 20, 20, c, 4, radius=2) + path("M46 16 L58 32 L46 48 L34 32 Z", c, 4)
                + line([(26, 32), (34, 32)], c, 4))

    def mind_map(c):
        return (circle(32, 32, 9, c) + circle(12, 14, 6, c, 3) + circle(52, 14, 6, c, 3) + circle(14, 52, 6, c, 3)
                + circle(52, 50, 6, c, 3) + line([(25, 26), (16, 18)], c, 3) + line([(39, 26), (48, 18)], c, 3)
                + line([(25, 38), (18, 47)], c, 3) + line([(39, 38), (47, 45)], c, 3))

    def start(c):
        return circle(32, 32, 24, c) + path("M26 20 L44 32 L26 44 Z", c, 4, fill=c)

    def clear(c):
        return (path("M14 40 L34 16 L52 32 L36 52 H22 Z", c, 4) + line([(24, 28), (42, 46)], c, 4)
                + line([(22, 52), (54, 52)], c, 3))

    for name, draw in (("PieChart", pie), ("LineChart", line_chart), ("BarChart", bar_chart),
                       ("FlowChart", flow_chart), ("MindMap", mind_map), ("StartReco", start), ("Clear", clear)):
        icon(A + name)(lambda draw=draw: draw(LIGHT))
        icon(A + name + "Active")(lambda draw=draw: draw(BLUE))

    icon(A + "Handwriting")(lambda: path("M12 42 C18 22 24 22 26 38 S36 48 40 30 S50 24 54 34", DARK, 5))
    icon(A + "Close")(lambda: d.close_glyph(LIGHT, 20, 5))
