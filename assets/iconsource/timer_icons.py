"""The pictures of the timer (its header buttons, numeral arrows, colon and the round count
buttons) and of the teaching clock (its dial and hands, the digital panel, the step controls'
panel, the answer button's bar and the eye buttons).
Loaded by draw_icons.py, which hands over its own module (helpers and registry)."""

import math


def register(d):
    icon, line, path, rect, circle, dot, filled_rect, text = (d.icon, d.line, d.path, d.rect, d.circle,
                                                               d.dot, d.filled_rect, d.text)
    LIGHT, DARK, BLUE, RED, GREEN = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN
    P = "icons/SessionTools/PresentationTools/"
    T = P + "Timer/"

    def cross_arrows(c):
        return (line([(32, 12), (32, 52)], c, 4) + line([(12, 32), (52, 32)], c, 4)
                + d.arrow_head((32, 12), (0, -1), c, 7) + d.arrow_head((32, 52), (0, 1), c, 7)
                + d.arrow_head((12, 32), (-1, 0), c, 7) + d.arrow_head((52, 32), (1, 0), c, 7))


    # The header buttons: light glyphs, the header's theme gives the round back.
    icon(T + "Move")(lambda: cross_arrows(LIGHT))
    icon(T + "Settings")(lambda: d.gear_glyph(LIGHT, scale=0.8))
    icon(T + "Close")(lambda: d.close_glyph(LIGHT, 20, 5))

    # The numeral arrows: light triangles over the blue timer.
    icon(T + "ToggleUp", 64, 42)(lambda: line([(8, 36), (32, 6), (56, 36)], LIGHT, 3, closed=True, fill=LIGHT))
    icon(T + "ToggleDown", 64, 42)(lambda: line([(8, 6), (32, 36), (56, 6)], LIGHT, 3, closed=True, fill=LIGHT))
    # The colon between the numeral pairs.
    icon(T + "Dots", 15, 135)(lambda: dot(7.5, 52, 4.5, LIGHT) + dot(7.5, 83, 4.5, LIGHT))

    def round_button(glyph, active):
        # White disc with a blue glyph; pressed or selected the colours swap.
        back, fore = (BLUE if active else LIGHT), (LIGHT if active else BLUE)
        return dot(32, 32, 30, back) + circle(32, 32, 29, LIGHT, 2) + glyph(fore)

    def stopwatch(arrow_up):
        def draw(c):
            out = circle(30, 36, 17, c, 4) + line([(30, 13), (30, 19)], c, 4) + line([(24, 11), (36, 11)], c, 4)
            out += line([(30, 36), (30, 26)], c, 3)
            if arrow_up:
                out += line([(52, 44), (52, 22)], c, 4) + d.arrow_head((52, 20), (0, -1), c, 6)
            else:
                out += line([(52, 20), (52, 42)], c, 4) + d.arrow_head((52, 44), (0, 1), c, 6)
            return out
        return draw

    glyphs = {
        # Counting up is chosen by the "CountDown" pictures and down by the "CountUp" ones.
        "CountDown": stopwatch(True),
        "CountUp": stopwatch(False),
        "Stop": lambda c: filled_rect(20, 20, 24, 24, c, 3),
        "Play": lambda c: line([(24, 18), (46, 32), (24, 46)], c, 3, closed=True, fill=c),
        "Pause": lambda c: filled_rect(20, 18, 8, 28, c, 2) + filled_rect(36, 18, 8, 28, c, 2),
    }
    active = {"CountDown": "CountDown_Active", "CountUp": "CountUp_Active", "Stop": "StopActive",
              "Play": "PlayActive", "Pause": "PauseActive"}
    for name, glyph in glyphs.items():
        icon(T + name)(lambda g=glyph: round_button(g, False))
        icon(T + active[name])(lambda g=glyph: round_button(g, True))

    # The teaching clock.
    TC = P + "TeachingClock/"

    def dial():
        c = 111
        out = dot(c, c, 109, "#ffffff") + circle(c, c, 106, DARK, 5)
        for i in range(60):
            a = math.radians(i * 6)
            inner = 90 if i % 5 == 0 else 97
            width = 4 if i % 5 == 0 else 1.5
            out += line([(c + inner * math.sin(a), c - inner * math.cos(a)),
                         (c + 101 * math.sin(a), c - 101 * math.cos(a))], DARK, width)
        for hour in range(1, 13):
            a = math.radians(hour * 30)
            out += text(c + 73 * math.sin(a), c - 73 * math.cos(a) + 8, 22, str(hour), DARK)
        return out + dot(c, c, 7, DARK)

    icon(TC + "AnalogClock", 222, 222, 1)(dial)
    # The hands point up from the picture's vertical middle (the pivot), the hour hand shorter.
    icon(TC + "clockHourHand", 15, 222, 1)(
        lambda: path("M7.5 50 L13 108 L7.5 122 L2 108 Z", RED, 1, fill=RED))
    icon(TC + "clockMinHand", 15, 222, 1)(
        lambda: path("M7.5 18 L12 108 L7.5 122 L3 108 Z", BLUE, 1, fill=BLUE))
    icon(TC + "DigitalBg", 375, 150, 1)(lambda: filled_rect(0, 0, 375, 150, "#1e2025", 18))
    icon(TC + "CheckerBg", 180, 100, 1)(lambda: filled_rect(0, 0, 180, 100, "#ffffff", 14))
    icon(TC + "ButtonBg", 263, 60, 1)(
        lambda: filled_rect(0, 0, 263, 60, "#ffffff", 30) + dot(233, 30, 22, GREEN)
        + '<g transform="translate(211,8) scale(0.6875)">%s</g>' % d.check_glyph(LIGHT, 6))

    def eye(crossed):
        out = (path("M10 64 Q64 10 118 64 Q64 118 10 64 Z", DARK, 8, fill="#ffffff")
               + dot(64, 64, 18, DARK) + dot(58, 58, 5, "#ffffff"))
        if crossed:
            out += line([(20, 108), (108, 20)], RED, 10)
        return out

    icon(TC + "visible", 128, 128)(lambda: eye(False))
    icon(TC + "inisible", 128, 128)(lambda: eye(True))
