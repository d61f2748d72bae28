"""The pictures of the resource bank: its category buttons, source buttons and tools, the tile
placeholder, the library page's status pictures, and the clip art of the two collections the program
brings with it (256 x 256 each, rendered at their own size: the collections' scripts give that size).
Loaded by draw_icons.py, which hands over its own module."""

import math


def register(d):
    icon, line, path, rect, circle, dot, filled_rect, text = (d.icon, d.line, d.path, d.rect, d.circle, d.dot,
                                                              d.filled_rect, d.text)
    LIGHT, DARK, BLUE, RED, GREEN, GREY = d.LIGHT, d.DARK, d.BLUE, d.RED, d.GREEN, d.GREY
    YELLOW = "#f5b700"
    R = "icons/ResourceBank/"

    def g(dx, dy, scale, body):
        return '<g transform="translate(%g,%g) scale(%g)">%s</g>' % (dx, dy, scale, body)

    # Category buttons: a light glyph on the button's own colour above a white band, on which the
    # bank writes the caption in that colour.
    def category(name, glyph):
        icon(R + name, 120, 120)(lambda: g(28, 6, 1.0, glyph()) + filled_rect(0, 80, 120, 40, "#ffffff"))

    category("MenuMyComputer", lambda: rect(6, 6, 52, 36, LIGHT) + line([(32, 42), (32, 52)], LIGHT)
             + line([(18, 56), (46, 56)], LIGHT))
    category("MenuMyItems", lambda: path("M6 16 H26 L31 22 H58 V56 H6 Z", LIGHT)
             + circle(32, 38, 7, LIGHT, 3) + path("M20 54 C22 46 42 46 44 54", LIGHT, 3))
    category("MenuFavourites", lambda: line(d.polygon_points(32, 34, 26, 5, star=True), LIGHT, closed=True))
    category("MenuCollections", lambda: rect(6, 24, 36, 30, LIGHT) + path("M14 24 V16 H50 V46 H42", LIGHT)
             + path("M22 16 V8 H58 V38 H50", LIGHT, 3))
    category("MenuRemote", lambda: path("M16 50 C4 50 4 32 16 32 C16 16 40 14 44 28 C58 26 60 50 46 50 Z", LIGHT))

    # Source buttons: a light label plate with the source's colour as a stripe at its left edge; the
    # caption, blank-padded, takes the rest of the plate.
    def source(name, colour):
        icon(R + name, 72, 30, 4)(lambda: rect(1, 1, 70, 28, "#c9ced6", 1.5, fill="#ecf0f1", radius=5)
                                  + filled_rect(2, 3, 4, 24, colour, 2))

    source("Smart", RED)
    source("DropBox", "#0061fe")
    source("ClassFlow", GREEN)
    source("GoogleDrive", "#f5b700")

    # Tools of the bank's rows.
    icon(R + "Cancel")(lambda: dot(32, 32, 28, RED) + d.close_glyph(LIGHT, 20, 6))
    icon(R + "Apply")(lambda: dot(32, 32, 28, GREEN) + d.check_glyph(LIGHT, 6))
    icon(R + "Favourite")(lambda: line(d.polygon_points(32, 34, 26, 5, star=True), DARK, 3, closed=True,
                                       fill=YELLOW))
    icon(R + "Pin")(lambda: path("M24 8 H40 L37 28 L46 38 H18 L27 28 Z", LIGHT, 3.5) + line([(32, 38), (32, 58)], LIGHT))
    icon(R + "PinIn")(lambda: dot(32, 32, 29, BLUE) + path("M25 12 H39 L36 29 L44 37 H20 L28 29 Z", LIGHT, 3.5)
                      + line([(32, 37), (32, 54)], LIGHT))
    icon(R + "Refresh")(lambda: path("M50 22 A20 20 0 1 0 52 38", LIGHT, 5) + line([(52, 8), (50, 22), (36, 21)], LIGHT, 5))
    icon(R + "AddDir")(lambda: path("M6 16 H24 L29 22 H58 V54 H6 Z", LIGHT, 3.5) + line([(32, 28), (32, 48)], BLUE, 5)
                       + line([(22, 38), (42, 38)], BLUE, 5))
    icon(R + "PageBack")(lambda: line([(40, 12), (20, 32), (40, 52)], LIGHT, 6))
    icon(R + "PageForward")(lambda: line([(24, 12), (44, 32), (24, 52)], LIGHT, 6))
    icon(R + "Loading", 75, 75)(lambda: "".join(
        dot(37.5 + 22 * math.cos(math.radians(a)), 37.5 + 22 * math.sin(math.radians(a)), 3 + i * 0.7, LIGHT)
        for i, a in enumerate(range(0, 360, 45))))
    icon("icons/drive", 75, 75)(lambda: rect(8, 22, 59, 32, DARK, 4, fill="#ffffff", radius=6)
                                + dot(56, 44, 4, GREEN) + line([(16, 44), (40, 44)], GREY, 3))

    # The library page.
    S = "icons/Settings/"
    icon(S + "LibraryIcon", 140, 140)(lambda: rect(14, 30, 112, 92, DARK, 5, fill="#ffffff", radius=8)
                                      + rect(28, 44, 40, 40, BLUE, 4, fill="#dff4ff", radius=4)
                                      + dot(40, 56, 6, YELLOW) + path("M28 84 L44 66 L56 76 L68 64", GREEN, 4)
                                      + line([(80, 50), (112, 50)], GREY, 5) + line([(80, 66), (112, 66)], GREY, 5)
                                      + line([(80, 82), (104, 82)], GREY, 5) + line([(28, 102), (112, 102)], GREY, 5)
                                      + path("M30 30 V18 H110 V30", DARK, 5))
    icon(S + "Close")(lambda: d.close_glyph(DARK, 18, 6))
    icon(S + "Warning")(lambda: path("M32 6 L60 56 H4 Z", DARK, 3, fill=YELLOW) + line([(32, 22), (32, 40)], DARK, 6)
                        + dot(32, 48, 3.5, DARK))
    icon(S + "Failed")(lambda: dot(32, 32, 28, RED) + d.close_glyph(LIGHT, 20, 6))
    U = "icons/update/"
    icon(U + "noConnection")(lambda: path("M12 26 A28 28 0 0 1 52 26", DARK, 5) + path("M20 36 A17 17 0 0 1 44 36", DARK, 5)
                             + dot(32, 46, 5, DARK) + line([(10, 10), (54, 54)], RED, 6))
    icon(U + "updateAvailable")(lambda: dot(32, 32, 28, YELLOW) + line([(32, 14), (32, 40)], DARK, 6)
                                + line([(20, 30), (32, 42), (44, 30)], DARK, 6) + line([(18, 50), (46, 50)], DARK, 5))

    # The clip art of the collections: 256 x 256 pictures on a white ground.
    def art(collection, folder, name, draw):
        resource = "/collections/%s/%s/%s" % (collection, folder, name)
        icon(resource, 256, 256, 1)(lambda: filled_rect(0, 0, 256, 256, "#ffffff") + draw())

    P = "TeachingPrimary"
    art(P, "Animals", "cat", lambda: (circle(128, 150, 70, DARK, 8, fill="#f4a340")
                                     + path("M72 110 L70 40 L112 84 Z M184 110 L186 40 L144 84 Z", DARK, 8, fill="#f4a340")
                                     + dot(104, 140, 10, DARK) + dot(152, 140, 10, DARK) + dot(128, 168, 8, "#e5484d")
                                     + line([(60, 170), (100, 172)], DARK, 4) + line([(156, 172), (196, 170)], DARK, 4)))
    art(P, "Animals", "fish", lambda: ('<ellipse cx="116" cy="128" rx="78" ry="50" fill="#02b4fe" stroke="%s" '
                                      'stroke-width="8"/>' % DARK)
        + path("M190 128 L240 86 V170 Z", DARK, 8, fill="#02b4fe") + dot(80, 116, 10, DARK)
        + path("M120 90 C140 110 140 146 120 166", DARK, 6))
    art(P, "Animals", "bird", lambda: (circle(120, 140, 62, DARK, 8, fill="#e5484d") + circle(170, 92, 34, DARK, 8, fill="#e5484d")
                                      + path("M200 88 L236 98 L200 108 Z", DARK, 6, fill=YELLOW) + dot(176, 86, 7, DARK)
                                      + path("M80 136 C110 110 150 130 150 160 C120 170 96 160 80 136 Z", DARK, 6, fill="#c2363b")
                                      + line([(110, 200), (104, 236)], DARK, 8) + line([(136, 200), (142, 236)], DARK, 8)))
    art(P, "Animals", "butterfly", lambda: (path("M128 128 C90 40 20 60 40 120 C50 150 100 150 128 128 Z", DARK, 7, fill="#b06ad9")
                                           + path("M128 128 C166 40 236 60 216 120 C206 150 156 150 128 128 Z", DARK, 7, fill="#b06ad9")
                                           + path("M128 130 C100 200 50 200 70 160 Z", DARK, 7, fill="#02b4fe")
                                           + path("M128 130 C156 200 206 200 186 160 Z", DARK, 7, fill="#02b4fe")
                                           + line([(128, 90), (128, 200)], DARK, 10)))
    art(P, "Nature", "sun", lambda: (dot(128, 128, 60, YELLOW) + circle(128, 128, 60, "#e08a00", 6)
                                    + "".join(line([(128 + 78 * math.cos(math.radians(a)), 128 + 78 * math.sin(math.radians(a))),
                                                    (128 + 112 * math.cos(math.radians(a)), 128 + 112 * math.sin(math.radians(a)))],
                                                   "#e08a00", 10) for a in range(0, 360, 30))))
    art(P, "Nature", "tree", lambda: (rect(110, 150, 36, 90, DARK, 6, fill="#8b5a2b", radius=4)
                                     + circle(128, 100, 76, DARK, 8, fill=GREEN) + dot(98, 86, 10, "#e5484d")
                                     + dot(150, 120, 10, "#e5484d") + dot(142, 66, 10, "#e5484d")))
    art(P, "Nature", "flower", lambda: ("".join(circle(128 + 46 * math.cos(math.radians(a)), 100 + 46 * math.sin(math.radians(a)),
                                                       30, DARK, 6, fill="#ff7eb6") for a in range(0, 360, 60))
                                       + circle(128, 100, 28, DARK, 6, fill=YELLOW) + line([(128, 150), (128, 244)], GREEN, 12)
                                       + path("M128 206 C150 180 190 186 196 200 C170 214 146 214 128 206 Z", GREEN, 4, fill=GREEN)))
    art(P, "Nature", "cloud", lambda: path("M60 190 C10 190 14 124 66 128 C64 70 150 56 168 110 C226 96 246 190 190 190 Z",
                                           DARK, 8, fill="#dff4ff") + line([(80, 214), (70, 240)], BLUE, 8)
        + line([(128, 214), (118, 240)], BLUE, 8) + line([(176, 214), (166, 240)], BLUE, 8))
    art(P, "Numbers", "one", lambda: rect(28, 28, 200, 200, BLUE, 10, fill="#dff4ff", radius=30)
        + text(128, 190, 150, "1", DARK))
    art(P, "Numbers", "two", lambda: rect(28, 28, 200, 200, GREEN, 10, fill="#e2f6ea", radius=30)
        + text(128, 190, 150, "2", DARK))
    art(P, "Numbers", "three", lambda: rect(28, 28, 200, 200, "#e08a00", 10, fill="#fff1d6", radius=30)
        + text(128, 190, 150, "3", DARK))

    S2 = "TeachingSecondary"
    art(S2, "Geometry", "triangle", lambda: line([(40, 210), (216, 210), (40, 50)], DARK, 8, closed=True, fill="#dff4ff")
        + rect(40, 180, 30, 30, DARK, 4, radius=0) + text(128, 240, 26, "c", DARK) + text(20, 140, 26, "a", DARK)
        + text(140, 124, 26, "b", DARK))
    art(S2, "Geometry", "cube", lambda: g(24, 24, 3.3, (line([(10, 22), (34, 22), (34, 54), (10, 54)], DARK, 2.5, closed=True, fill="#dff4ff")
                                                      + line([(10, 22), (24, 10), (50, 10), (34, 22)], DARK, 2.5, closed=True, fill="#b9e6fb")
                                                      + line([(50, 10), (50, 42), (34, 54), (34, 22)], DARK, 2.5, closed=True, fill="#8fd3f5"))))
    art(S2, "Geometry", "circle", lambda: circle(128, 128, 96, DARK, 8, fill="#e2f6ea") + line([(128, 128), (224, 128)], RED, 6)
        + dot(128, 128, 8, DARK) + text(176, 116, 28, "r", RED))
    art(S2, "Science", "atom", lambda: dot(128, 128, 18, RED) + "".join(
        '<ellipse cx="128" cy="128" rx="104" ry="38" fill="none" stroke="%s" stroke-width="7" transform="rotate(%d 128 128)"/>'
        % (BLUE, a) for a in (0, 60, 120)))
    art(S2, "Science", "flask", lambda: path("M100 28 H156 M110 28 V100 L50 216 C44 230 54 240 66 240 H190 C202 240 212 230 206 216 L146 100 V28",
                                             DARK, 8, fill="#ffffff")
        + path("M80 160 H176 L206 216 C212 230 202 240 190 240 H66 C54 240 44 230 50 216 Z", DARK, 6, fill="#7be0a0")
        + dot(110, 200, 8, "#ffffff") + dot(146, 184, 6, "#ffffff"))
    art(S2, "Science", "magnet", lambda: path("M56 40 V140 A72 72 0 0 0 200 140 V40 H156 V140 A28 28 0 0 1 100 140 V40 Z",
                                              DARK, 8, fill="#e5484d") + filled_rect(60, 44, 36, 40, "#d6d9de")
        + filled_rect(160, 44, 36, 40, "#d6d9de"))
    art(S2, "Science", "planet", lambda: circle(128, 128, 70, DARK, 8, fill="#f4a340")
        + '<ellipse cx="128" cy="128" rx="118" ry="30" fill="none" stroke="%s" stroke-width="8" transform="rotate(-20 128 128)"/>' % DARK
        + path("M80 110 C110 100 150 104 176 118", "#c9762a", 8))
