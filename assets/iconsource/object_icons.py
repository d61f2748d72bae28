"""The pictures of the page objects' own controls: a table cell's menu button, the merge
selector's four arrow handles and the table dialog's OK button. Loaded by draw_icons.py, which
hands over its own module (helpers and registry)."""


def register(d):
    icon, line, path, dot = d.icon, d.line, d.path, d.dot
    DARK, BLUE, GREEN, LIGHT = d.DARK, d.BLUE, d.GREEN, d.LIGHT
    T = "icons/SessionTools/PresentationTools/Table/"

    # The cell's menu button, 16 x 8 in the cell's corner: three dots on a blue plate.
    icon(T + "contextMenu", 32, 16)(
        lambda: d.filled_rect(0, 0, 32, 16, BLUE, 4) + dot(8, 8, 2.5, LIGHT) + dot(16, 8, 2.5, LIGHT)
        + dot(24, 8, 2.5, LIGHT))

    # The merge handles: an arrow on a round plate, pointing the way the handle stretches.
    def arrow(points):
        return dot(32, 32, 28, GREEN) + line(points, LIGHT, 6)

    icon(T + "mergeLeft")(lambda: arrow([(38, 18), (24, 32), (38, 46)]) + line([(24, 32), (46, 32)], LIGHT, 6))
    icon(T + "mergeRight")(lambda: arrow([(26, 18), (40, 32), (26, 46)]) + line([(18, 32), (40, 32)], LIGHT, 6))
    icon(T + "mergeUp")(lambda: arrow([(18, 38), (32, 24), (46, 38)]) + line([(32, 24), (32, 46)], LIGHT, 6))
    icon(T + "mergeDown")(lambda: arrow([(18, 26), (32, 40), (46, 26)]) + line([(32, 18), (32, 40)], LIGHT, 6))

    # The dialog's OK button: a check mark on a blue plate.
    icon(T + "OK")(lambda: dot(32, 32, 30, BLUE) + d.check_glyph(LIGHT, 6))
