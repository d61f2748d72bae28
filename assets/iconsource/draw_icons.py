#!/usr/bin/env python3
"""Draws the program's icons as SVG files.

Each icon is a few strokes on a 64 x 64 canvas (pictures of another size say so). Menu icons are
light glyphs for the dark tool bar; tool pop-up icons are dark glyphs for the light pop-ups.
The build renders every SVG to the PNG that the resource path names (lumora_iconrender).

usage: draw_icons.py OUTPUT_FOLDER
Writes OUTPUT_FOLDER/<resource path>.svg and OUTPUT_FOLDER/icons.list, one line per icon:
"<resource path> <width> <height> <oversampling>" (1 for a picture rendered at its own size), a
space in the resource path written as %20.
"""

import math
import os
import sys

LIGHT = "#ffffff"
DARK = "#2b2e35"
BLUE = "#02b4fe"
RED = "#e5484d"
GREEN = "#2fb86b"
GREY = "#8a8f99"

ICONS = {}
# Pictures whose pixel size is part of what shows them (the instruments' handles and legs): they are
# rendered at their own size, not oversampled.
EXACT = set()


def icon(path, width=64, height=64, oversample=2):
    # Pictures are rendered at twice their size unless their pixel size is what the program reads.
    def register(draw):
        ICONS[path] = (draw, width, height, oversample)
        return draw
    return register


def line(points, color, width=4, dash=None, closed=False, fill="none"):
    pts = " ".join("%g,%g" % p for p in points)
    tag = "polygon" if closed else "polyline"
    extra = ' stroke-dasharray="%s"' % dash if dash else ""
    return ('<%s points="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (tag, pts, fill, color, width, extra))


def path(d, color, width=4, fill="none", dash=None):
    extra = ' stroke-dasharray="%s"' % dash if dash else ""
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (d, fill, color, width, extra))


def rect(x, y, w, h, color, width=4, fill="none", radius=3):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" '
            'stroke-width="%g"/>' % (x, y, w, h, radius, fill, color, width))


def filled_rect(x, y, w, h, fill, radius=0, opacity=1.0):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" fill-opacity="%g"/>'
            % (x, y, w, h, radius, fill, opacity))


def circle(cx, cy, r, color, width=4, fill="none"):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g"/>'
            % (cx, cy, r, fill, color, width))


def dot(cx, cy, r, fill):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r, fill)


def text(x, y, size, content, fill, weight="bold", anchor="middle"):
    return ('<text x="%g" y="%g" font-family="DejaVu Sans" font-size="%g" font-weight="%s" '
            'text-anchor="%s" fill="%s">%s</text>' % (x, y, size, weight, anchor, fill, content))


def polygon_points(cx, cy, r, n, start=-90, star=False):
    pts = []
    count = n * 2 if star else n
    for i in range(count):
        angle = math.radians(start + i * 360.0 / count)
        radius = r if not star or i % 2 == 0 else r * 0.42
        pts.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return pts


def arrow_head(tip, direction, color, size=9, width=4):
    dx, dy = direction
    length = math.hypot(dx, dy)
    dx, dy = dx / length, dy / length
    left = (tip[0] - size * (dx + dy * 0.7), tip[1] - size * (dy - dx * 0.7))
    right = (tip[0] - size * (dx - dy * 0.7), tip[1] - size * (dy + dx * 0.7))
    return line([left, tip, right], color, width)


# Shared glyphs -----------------------------------------------------------------------------

def pen_glyph(c, tip=(14, 50)):
    return (path("M44 10 L54 20 L24 50 L12 52 L14 40 Z", c)
            + line([(38, 16), (48, 26)], c))


def page_glyph(c, x=16, y=10, w=32, h=44):
    fold = 10
    return path("M%g %g H%g L%g %g V%g H%g Z M%g %g V%g H%g" % (
        x, y, x + w - fold, x + w, y + fold, y + h, x, x + w - fold, y, y + fold, x + w), c, 3.5)


def eraser_glyph(c):
    return (path("M10 42 L32 16 L52 32 L34 52 H20 Z", c)
            + line([(22, 30), (42, 46)], c) + line([(20, 52), (54, 52)], c, 3))


def magnifier_glyph(c, sign=None):
    out = circle(27, 27, 15, c) + line([(38, 38), (53, 53)], c, 6)
    if sign in ("+", "-"):
        out += line([(20, 27), (34, 27)], c, 3.5)
    if sign == "+":
        out += line([(27, 20), (27, 34)], c, 3.5)
    return out


def close_glyph(c, inset=18, width=5):
    return (line([(inset, inset), (64 - inset, 64 - inset)], c, width)
            + line([(64 - inset, inset), (inset, 64 - inset)], c, width))


def gear_glyph(c, cx=32, cy=32, scale=1.0):
    teeth = "".join(line([(cx + 16 * scale * math.cos(math.radians(a)), cy + 16 * scale * math.sin(math.radians(a))),
                          (cx + 23 * scale * math.cos(math.radians(a)), cy + 23 * scale * math.sin(math.radians(a)))],
                         c, 6 * scale)
                    for a in range(0, 360, 45))
    return circle(cx, cy, 15 * scale, c, 4 * scale) + circle(cx, cy, 6 * scale, c, 3 * scale) + teeth


def check_glyph(c, width=6):
    return line([(16, 33), (28, 45), (49, 20)], c, width)


def trash_glyph(c):
    return (line([(14, 18), (50, 18)], c) + path("M26 18 V12 H38 V18", c, 3.5)
            + path("M18 18 L21 54 H43 L46 18", c) + line([(28, 26), (28, 46)], c, 3)
            + line([(36, 26), (36, 46)], c, 3))


# Modern menu (light glyphs on the dark strip; the text search glyph sits in the light text pop-up) ------------------------------------------------

M = "icons/modernMenu/"


@icon(M + "Home")
def _home(): return (path("M10 32 L32 12 L54 32", LIGHT, 5) + path("M18 26 V52 H46 V26", LIGHT)
                     + rect(27, 38, 10, 14, LIGHT, 3, radius=1))


@icon(M + "ScreenShareStart")
def _share_start(): return (rect(8, 12, 48, 32, LIGHT) + line([(24, 54), (40, 54)], LIGHT)
                            + line([(32, 44), (32, 54)], LIGHT) + line([(32, 36), (32, 20)], LIGHT)
                            + arrow_head((32, 20), (0, -1), LIGHT, 8))


@icon(M + "ScreenShareStop")
def _share_stop(): return (rect(8, 12, 48, 32, LIGHT) + line([(24, 54), (40, 54)], LIGHT)
                           + line([(32, 44), (32, 54)], LIGHT) + filled_rect(24, 20, 16, 16, RED, 2))


@icon(M + "Save")
def _save(): return (path("M12 12 H44 L52 20 V52 H12 Z", LIGHT) + rect(20, 12, 20, 12, LIGHT, 3, radius=1)
                     + rect(20, 34, 24, 18, LIGHT, 3, radius=1))


@icon(M + "OneTouch")
def _one_touch(): return (circle(32, 32, 20, LIGHT) + circle(32, 32, 7, LIGHT, fill=LIGHT)
                          + "".join(dot(32 + 14 * math.cos(math.radians(a)), 32 + 14 * math.sin(math.radians(a)),
                                        2.6, LIGHT) for a in range(0, 360, 60)))


@icon(M + "Select")
def _select(): return path("M18 10 L18 48 L28 39 L35 54 L42 51 L35 36 L48 35 Z", LIGHT, 3.5)


@icon(M + "Roam")
def _roam(): return (line([(32, 8), (32, 56)], LIGHT) + line([(8, 32), (56, 32)], LIGHT)
                     + arrow_head((32, 8), (0, -1), LIGHT, 7) + arrow_head((32, 56), (0, 1), LIGHT, 7)
                     + arrow_head((8, 32), (-1, 0), LIGHT, 7) + arrow_head((56, 32), (1, 0), LIGHT, 7))


@icon(M + "Reset")
def _reset(): return (path("M48 22 A18 18 0 1 0 50 38", LIGHT) + line([(50, 10), (48, 22), (36, 21)], LIGHT))


@icon(M + "Magnifier")
def _magnifier(): return magnifier_glyph(LIGHT, "+")


@icon(M + "Pen")
def _pen(): return pen_glyph(LIGHT)


@icon(M + "MultiTool")
def _multitool(): return (rect(8, 30, 24, 24, LIGHT) + circle(44, 20, 12, LIGHT)
                          + line([(36, 54), (56, 34)], LIGHT))


@icon(M + "Shapes")
def _shapes(): return rect(8, 30, 24, 24, LIGHT) + circle(44, 20, 12, LIGHT)


@icon(M + "Text")
def _text(): return (line([(14, 14), (50, 14)], LIGHT, 5) + line([(32, 14), (32, 52)], LIGHT, 5)
                     + line([(24, 52), (40, 52)], LIGHT, 4))


@icon(M + "Fill")
def _fill(): return (path("M14 30 L32 12 L50 30 L32 48 Z", LIGHT) + line([(14, 30), (50, 30)], LIGHT, 3)
                     + path("M52 38 C48 46 48 50 52 52 C56 50 56 46 52 38 Z", BLUE, 2, fill=BLUE))


@icon(M + "MagicBrush")
def _magic_brush(): return (line([(12, 52), (38, 26)], LIGHT, 6) + line([(42, 10), (42, 18)], LIGHT, 3)
                            + line([(38, 14), (46, 14)], LIGHT, 3) + line([(52, 24), (52, 30)], LIGHT, 3)
                            + line([(49, 27), (55, 27)], LIGHT, 3) + dot(30, 14, 2.5, LIGHT))


@icon(M + "Eraser")
def _eraser(): return eraser_glyph(LIGHT)


@icon(M + "Vote")
def _vote(): return (rect(12, 24, 40, 30, LIGHT) + line([(20, 24), (44, 24)], LIGHT, 5)
                     + path("M24 16 L30 22 L42 8", LIGHT, 4) + line([(22, 38), (42, 38)], LIGHT, 3))


@icon(M + "Undo")
def _undo(): return (path("M16 28 H40 A12 12 0 0 1 40 52 H26", LIGHT, 5)
                     + line([(26, 16), (14, 28), (26, 40)], LIGHT, 5))


@icon(M + "Redo")
def _redo(): return (path("M48 28 H24 A12 12 0 0 0 24 52 H38", LIGHT, 5)
                     + line([(38, 16), (50, 28), (38, 40)], LIGHT, 5))


@icon(M + "Copy")
def _copy(): return rect(10, 10, 30, 34, LIGHT) + rect(24, 22, 30, 34, LIGHT, fill="none")


@icon(M + "Cut")
def _cut(): return (circle(20, 46, 8, LIGHT) + circle(44, 46, 8, LIGHT)
                    + line([(25, 40), (46, 10)], LIGHT) + line([(39, 40), (18, 10)], LIGHT))


@icon(M + "Paste")
def _paste(): return (rect(14, 14, 36, 42, LIGHT) + rect(24, 8, 16, 10, LIGHT, 3, fill="#1e2025")
                      + line([(22, 30), (42, 30)], LIGHT, 3) + line([(22, 40), (42, 40)], LIGHT, 3))


@icon(M + "BackPage")
def _back_page(): return line([(38, 12), (20, 32), (38, 52)], LIGHT, 6)


@icon(M + "ForwardPage")
def _forward_page(): return line([(26, 12), (44, 32), (26, 52)], LIGHT, 6)


@icon(M + "NavigatePage")
def _navigate_page(): return (rect(8, 12, 48, 40, LIGHT) + rect(22, 24, 20, 16, BLUE, 3)
                              + line([(32, 4), (32, 12)], LIGHT, 3) + line([(32, 52), (32, 60)], LIGHT, 3))


@icon(M + "PageNumber")
def _page_number(): return rect(10, 8, 44, 48, LIGHT, 3.5)


@icon(M + "AddPage")
def _add_page(): return (page_glyph(LIGHT, 10, 8, 34, 46) + circle(46, 46, 11, LIGHT, 3, fill="#1e2025")
                         + line([(46, 40), (46, 52)], LIGHT, 3) + line([(40, 46), (52, 46)], LIGHT, 3))


@icon(M + "ToolBarPosition")
def _toolbar_position(): return (rect(8, 8, 48, 48, LIGHT, 3.5) + filled_rect(12, 44, 40, 8, LIGHT, 1)
                                 + line([(32, 20), (32, 36)], LIGHT, 3) + arrow_head((32, 36), (0, 1), LIGHT, 6, 3))


@icon(M + "TextSearch")
def _text_search(): return magnifier_glyph(DARK) + text(27, 33, 16, "T", DARK)


@icon(M + "Close")
def _menu_close(): return close_glyph(GREY)


@icon(M + "CheckBox")
def _checkbox(): return rect(10, 10, 44, 44, GREY, 4, radius=6)


@icon(M + "CheckBoxActive")
def _checkbox_active(): return filled_rect(10, 10, 44, 44, BLUE, 6) + check_glyph(LIGHT)


# The position checker's arrows, and the split-screen buttons.

def position_arrow(direction):
    dx, dy = direction
    start = (32 - 18 * dx, 32 - 18 * dy)
    tip = (32 + 18 * dx, 32 + 18 * dy)
    return line([start, tip], LIGHT, 6) + arrow_head(tip, direction, LIGHT, 14, 6)


for _name, _dir in (("Top", (0, -1)), ("Bottom", (0, 1)), ("Left", (-1, 0)), ("Right", (1, 0))):
    icon(M + "MoveWidget/" + _name)(lambda d=_dir: position_arrow(d))


@icon("icons/splitscreen/Close")
def _split_close(): return rect(8, 12, 48, 40, LIGHT) + line([(32, 12), (32, 52)], LIGHT, 3) + close_glyph(RED, 24, 4)


@icon("icons/splitscreen/Settings")
def _split_settings():
    teeth = "".join(line([(32 + 16 * math.cos(math.radians(a)), 32 + 16 * math.sin(math.radians(a))),
                          (32 + 23 * math.cos(math.radians(a)), 32 + 23 * math.sin(math.radians(a)))], LIGHT, 6)
                    for a in range(0, 360, 45))
    return circle(32, 32, 15, LIGHT) + circle(32, 32, 6, LIGHT, 3) + teeth


# The start menu.

S = M + "StartMenu/"


@icon(S + "Arrow", 45, 15)
def _arrow(): return '<polygon points="4,0 41,0 22.5,15" fill="#323232"/>'


@icon(S + "Menu", 234, 54)
def _menu(): return (line([(12, 18), (36, 18)], LIGHT, 3.5) + line([(12, 27), (36, 27)], LIGHT, 3.5)
                     + line([(12, 36), (36, 36)], LIGHT, 3.5) + text(50, 34, 18, "Lumora", LIGHT, anchor="start"))


@icon(S + "Close", 28, 28)
def _start_close(): return line([(8, 8), (20, 20)], LIGHT, 3) + line([(20, 8), (8, 20)], LIGHT, 3)


@icon(S + "CloseActive", 28, 28)
def _start_close_active(): return (dot(14, 14, 13, BLUE) + line([(8, 8), (20, 20)], LIGHT, 3)
                                   + line([(20, 8), (8, 20)], LIGHT, 3))


@icon(S + "ItemActive", 234, 45)
def _item_active(): return filled_rect(0, 0, 234, 45, BLUE, 0, 0.35) + filled_rect(0, 0, 5, 45, BLUE)


@icon(S + "Message", 32, 32)
def _message(): return (dot(16, 16, 15, RED) + rect(8, 10, 16, 12, LIGHT, 2, radius=1)
                        + line([(8, 11), (16, 17), (24, 11)], LIGHT, 2))


def save_format(label, active):
    body = rect(10, 6, 44, 52, LIGHT if not active else BLUE, 3.5, fill="none" if not active else BLUE)
    return body + text(32, 40, 15, label, LIGHT)


for _name, _label in (("SaveImage", "IMG"), ("SaveSorvel", "DOC"), ("SavePdf", "PDF"), ("SavePptx", "PPT")):
    icon(S + _name)(lambda l=_label: save_format(l, False))
    icon(S + _name + "Active")(lambda l=_label: save_format(l, True))


# The page sorter and its tiles (light glyphs on dark footers and tiles).

P = "icons/PageDialog/"


@icon(P + "Cancel")
def _cancel(): return circle(32, 32, 26, LIGHT, 3.5) + close_glyph(LIGHT, 22, 4.5)


@icon(P + "CancelPressed")
def _cancel_pressed(): return dot(32, 32, 28, RED) + close_glyph(LIGHT, 22, 4.5)


@icon(P + "Apply")
def _apply(): return circle(32, 32, 26, LIGHT, 3.5) + check_glyph(LIGHT, 5)


@icon(P + "ApplyPressed")
def _apply_pressed(): return dot(32, 32, 28, GREEN) + check_glyph(LIGHT, 5)


@icon(P + "RecycleBin")
def _recycle(): return trash_glyph(LIGHT)


@icon(P + "RecycleBinClicked")
def _recycle_clicked(): return dot(32, 32, 30, BLUE) + trash_glyph(LIGHT)


@icon(P + "SelectButton")
def _select_button(): return circle(32, 32, 24, LIGHT, 4)


@icon(P + "SelectButtonActive")
def _select_button_active(): return dot(32, 32, 26, BLUE) + check_glyph(LIGHT, 5)


@icon(P + "SelectButton2")
def _select_button2(): return rect(12, 12, 40, 40, LIGHT, 4, radius=6)


@icon(P + "SelectButtonActive2")
def _select_button_active2(): return filled_rect(10, 10, 44, 44, BLUE, 7) + check_glyph(LIGHT, 5)


@icon(P + "AddPage")
def _tile_add(): return circle(32, 32, 24, LIGHT, 3.5) + line([(32, 20), (32, 44)], LIGHT, 4) + line([(20, 32), (44, 32)], LIGHT, 4)


@icon(P + "CopyPage")
def _tile_copy(): return rect(12, 10, 28, 34, LIGHT, 3.5) + rect(24, 20, 28, 34, LIGHT, 3.5, fill="#26292f")


@icon(P + "UpButton")
def _tile_up(): return line([(14, 42), (32, 22), (50, 42)], LIGHT, 6)


@icon(P + "DownButton")
def _tile_down(): return line([(14, 22), (32, 42), (50, 22)], LIGHT, 6)


@icon(P + "PageNavigatorSliderButton", 32, 32)
def _nav_slider(): return dot(16, 16, 13, BLUE) + dot(16, 16, 5, LIGHT)


# The about box's close button sits on the splash picture.

@icon("icons/Settings/Remove")
def _remove(): return circle(32, 32, 26, LIGHT, 3.5) + close_glyph(LIGHT, 22, 4.5)


@icon("icons/Settings/RemoveActive")
def _remove_active(): return dot(32, 32, 28, RED) + close_glyph(LIGHT, 22, 4.5)


# Tool pop-ups (dark glyphs on the light pop-ups) ---------------------------------------------

T = M + "Tools/"


@icon(T + "PenTools/HardPen")
def _hard_pen(): return pen_glyph(DARK)


@icon(T + "PenTools/DottedPen")
def _dotted_pen(): return pen_glyph(DARK) + line([(8, 58), (40, 58)], DARK, 3, dash="2 5")


@icon(T + "PenTools/Highlighter")
def _highlighter(): return (path("M40 8 L54 22 L30 46 L18 46 L18 34 Z", DARK) + filled_rect(10, 50, 40, 8, "#f5d90a", 2))


@icon(T + "PenTools/Paintbrush")
def _paintbrush(): return (line([(52, 10), (30, 34)], DARK, 5)
                           + path("M30 34 C22 34 18 40 18 46 C18 52 12 54 10 54 C20 58 34 56 34 42 Z", DARK, 3, fill=DARK))


@icon(T + "PenTools/ChineseBrush")
def _chinese_brush(): return (line([(50, 8), (32, 30)], DARK, 4)
                              + path("M32 30 C26 34 20 44 16 56 C26 50 34 42 36 34 Z", DARK, 2.5, fill=DARK))


@icon(T + "PenTools/LaserPen")
def _laser_pen(): return (line([(50, 14), (22, 42)], DARK, 7) + dot(16, 48, 6, RED)
                          + line([(6, 58), (12, 52)], RED, 2.5) + line([(4, 46), (10, 47)], RED, 2.5))


@icon(T + "PenTools/MagicPen")
def _magic_pen(): return (pen_glyph(DARK) + "".join(dot(x, y, 2.5, c) for x, y, c in
                                                    ((8, 14, BLUE), (18, 8, RED), (10, 26, GREEN))))


@icon(T + "PenTools/TexturePen")
def _texture_pen(): return (pen_glyph(DARK) + path("M6 58 Q14 50 22 58 T38 58", DARK, 3))


@icon(T + "Shapes")
def _tool_shapes(): return rect(8, 30, 24, 24, DARK) + circle(44, 20, 12, DARK)


@icon(T + "3dShapes")
def _tool_3d(): return cube(DARK)


@icon(T + "Lines")
def _tool_lines(): return line([(10, 54), (54, 10)], DARK, 5)


SHAPE_OUTLINES = {
    "Rectangle": lambda c: rect(8, 16, 48, 32, c, 4, radius=1),
    "Circle": lambda c: circle(32, 32, 23, c),
    "Ellipse": lambda c: '<ellipse cx="32" cy="32" rx="26" ry="16" fill="none" stroke="%s" stroke-width="4"/>' % c,
    "Parallelogram": lambda c: line([(18, 16), (58, 16), (46, 48), (6, 48)], c, closed=True),
    "Trapezoidal": lambda c: line([(20, 16), (44, 16), (58, 48), (6, 48)], c, closed=True),
    "RightAngle": lambda c: line([(12, 10), (12, 54), (54, 54)], c, closed=True),
    "Triangle": lambda c: line([(32, 8), (58, 54), (6, 54)], c, closed=True),
    "Pentacle": lambda c: line(polygon_points(32, 34, 26, 5, star=True), c, 3.5, closed=True),
    "Pentagon": lambda c: line(polygon_points(32, 34, 25, 5), c, closed=True),
    "Hexagon": lambda c: line(polygon_points(32, 32, 25, 6, start=0), c, closed=True),
    "Recognition": lambda c: (path("M10 40 C8 20 30 10 40 18 C52 26 56 44 38 50", c, 3, dash="3 5")
                              + rect(30, 26, 26, 26, BLUE, 3.5, radius=1)),
}

for _name, _draw in SHAPE_OUTLINES.items():
    icon(T + "ShapesTool/" + _name)(lambda d=_draw: d(DARK))


def cube(c):
    return (line([(10, 22), (34, 22), (34, 54), (10, 54)], c, closed=True)
            + line([(10, 22), (24, 10), (50, 10), (34, 22)], c) + line([(50, 10), (50, 42), (34, 54)], c))


SOLIDS = {
    "Cube": cube,
    "Cylinder": lambda c: ('<ellipse cx="32" cy="14" rx="18" ry="6" fill="none" stroke="%s" stroke-width="4"/>' % c
                           + path("M14 14 V50 A18 6 0 0 0 50 50 V14", c)),
    "Roundtable": lambda c: ('<ellipse cx="32" cy="16" rx="12" ry="4" fill="none" stroke="%s" stroke-width="4"/>' % c
                             + path("M20 16 L10 48 A22 6 0 0 0 54 48 L44 16", c)),
    "Cone": lambda c: path("M32 8 L12 48 A20 6 0 0 0 52 48 Z", c),
    "ThreePyramid": lambda c: line([(32, 8), (8, 52), (56, 52), (32, 8), (40, 42), (56, 52)], c)
                              + line([(8, 52), (40, 42)], c, 3, dash="3 4"),
    "FourPyramid": lambda c: line([(32, 8), (8, 46), (26, 56), (56, 46), (32, 8), (26, 56)], c)
                             + line([(8, 46), (38, 38), (56, 46)], c, 3, dash="3 4"),
    "Sphere": lambda c: (circle(32, 32, 24, c)
                         + '<ellipse cx="32" cy="32" rx="24" ry="8" fill="none" stroke="%s" stroke-width="3" '
                           'stroke-dasharray="3 4"/>' % c),
    "Hemisphere": lambda c: (path("M8 38 A24 24 0 0 1 56 38", c)
                             + '<ellipse cx="32" cy="38" rx="24" ry="8" fill="none" stroke="%s" stroke-width="4"/>' % c),
    "Dihedral": lambda c: line([(8, 48), (32, 56), (56, 48), (32, 40), (8, 48)], c)
                          + line([(32, 40), (40, 10), (56, 48)], c) + line([(32, 56), (40, 10)], c),
}

for _name, _draw in SOLIDS.items():
    icon(T + "3dShapes/" + _name)(lambda d=_draw: d(DARK))

LINES = {
    "StraightLine": lambda c: line([(10, 54), (54, 10)], c, 5),
    "Arrow": lambda c: line([(10, 54), (54, 10)], c, 5) + arrow_head((54, 10), (1, -1), c, 14, 5),
    "DottedLine": lambda c: line([(10, 54), (54, 10)], c, 5, dash="2 9"),
    "ParallelLine": lambda c: line([(6, 46), (46, 6)], c, 4.5) + line([(18, 58), (58, 18)], c, 4.5),
    "WaveLine": lambda c: path("M6 40 Q14 20 22 32 T38 32 T54 24 T62 20", c, 4.5),
    "Arc": lambda c: path("M10 50 A30 30 0 0 1 54 20", c, 5),
    "LineSegment": lambda c: line([(12, 52), (52, 12)], c, 4.5) + dot(12, 52, 6, c) + dot(52, 12, 6, c),
    "RubberBand": lambda c: (dot(12, 52, 5, c) + dot(52, 12, 5, c)
                             + path("M12 52 C20 30 30 44 36 30 S48 20 52 12", c, 3.5)),
}

for _name, _draw in LINES.items():
    icon(T + "LineTools/" + _name)(lambda d=_draw: d(DARK))


@icon(T + "TextTools/Text")
def _text_tool(): return (line([(14, 14), (50, 14)], DARK, 5) + line([(32, 14), (32, 52)], DARK, 5)
                          + line([(24, 52), (40, 52)], DARK, 4))


@icon(T + "TextTools/Handwriting")
def _handwriting(): return path("M6 44 C12 20 18 20 18 40 C18 52 26 22 30 34 C33 44 38 30 42 36 C46 42 52 34 58 36", DARK, 3.5)


@icon(T + "TextTools/STT")
def _stt(): return (rect(24, 8, 16, 30, DARK, 4, radius=8) + path("M14 30 A18 18 0 0 0 50 30", DARK)
                    + line([(32, 48), (32, 56)], DARK) + line([(22, 56), (42, 56)], DARK))


@icon(T + "ScratchTool/ScratchArea")
def _scratch_area(): return (filled_rect(8, 12, 48, 40, GREY, 4) + path("M16 40 L26 24 L34 38 L46 20", LIGHT, 4))


@icon(T + "ScratchTool/Reveal")
def _reveal(): return (rect(8, 12, 48, 40, DARK, 3.5) + filled_rect(24, 20, 28, 26, GREY, 3)
                       + line([(14, 46), (30, 30)], DARK, 3))


@icon(T + "EraserTool/Eraser")
def _eraser_tool(): return eraser_glyph(DARK)


@icon(T + "EraserTool/ClearSelection")
def _clear_selection(): return rect(8, 8, 48, 48, DARK, 3.5, radius=2) + close_glyph(DARK, 22, 4)


@icon(T + "EraserTool/ObjectClear")
def _object_clear(): return page_glyph(DARK, 14, 8, 36, 48) + close_glyph(RED, 26, 4)


@icon(T + "MagnifierTool/MagnifierIn")
def _magnifier_in(): return magnifier_glyph(DARK, "+")


@icon(T + "MagnifierTool/MagnifierOut")
def _magnifier_out(): return magnifier_glyph(DARK, "-")


# Selection badges (dark glyphs on a light disc, drawn over the board) ------------------------

S = M + "EditMenu/Selection/"


def badge_disc():
    return circle(32, 32, 29, BLUE, 3, fill=LIGHT)


def flip_glyph(vertical):
    # A solid arrow on one side of a dashed axis and its outlined reflection on the other.
    if vertical:
        axis = line([(10, 32), (54, 32)], GREY, 3, dash="4 4")
        return (axis + line([(32, 27), (32, 12)], DARK, 4) + arrow_head((32, 12), (0, -1), DARK, 8)
                + line([(32, 37), (32, 52)], BLUE, 4) + arrow_head((32, 52), (0, 1), BLUE, 8))
    axis = line([(32, 10), (32, 54)], GREY, 3, dash="4 4")
    return (axis + line([(27, 32), (12, 32)], DARK, 4) + arrow_head((12, 32), (-1, 0), DARK, 8)
            + line([(37, 32), (52, 32)], BLUE, 4) + arrow_head((52, 32), (1, 0), BLUE, 8))


@icon(S + "Reversal")
def _reversal(): return badge_disc() + flip_glyph(True)


@icon(S + "Reversal2")
def _reversal2(): return badge_disc() + flip_glyph(False)


def mirror_glyph(direction):
    # The object (solid) stays; its copy (outlined) appears across the axis in the direction.
    dx, dy = direction
    def turn(points):
        # Points drawn for "up" turned to the direction.
        out = []
        for x, y in points:
            x, y = x - 32, y - 32
            if (dx, dy) == (1, 0):
                x, y = -y, x
            elif (dx, dy) == (0, 1):
                x, y = -x, -y
            elif (dx, dy) == (-1, 0):
                x, y = y, -x
            out.append((x + 32, y + 32))
        return out
    solid = turn([(20, 48), (44, 48), (32, 36)])
    copy = turn([(20, 16), (44, 16), (32, 28)])
    axis = turn([(12, 32), (52, 32)])
    return (line(axis, GREY, 3, dash="4 4") + line(solid, DARK, 3, closed=True, fill=DARK)
            + line(copy, BLUE, 3, closed=True))


@icon(S + "MirrorUp")
def _mirror_up(): return badge_disc() + mirror_glyph((0, -1))


@icon(S + "MirrorRight")
def _mirror_right(): return badge_disc() + mirror_glyph((1, 0))


@icon(S + "MirrorDown")
def _mirror_down(): return badge_disc() + mirror_glyph((0, 1))


@icon(S + "MirrorLeft")
def _mirror_left(): return badge_disc() + mirror_glyph((-1, 0))


# Hyperlink badges: 58 x 32, a blue tag with a chain link and the kind's glyph.

def link_tag(glyph):
    chain = (rect(8, 12, 16, 10, LIGHT, 3, radius=5) + rect(18, 12, 16, 10, LIGHT, 3, radius=5))
    return filled_rect(1, 1, 56, 30, BLUE, 8) + chain + glyph


@icon(S + "SelectFile", 58, 32)
def _link_file(): return link_tag(path("M38 6 H47 L52 11 V26 H38 Z", LIGHT, 2.5))


@icon(S + "SelectMessage", 58, 32)
def _link_message(): return link_tag(path("M37 7 H53 V21 H44 L39 26 V21 H37 Z", LIGHT, 2.5))


@icon(S + "SelectPage", 58, 32)
def _link_page(): return link_tag(rect(38, 6, 14, 20, LIGHT, 2.5, radius=1) + text(45, 21, 11, "1", LIGHT))


@icon(S + "SelectUrl", 58, 32)
def _link_url(): return link_tag(circle(45, 16, 10, LIGHT, 2.5) + line([(35, 16), (55, 16)], LIGHT, 2)
                                 + path("M45 6 C39 11 39 21 45 26 C51 21 51 11 45 6", LIGHT, 2))


@icon(S + "SelectAudio", 58, 32)
def _link_audio(): return link_tag(path("M37 12 H41 L47 7 V25 L41 20 H37 Z", LIGHT, 2.5, fill=LIGHT)
                                   + path("M50 11 C53 14 53 18 50 21", LIGHT, 2.5))


@icon("icons/Hyperlink/Anchors", 58, 32)
def _link_anchor(): return link_tag(circle(45, 8, 3, LIGHT, 2.5) + line([(45, 11), (45, 27)], LIGHT, 2.5)
                                    + path("M37 19 C38 26 52 26 53 19", LIGHT, 2.5)
                                    + line([(40, 15), (50, 15)], LIGHT, 2.5))


def write_all(folder):
    listing = []
    for resource, (draw, width, height, oversample) in sorted(ICONS.items()):
        # A resource path starting with "/" is a whole resource path, kept under "root/".
        target = os.path.join(folder, ("root" + resource if resource.startswith("/") else resource) + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        body = draw()
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
               % (width, height, width, height, body))
        # Unchanged files keep their time stamps, so the build renders only what changed.
        old = None
        if os.path.exists(target):
            with open(target, encoding="utf-8") as existing:
                old = existing.read()
        if old != svg:
            with open(target, "w", encoding="utf-8") as out:
                out.write(svg)
        # The list is split at spaces: a space in a resource path is written as %20.
        listing.append("%s %d %d %d" % (resource.replace(" ", "%20"), width, height,
                                        1 if resource in EXACT else oversample))
    content = "\n".join(listing) + "\n"
    list_path = os.path.join(folder, "icons.list")
    if not os.path.exists(list_path) or open(list_path, encoding="utf-8").read() != content:
        with open(list_path, "w", encoding="utf-8") as out:
            out.write(content)


if __name__ == "__main__":
    # The pictures of the tool pop-ups and the panels live in files of their own.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.dont_write_bytecode = True
    # Every <kind>_icons.py beside this file registers the pictures of its part of the program.
    import glob
    import importlib
    here = os.path.abspath(__file__)
    for module_path in sorted(glob.glob(os.path.join(os.path.dirname(here), "*_icons.py"))):
        if os.path.abspath(module_path) != here:
            importlib.import_module(os.path.basename(module_path)[:-3]).register(sys.modules[__name__])
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_all(sys.argv[1])
