"""The pictures of the geometry instruments: their handles, the protractors' nodes and buttons, the
compass's legs and holder (sizes fixed by the instruments' geometry), and the instruments' items on
the session tools panel's Subjects page. Loaded by draw_icons.py, which hands over its own module
(helpers and registry)."""

import math


def register(d):
    icon, line, path, rect, circle, dot, filled_rect = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                         d.filled_rect)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    G = "icons/Tools/Disciplines/"
    # The instruments' geometry follows these pictures' pixel sizes.
    for name in ("close", "resize", "rotate", "changeMode1", "changeMode2", "bigBubble", "blueNode", "blackNode",
                 "ok", "protract_toggle_off", "protract_toggle_on", "compassLeftLeg", "compassRightLeg",
                 "compassHolder"):
        d.EXACT.add(G + name)

    def disc(size, fill, ring="#ffffff"):
        r = size / 2.0
        return circle(r, r, r - 1.5, ring, 2, fill=fill)

    # ---- handles
    icon(G + "close", 40, 40)(lambda: disc(40, RED) + line([(13, 13), (27, 27)], LIGHT, 4)
                              + line([(27, 13), (13, 27)], LIGHT, 4))

    def resize_glyph():
        return (disc(50, DARK) + line([(14, 25), (36, 25)], LIGHT, 3.5)
                + line([(19, 19), (13, 25), (19, 31)], LIGHT, 3.5) + line([(31, 19), (37, 25), (31, 31)], LIGHT, 3.5))
    icon(G + "resize", 50, 50)(resize_glyph)

    def rotate_glyph():
        return (disc(48, BLUE) + path("M33 14 A12 12 0 1 0 36 26", LIGHT, 3.5)
                + line([(27, 10), (34, 14), (28, 20)], LIGHT, 3.5))
    icon(G + "rotate", 48, 48)(rotate_glyph)

    # The compass's mode handles: the arc handle is shown in arc mode, the pie handle in pie mode.
    icon(G + "changeMode1", 40, 40)(lambda: disc(40, DARK) + path("M10 27 A11 11 0 0 1 30 27", LIGHT, 3.5))
    icon(G + "changeMode2", 40, 40)(lambda: disc(40, DARK)
                                    + path("M20 27 L10 27 A11 11 0 0 1 30 27 Z", LIGHT, 2.5, fill=LIGHT))

    # The set square's bubble, on which the instrument writes its angle or length in white.
    icon(G + "bigBubble", 82, 82)(lambda: circle(41, 41, 38, "#1b1e24", 3, fill="#3a4150"))

    # ---- protractors
    icon(G + "blueNode", 48, 49)(lambda: circle(24, 24.5, 21, LIGHT, 3, fill=BLUE) + dot(24, 24.5, 4, LIGHT))
    icon(G + "blackNode", 48, 48)(lambda: circle(24, 24, 21, LIGHT, 3, fill="#1b1e24"))
    icon(G + "ok", 44, 43)(lambda: circle(22, 21.5, 19.5, LIGHT, 2, fill=GREEN)
                           + line([(12, 22), (19, 29), (32, 14)], LIGHT, 4))
    icon(G + "protract_toggle_off", 40, 40)(lambda: circle(20, 20, 18.5, LIGHT, 2, fill="#1b1e24")
                                            + path("M8 24 A12 12 0 0 1 32 24", LIGHT, 2.5, dash="3 3")
                                            + line([(7, 24), (33, 24)], LIGHT, 2.5))
    icon(G + "protract_toggle_on", 40, 40)(lambda: circle(20, 20, 18.5, LIGHT, 2, fill="#1b1e24")
                                           + path("M9 20 A11 11 0 1 0 31 20 A11 11 0 1 0 9 20", LIGHT, 2.5, dash="3 3"))

    # ---- compass: the legs lie along their picture's bottom edge, from the hinge to the point.
    def needle_leg():
        # The hinge is the bottom-right corner, the needle the bottom-left one.
        body = path("M340 30 L340 12 L60 20 L28 24 L28 30 Z", "#5b6270", 1.5, fill="#aeb5c1")
        needle = path("M28 27 L0 30 L28 30 Z", DARK, 1, fill="#3a3f48")
        shine = line([(70, 24), (330, 18)], "#e4e8ee", 2)
        return body + needle + shine + dot(322, 21, 4, "#5b6270")
    icon(G + "compassLeftLeg", 340, 30)(needle_leg)

    def pencil_leg():
        # The hinge is the bottom-left corner, the pencil's lead the bottom-right one. The pencil runs
        # at 30 degrees; the program paints its sleeve (x 175-237) in the pen's colour.
        leg = path("M0 117 L0 100 L250 96 L262 108 L262 117 Z", "#5b6270", 1.5, fill="#aeb5c1")
        leg += line([(10, 108), (245, 103)], "#e4e8ee", 2)
        ux, uy = math.cos(math.radians(30)), math.sin(math.radians(30))
        nx, ny = -uy, ux
        half = 9.5
        back = (206 - 62 * ux, 39 - 62 * uy)
        wood = (206 + 62 * ux, 39 + 62 * uy)
        tip = (340, 117)

        def quad(a, b):
            return [(a[0] + nx * half, a[1] + ny * half), (b[0] + nx * half, b[1] + ny * half),
                    (b[0] - nx * half, b[1] - ny * half), (a[0] - nx * half, a[1] - ny * half)]
        pencil = line(quad(back, wood), "#3a3f48", 1.5, closed=True, fill="#e8c36a")
        cone = line([(wood[0] + nx * half, wood[1] + ny * half), tip, (wood[0] - nx * half, wood[1] - ny * half)],
                    "#3a3f48", 1.5, closed=True, fill="#f2dcb0")
        clamp = line(quad((250 - 8 * ux, 86 - 8 * uy), (250 + 8 * ux, 86 + 8 * uy)), "#5b6270", 1.5, closed=True,
                     fill="#8a919d")
        return leg + pencil + cone + clamp
    icon(G + "compassRightLeg", 340, 117)(pencil_leg)

    def holder():
        # The hinge lies at (22, 80) of this picture.
        grip = rect(10, 2, 24, 52, "#3a3f48", 2, fill="#5b6270", radius=8)
        grip += "".join(line([(14, y), (30, y)], "#8a919d", 2) for y in range(12, 48, 7))
        stem = filled_rect(18, 52, 8, 18, "#5b6270")
        hinge = circle(22, 80, 17, "#3a3f48", 2, fill="#aeb5c1") + dot(22, 80, 5, "#3a3f48")
        return grip + stem + hinge
    icon(G + "compassHolder", 44, 108)(holder)

    # ---- the Subjects page of the session tools panel
    S = "icons/SessionTools/"

    def item(resource):
        def wrap(draw):
            icon(resource, 80, 96)(lambda: '<g transform="translate(16,12) scale(0.75)">%s</g>' % draw())
            return draw
        return wrap

    @item(S + "Subjects/45SetSquare")
    def _set_square_45(): return (line([(8, 56), (56, 56), (8, 8)], DARK, 4, closed=True)
                                  + line([(16, 48), (36, 48), (16, 28)], DARK, 2.5, closed=True))

    @item(S + "Subjects/60SetSquare")
    def _set_square_60(): return (line([(6, 54), (58, 54), (6, 24)], DARK, 4, closed=True)
                                  + line([(13, 48), (36, 48), (13, 35)], DARK, 2.5, closed=True))

    @item(S + "Subjects/Ruler")
    def _ruler(): return (rect(4, 22, 56, 20, DARK, 3.5, radius=2)
                          + "".join(line([(x, 22), (x, 30 if i % 2 else 34)], DARK, 2.5)
                                    for i, x in enumerate(range(10, 58, 6))))

    @item(S + "Subjects/Protractor")
    def _protractor(): return (path("M6 46 A26 26 0 0 1 58 46 Z", DARK, 4) + line([(32, 46), (48, 26)], BLUE, 3)
                               + line([(32, 46), (12, 40)], BLUE, 3))

    @item(S + "Subjects/Compass")
    def _compass(): return (line([(32, 10), (16, 56)], DARK, 4) + line([(32, 10), (48, 56)], DARK, 4)
                            + dot(32, 10, 5, DARK) + path("M14 46 Q32 58 50 46", BLUE, 3))

    @item(S + "Subjects/protractor_180_360")
    def _protractor_toggle(): return (circle(32, 32, 24, DARK, 3) + line([(8, 32), (56, 32)], DARK, 3)
                                      + path("M8 32 A24 24 0 0 1 56 32", BLUE, 4))

    @item(S + "Subjects/GeoProtractor")
    def _geo_protractor(): return (circle(32, 32, 25, DARK, 3.5) + circle(32, 32, 15, GREY, 2)
                                   + "".join(line([(32 + 25 * math.cos(math.radians(a)), 32 + 25 * math.sin(math.radians(a))),
                                                   (32 + 19 * math.cos(math.radians(a)), 32 + 19 * math.sin(math.radians(a)))],
                                                  DARK, 2.5) for a in range(0, 360, 30))
                                   + line([(32, 32), (32, 12)], BLUE, 3) + line([(32, 32), (48, 42)], BLUE, 3))

    # The menu button: a light glyph above the white band on which the panel writes its caption.
    icon(S + "MenuSubjects", 120, 120)(
        lambda: ('<g transform="translate(28,6) scale(1)">%s</g>'
                 % (line([(4, 62), (58, 62), (4, 14)], LIGHT, 4, closed=True)
                    + path("M36 62 A24 24 0 0 1 60 38", LIGHT, 3.5) + dot(36, 62, 3, LIGHT)))
        + filled_rect(0, 78, 120, 42, "#ffffff"))
