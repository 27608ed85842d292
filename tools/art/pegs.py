"""The peg boards of levels 45 and 47: the three faces of a cell and the two boards.

Every cell sits in a round socket. What it holds reads by shape first, colour second:
  gs45_dot    a solid green ball filling the socket;
  gs45_empty  the socket alone, a hollow dark ring;
  gs45_mark   a landing mark: a thick gold ring with four teeth pointing in, over the
              empty socket, unlike anything else on the board.
"""

import math

from .svg import (BLACK, GOLD, GOLD_DARK, GOLD_LIGHT, GREEN, GREEN_DARK, GREEN_LIGHT, GREY,
                  GREY_LIGHT, INK, SLATE_DARK, WHITE, Sheet, el, panel_shape, poly_path, rrect)

SHEET = Sheet("i")
CELL = 200
C = CELL / 2


def socket(p):
    return [
        el("circle", cx=C, cy=C + 4, r=74, fill=BLACK, fill_opacity=0.25),
        el("circle", cx=C, cy=C, r=72, fill=p.radial([(0, INK), (80, SLATE_DARK), (100, BLACK)],
                                                     cy=0.4)),
        el("circle", cx=C, cy=C, r=70, fill="none", stroke=GREY, stroke_width=6),
        el("circle", cx=C, cy=C, r=42, fill="none", stroke=GREY_LIGHT, stroke_width=4,
           stroke_opacity=0.5),
    ]


@SHEET.picture("gs45_empty", CELL, CELL)
def gs45_empty(p):
    p.add(socket(p))


@SHEET.picture("gs45_mark", CELL, CELL)
def gs45_mark(p):
    p.add(socket(p))
    p.add(el("circle", cx=C, cy=C, r=56, fill=GOLD_LIGHT, fill_opacity=0.12))
    p.add(el("circle", cx=C, cy=C, r=56, fill="none", stroke=GOLD_DARK, stroke_width=18))
    p.add(el("circle", cx=C, cy=C, r=56, fill="none", stroke=GOLD_LIGHT, stroke_width=11))
    for k in range(4):
        a = math.radians(45 + 90 * k)
        tip, base, half = 26, 58, 0.22
        pts = [(C + tip * math.cos(a), C + tip * math.sin(a)),
               (C + base * math.cos(a + half), C + base * math.sin(a + half)),
               (C + base * math.cos(a - half), C + base * math.sin(a - half))]
        p.add(el("path", d=poly_path(pts), fill=GOLD, stroke=GOLD_DARK, stroke_width=3,
                 stroke_linejoin="round"))


@SHEET.picture("gs45_dot", CELL, CELL)
def gs45_dot(p):
    p.add(socket(p))
    p.add(el("circle", cx=C + 3, cy=C + 8, r=66, fill=BLACK, fill_opacity=0.35))
    p.add(el("circle", cx=C, cy=C, r=66, fill=p.radial(
        [(0, GREEN_LIGHT), (65, GREEN), (100, GREEN_DARK)], cx=0.4, cy=0.35, r=0.7),
        stroke=GREEN_DARK, stroke_width=5))
    p.add(el("ellipse", cx=C - 20, cy=C - 26, rx=24, ry=14, fill=WHITE, fill_opacity=0.5,
             transform="rotate(-35 %d %d)" % (C - 20, C - 26)))


def board(name, cols, rows, step):
    w, h = cols * step + 60, rows * step + 60

    def draw(p):
        p.add(panel_shape(p, w, h))
        p.add(rrect(24, 20, w - 48, h - 56, 40, fill=SLATE_DARK, fill_opacity=0.6))
    SHEET.add(name, w, h, draw)


board("gs45_board", 4, 4, 220)
board("gs47_board", 5, 4, 190)


def pictures():
    return SHEET.render()
