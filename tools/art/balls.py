"""The rolling balls of level 39: the board with its walls and target cells, and the balls.

Ball i is KINDS[i] of the symbols table: its own colour AND its own symbol, cream on the
ball. Its target cell is drawn alike, hollow: a ring of the ball's colour round the same
symbol in outline, so a ball at home fills its own mark. Walls are raised stone blocks. The
walls and the targets are read from the level template (assets/p/GS39.json), never copied.
"""

import json
import os

from .svg import (BLACK, CREAM, GREY, GREY_DARK, GREY_LIGHT, GREY_LIP, INK, ROOT, SLATE_DARK,
                  SLATE_EDGE, WHITE, Sheet, el, gloss, panel_shape, rrect)
from .symbols import KINDS, symbol

SHEET = Sheet("i")
CELL = 160           # a cell on screen: 100 units of the balls' frame, shown 1.6 times larger
BOARD = 896          # the board's 560 units, shown so
MARGIN = (BOARD - 5 * CELL) // 2


def level():
    with open(os.path.join(ROOT, "assets", "p", "GS39.json"), encoding="utf-8") as f:
        gs = json.load(f)["components"][0]
    w, h = gs["mW"], gs["mH"]
    walls = [(i % w, i // w) for i, c in enumerate(gs["arrMa"]) if c > 2]
    return w, h, walls, [tuple(p) for p in gs["arrAnswer"]]


def corner(x, y, h):
    """Top-left of cell (x, y) in the picture; row 0 is the bottom row."""
    return MARGIN + x * CELL, MARGIN + (h - 1 - y) * CELL


def ball(p, cx, cy, r, k):
    _, light, mid, dark = KINDS[k]
    return [
        el("ellipse", cx=cx + 4, cy=cy + r * 0.9, rx=r * 0.8, ry=r * 0.22, fill=BLACK,
           fill_opacity=0.35),
        el("circle", cx=cx, cy=cy, r=r, fill=p.radial([(0, light), (55, mid), (100, dark)],
                                                      cx=0.38, cy=0.32, r=0.75)),
        el("circle", cx=cx, cy=cy, r=r - 2, fill="none", stroke=dark, stroke_width=4),
        el("ellipse", cx=cx - r * 0.3, cy=cy - r * 0.45, rx=r * 0.32, ry=r * 0.17, fill=WHITE,
           fill_opacity=0.45, transform="rotate(-30 %g %g)" % (cx - r * 0.3, cy - r * 0.45)),
        symbol(k, cx, cy + 3, r * 0.42, fill=BLACK, fill_opacity=0.3),
        symbol(k, cx, cy, r * 0.42, fill=CREAM, stroke=dark, stroke_width=3),
    ]


for _k in range(3):
    SHEET.add("gs39_ball%d" % _k, CELL, CELL,
              (lambda k: lambda p: p.add(ball(p, CELL / 2, CELL / 2, 66, k)))(_k))


@SHEET.picture("gs39_board", BOARD, BOARD)
def gs39_board(p):
    w, h, walls, targets = level()
    p.add(panel_shape(p, BOARD, BOARD))
    p.add(rrect(MARGIN - 8, MARGIN - 8, w * CELL + 16, h * CELL + 16, 28, fill=SLATE_DARK,
                stroke=BLACK, stroke_opacity=0.4, stroke_width=4))
    for x in range(w):
        for y in range(h):
            x0, y0 = corner(x, y, h)
            p.add(rrect(x0 + 6, y0 + 6, CELL - 12, CELL - 12, 18, fill=INK, fill_opacity=0.55,
                        stroke=SLATE_EDGE, stroke_opacity=0.35, stroke_width=3))
    for k, (x, y) in enumerate(targets):
        x0, y0 = corner(x, y, h)
        cx, cy = x0 + CELL / 2, y0 + CELL / 2
        _, light, mid, dark = KINDS[k]
        p.add(el("circle", cx=cx, cy=cy, r=64, fill=mid, fill_opacity=0.16))
        p.add(el("circle", cx=cx, cy=cy, r=64, fill="none", stroke=mid, stroke_width=9,
                 stroke_dasharray="22 12"))
        p.add(symbol(k, cx, cy, 30, fill="none", stroke=light, stroke_width=7))
    for x, y in walls:
        x0, y0 = corner(x, y, h)
        p.add(rrect(x0 + 4, y0 + 12, CELL - 8, CELL - 10, 20, fill=BLACK, fill_opacity=0.4))
        p.add(rrect(x0 + 4, y0 + 8, CELL - 8, CELL - 10, 20, fill=GREY_LIP))
        p.add(rrect(x0 + 4, y0 + 2, CELL - 8, CELL - 12, 20, fill=p.linear(
            [(0, GREY_LIGHT), (60, GREY), (100, GREY_DARK)])))
        # Bricks: the block reads as a wall by its courses, not by its grey alone.
        for yy in (y0 + 50, y0 + 98):
            p.add(el("line", x1=x0 + 10, y1=yy, x2=x0 + CELL - 10, y2=yy, stroke=GREY_LIP,
                     stroke_width=5))
        for xx, ya, yb in ((x0 + 80, y0 + 8, y0 + 50), (x0 + 45, y0 + 50, y0 + 98),
                           (x0 + 115, y0 + 50, y0 + 98), (x0 + 80, y0 + 98, y0 + 146)):
            p.add(el("line", x1=xx, y1=ya, x2=xx, y2=yb, stroke=GREY_LIP, stroke_width=5))
        p.add(gloss(p, x0 + 12, y0 + 6, CELL - 24, 40, 14, 0.25))


def pictures():
    return SHEET.render()
