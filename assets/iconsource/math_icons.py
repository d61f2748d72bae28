"""The pictures of the function plotter: its tool bar buttons (dark glyphs on the white buttons),
the eraser cursor (its 50 px square is the eraser's own), and the formula keypad's keys, each a
light tile with a dark glyph and, pressed, a blue tile with a light one. Loaded by draw_icons.py,
which hands over its own module (helpers and registry)."""


def register(d):
    icon, line, path, rect, circle, dot, filled_rect, text = (d.icon, d.line, d.path, d.rect, d.circle,
                                                               d.dot, d.filled_rect, d.text)
    LIGHT, DARK, BLUE, RED = d.LIGHT, d.DARK, d.BLUE, d.RED
    F = "icons/Tools/Disciplines/FunctionPlot/"
    K = "icons/Tools/Disciplines/GraphCalc/"

    # ---- the plotter's tool bar
    icon(F + "Select")(lambda: path("M20 10 L20 48 L30 39 L37 54 L44 51 L37 36 L50 35 Z", DARK, 3.5))
    icon(F + "Pen")(lambda: d.pen_glyph(DARK))
    icon(F + "Highlighter")(lambda: path("M40 8 L54 22 L30 46 L16 32 Z", DARK, 3.5)
                            + path("M16 32 L10 46 L16 52 L30 46", DARK, 3.5)
                            + filled_rect(8, 54, 30, 6, "#f5d90a", 2))
    icon(F + "Eraser")(lambda: d.eraser_glyph(DARK))
    icon(F + "Clear")(lambda: d.trash_glyph(DARK))
    icon(F + "Formula")(lambda: text(32, 42, 26, "f(x)", DARK, "bold"))
    icon(F + "ScreenCapture")(lambda: rect(8, 18, 48, 34, DARK, 3.5, radius=5)
                              + path("M22 18 L26 11 H38 L42 18", DARK, 3.5) + circle(32, 35, 9, DARK, 3.5))
    icon(F + "Close")(lambda: d.close_glyph(RED, 18, 5))
    # The eraser's square, drawn from the cursor's hot spot at the top-left corner.
    d.EXACT.add(F + "eraser-cursor")
    icon(F + "eraser-cursor", 50, 50)(lambda: filled_rect(1, 1, 48, 48, LIGHT, 4, 0.6)
                                      + rect(1, 1, 48, 48, DARK, 2, radius=4))

    # ---- the keypad's keys
    def key(glyph, pressed):
        tile = filled_rect(3, 3, 58, 58, BLUE if pressed else LIGHT, 8)
        return tile + glyph(LIGHT if pressed else DARK)

    def keys(normal, pressedName, glyph):
        icon(K + normal)(lambda: key(glyph, False))
        icon(K + pressedName)(lambda: key(glyph, True))

    def label(content, size=30):
        return lambda c: text(32, 32 + size * 0.36, size, content, c)

    for digit in range(10):
        keys(str(digit), "%da" % digit, label(str(digit)))
    keys("LeftBracket", "LeftBracketA", lambda c: path("M38 12 C26 22 26 42 38 52", c, 4.5))
    keys("RightBracket", "RightBracketA", lambda c: path("M26 12 C38 22 38 42 26 52", c, 4.5))
    # The x key appends the variable.
    keys("Multiply", "MultiplyA", label("x", 34))
    keys("Pi", "PiA", lambda c: line([(16, 22), (48, 22)], c, 4.5) + path("M25 22 C25 34 23 42 18 48", c, 4.5)
         + path("M39 22 V42 C39 47 42 48 46 46", c, 4.5))
    keys("add", "AddA", lambda c: line([(32, 18), (32, 46)], c, 4.5) + line([(18, 32), (46, 32)], c, 4.5))
    keys("Star", "StarA", lambda c: line([(32, 18), (32, 46)], c, 4) + line([(20, 25), (44, 39)], c, 4)
         + line([(44, 25), (20, 39)], c, 4))
    keys("c", "Ca", label("C"))
    keys("Decimal", "DecimalA", lambda c: dot(32, 44, 4.5, c))
    keys("Dash", "DashA", lambda c: line([(18, 32), (46, 32)], c, 4.5))
    keys("Slash", "SlashA", lambda c: line([(40, 16), (24, 48)], c, 4.5))
    keys("Backspace", "BackspaceA", lambda c: path("M24 18 H50 V46 H24 L12 32 Z", c, 3.5)
         + line([(30, 26), (42, 38)], c, 3.5) + line([(42, 26), (30, 38)], c, 3.5))

    # The mode switch, 80 x 40: off shows the function keys, on the preset list.
    def switch(on):
        track = filled_rect(4, 6, 72, 28, BLUE if on else "#8a8f99", 14)
        return track + dot(62 if on else 18, 20, 11, LIGHT)
    icon(K + "ToggleOff", 80, 40)(lambda: switch(False))
    icon(K + "ToggleOn", 80, 40)(lambda: switch(True))

    # The handwriting key: a pen writing a formula, on the key's white background.
    icon(K + "Formula", 140, 64)(lambda: text(56, 42, 26, "f(x)", DARK, "bold")
                                 + '<g transform="translate(88,6) scale(0.8)">%s</g>' % d.pen_glyph(BLUE))

    # ---- the calculator's keys, 50 x 50 on its dark panel: a light glyph on a dark tile, pressed on
    # a blue one; the equals key is two keys high.
    C = "icons/SessionTools/PresentationTools/Calculator/"

    def calculator_key(name, pressed_name, content, size=22, width=50, height=50, fill=None):
        def draw(pressed):
            tile = filled_rect(2, 2, width - 4, height - 4, BLUE if pressed else (fill or "#3a3f46"), 6)
            return tile + text(width / 2, height / 2 + size * 0.36, size, content, LIGHT)
        icon(C + name, width, height)(lambda: draw(False))
        icon(C + pressed_name, width, height)(lambda: draw(True))

    MEMORY = "#2f3338"
    for name, pressed, label in (("MC", "MCa", "MC"), ("MR", "MRa", "MR"), ("MS", "MSa", "MS"),
                                 ("MPlus", "MPlusA", "M+"), ("MNeg", "MNegA", "M\u2212")):
        calculator_key(name, pressed, label, 16, fill=MEMORY)
    for digit in range(10):
        calculator_key(str(digit), "%da" % digit, str(digit), 24, width=108 if digit == 0 else 50)
    for name, pressed, label, size in (("Backspace", "BackspaceA", "\u2190", 24), ("CE", "CEa", "CE", 18),
                                       ("Clear", "ClearA", "C", 20), ("AddSubtract", "AddSubtractA", "\u00b1", 24),
                                       ("Formula", "FormulaA", "\u221a", 24), ("Slash", "SlashA", "\u00f7", 26),
                                       ("Percentage", "PercentageA", "%", 20), ("Star", "StarA", "\u00d7", 26),
                                       ("1X", "1Xa", "1/x", 16), ("Neg", "NegA", "\u2212", 26),
                                       ("Decimal", "DecimalA", ".", 26), ("Add", "AddA", "+", 26)):
        calculator_key(name, pressed, label, size, fill=MEMORY if name in ("Backspace", "CE", "Clear") else None)
    calculator_key("Equal", "EqualA", "=", 28, height=108, fill="#0a84c1")
