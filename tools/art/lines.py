"""The pictures of the colour lines (level 33), in assets/i/, and its hint picture.

The cells are drawn white and tinted by the game with the line colours, so one picture
serves every colour. Colour never stands alone: each colour's endpoints carry a symbol of
their own (a ring, a square, a triangle, a star), drawn dark on the tinted dot, and the hint
draws the same symbols.
"""

import json
import os

from .svg import (
    BLACK, INK, SLATE_DARK, SLATE_EDGE, WHITE, Sheet, el, panel_shape,
    ROOT, poly_path, rrect, star_points)

SHEET = Sheet("i")

SYMBOLS = ["ring", "square", "triangle", "star"]   # gs33_sym0 ... gs33_sym3


def _board():
    """The level's colours and endpoints, read from its template (the template owns them):
    ([colour of line 0 ... 3, empty colour], {colour: [(column, row), ...]})."""
    with open(os.path.join(ROOT, "assets", "p", "GS33.json"), encoding="utf-8") as f:
        gs33 = next(c for c in json.load(f)["components"] if c["type"] == "GS33")
    ends = {}
    for i, code in enumerate(gs33["arrMa"]):
        if code >= 10:
            ends.setdefault(code - 10, []).append((i % gs33["inW"], i // gs33["inW"]))
    return gs33["arrColor"], ends


# The line the hint shows, (column, row) with row 0 at the bottom: round three edges.
HINT_LINE = 2
HINT_PATH = [(5, 5), (4, 5), (3, 5), (2, 5), (1, 5), (0, 5), (0, 4), (0, 3), (0, 2), (0, 1),
             (0, 0), (1, 0), (2, 0), (3, 0), (4, 0), (5, 0)]


def symbol(kind, cx, cy, s, colour):
    if kind == "ring":
        return el("circle", cx=cx, cy=cy, r=s * 0.62, fill="none", stroke=colour,
                  stroke_width=s * 0.3)
    if kind == "square":
        return rrect(cx - s * 0.6, cy - s * 0.6, s * 1.2, s * 1.2, s * 0.15, fill=colour)
    if kind == "triangle":
        return el("path", d=poly_path([(cx, cy - s * 0.8), (cx + s * 0.78, cy + s * 0.6),
                                       (cx - s * 0.78, cy + s * 0.6)]), fill=colour,
                  stroke=colour, stroke_width=s * 0.12, stroke_linejoin="round")
    return el("path", d=poly_path(star_points(cx, cy, s * 0.9, s * 0.4)), fill=colour)


def big_dot(p, cx, cy, r):
    """The endpoint, drawn light so that the tint gives it its colour."""
    return [
        el("circle", cx=cx + 2, cy=cy + 5, r=r, fill=BLACK, fill_opacity=0.35),
        el("circle", cx=cx, cy=cy, r=r, fill=p.radial([(0, WHITE), (70, "#e6e6e6"), (100, "#b8b8b8")],
                                                     cx=0.4, cy=0.35, r=0.7)),
        el("circle", cx=cx, cy=cy, r=r - 2, fill="none", stroke="#9a9a9a", stroke_width=4),
    ]


@SHEET.picture("gs33_board", 780, 780)
def gs33_board(p):
    p.add(panel_shape(p, 780, 780))
    p.add(rrect(26, 26, 728, 728, 30, fill=SLATE_DARK, stroke=SLATE_EDGE, stroke_width=3,
                stroke_opacity=0.6))
    for k in range(1, 6):
        v = 30 + 120 * k
        p.add(el("line", x1=v, y1=40, x2=v, y2=740, stroke=SLATE_EDGE, stroke_opacity=0.35,
                 stroke_width=2))
        p.add(el("line", x1=40, y1=v, x2=740, y2=v, stroke=SLATE_EDGE, stroke_opacity=0.35,
                 stroke_width=2))


@SHEET.picture("gs33_big", 120, 120)
def gs33_big(p):
    p.add(big_dot(p, 60, 60, 44))


@SHEET.picture("gs33_small", 120, 120)
def gs33_small(p):
    p.add(el("circle", cx=60, cy=60, r=17, fill=WHITE))


for _i, _kind in enumerate(SYMBOLS):
    SHEET.add("gs33_sym%d" % _i, 60, 60,
              lambda p, k=_kind: p.add(symbol(k, 30, 30, 26, INK)))


@SHEET.picture("h33", 720, 420)
def h33(p):
    """The hint: the board small, with the line that runs round three of its edges."""
    colours, endpoints = _board()
    if HINT_PATH[0] not in endpoints[HINT_LINE] or HINT_PATH[-1] not in endpoints[HINT_LINE]:
        raise ValueError("h33: the hint's line does not join its colour's endpoints")
    cell, x0, y0 = 62, 360 - 186, 24

    def centre(c, r):
        return x0 + cell * (c + 0.5), y0 + cell * (5 - r + 0.5)

    p.add(rrect(x0 - 14, y0 - 14, cell * 6 + 28, cell * 6 + 28, 24, fill=SLATE_DARK,
                stroke=SLATE_EDGE, stroke_width=3))
    for r in range(6):
        for c in range(6):
            x, y = centre(c, r)
            p.add(el("circle", cx=x, cy=y, r=8, fill=colours[4]))
    pts = [centre(c, r) for c, r in HINT_PATH]
    p.add(el("path", d=poly_path(pts, close=False), fill="none", stroke=colours[HINT_LINE],
             stroke_width=16, stroke_linecap="round", stroke_linejoin="round"))
    for colour, ends in endpoints.items():
        for c, r in ends:
            x, y = centre(c, r)
            p.add(el("circle", cx=x, cy=y + 2, r=24, fill=BLACK, fill_opacity=0.35))
            p.add(el("circle", cx=x, cy=y, r=24, fill=colours[colour]))
            p.add(symbol(SYMBOLS[colour], x, y, 13, INK))


def pictures():
    return SHEET.render()
