"""The pictures of the piece levels (21, 24, 34), in assets/i/, and the hint pictures of 21
and 24.

Pieces are made of tiles, one picture a cell, so that a piece takes touches on its own cells
only. Each piece has its own colour and its own emblem on every tile, so that two pieces
never differ by colour alone; on level 24 the emblem of a piece's corner tile is also drawn,
faintly, on the board's cell where that corner belongs.
"""

import math

from .svg import (
    BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, CREAM, GOLD, GOLD_DARK, GOLD_DEEP, GOLD_LIGHT, GREEN,
    GREEN_DARK, GREEN_LIGHT, GREY, GREY_DARK, GREY_LIGHT, INK, ORANGE, ORANGE_DEEP,
    ORANGE_LIGHT, ORANGE_LIP, SLATE_DARK, SLATE_EDGE, WHITE, Sheet, el, filled, gloss,
    panel_shape, poly_path, rrect, star_points, stroked)

SHEET = Sheet("i")

RED_LIGHT = "#ff7a7a"
RED = "#d64545"
RED_LIP = "#8f2323"
VIOLET_LIGHT = "#c49bff"
VIOLET = "#8a5ad6"
VIOLET_LIP = "#55308f"

# Colour and emblem of each piece, by letter.
LOOKS = {
    "a": (ORANGE_LIGHT, ORANGE, ORANGE_LIP, "circle"),
    "b": (BLUE_LIGHT, BLUE, BLUE_LIP, "diamond"),
    "c": (GREEN_LIGHT, GREEN, GREEN_DARK, "triangle"),
    "d": (VIOLET_LIGHT, VIOLET, VIOLET_LIP, "star"),
}


def emblem(kind, cx, cy, s, **style):
    """A small shape centred at (cx, cy), s its radius."""
    if kind == "circle":
        return el("circle", cx=cx, cy=cy, r=s * 0.8, **style)
    if kind == "diamond":
        return el("path", d=poly_path([(cx, cy - s), (cx + s, cy), (cx, cy + s), (cx - s, cy)]), **style)
    if kind == "triangle":
        return el("path", d=poly_path([(cx, cy - s), (cx + s * 0.95, cy + s * 0.75),
                                       (cx - s * 0.95, cy + s * 0.75)]), **style)
    if kind == "square":
        return el("rect", x=cx - s * 0.75, y=cy - s * 0.75, width=s * 1.5, height=s * 1.5, **style)
    return el("path", d=poly_path(star_points(cx, cy, s * 1.1, s * 0.48)), **style)


def tile(p, size, light, mid, lip, kind, pad=4):
    r = size * 0.16
    w = size - 2 * pad
    return [
        rrect(pad, pad + 4, w, w, r, fill=lip),
        rrect(pad, pad, w, w - 4, r, fill=p.linear([(0, light), (100, mid)])),
        gloss(p, pad + 6, pad + 4, w - 12, w * 0.4, r * 0.8, 0.3),
        emblem(kind, size / 2, size / 2, size * 0.17, fill=WHITE, fill_opacity=0.75),
    ]


# ---------------------------------------------------------------------------------------
# Level 34: packing
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs34_board", 560, 560)
def gs34_board(p):
    p.add(panel_shape(p, 560, 560))
    for row in range(5):
        for col in range(5):
            x, y = 30 + 100 * col, 30 + 100 * row
            if (col, row) == (2, 2):
                # The blocked cell: a raised stone crossed out, unlike the sunken free cells.
                p.add(rrect(x + 4, y + 8, 92, 92, 14, fill=BLACK, fill_opacity=0.35))
                p.add(rrect(x + 4, y + 4, 92, 92, 14, fill=p.linear([(0, GREY_LIGHT), (100, GREY)])))
                p.add(stroked("M%d %d L%d %d M%d %d L%d %d" % (x + 28, y + 28, x + 72, y + 72,
                                                              x + 72, y + 28, x + 28, y + 72),
                              GREY_DARK, w=12))
            else:
                p.add(rrect(x + 6, y + 6, 88, 88, 12, fill=SLATE_DARK, stroke=SLATE_EDGE,
                            stroke_width=2, stroke_opacity=0.6))


for _letter, (_light, _mid, _lip, _kind) in LOOKS.items():
    SHEET.add("gs34_tile_" + _letter, 100, 100,
              lambda p, l=_light, m=_mid, lp=_lip, k=_kind: p.add(tile(p, 100, l, m, lp, k)))


def pictures():
    return SHEET.render()
