"""The group moves of level 52: the board with its closed centre and the green win discs, the
two ring pieces and the arrow button.

Each piece is a ring round a dark face bearing its own symbol in cream; its win cell is a
green disc bearing the same symbol, and the face hides whatever disc the piece stands on. On
its own disc a piece shows its home picture instead: its face green with the symbol as the
disc draws it, and a cream tick on the ring. Colour is never the only clue: the symbols say
which disc is whose, the tick which piece is home. The win cells are read from the level
template (assets/p/GS52.json).
"""

import json
import os

from .svg import (BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, CREAM, GREEN, GREEN_DARK, GREEN_LIGHT,
                  GREY, GREY_DARK, GREY_LIGHT, GREY_LIP, INK, ORANGE, ORANGE_DEEP, ORANGE_LIGHT,
                  ORANGE_LIP, ROOT, SLATE_DARK, SLATE_EDGE, WHITE, Sheet, el, gloss, group,
                  panel_shape, poly_path, rrect)
from .symbols import symbol

SHEET = Sheet("i")
CELL = 160
BOARD = 880
MARGIN = (BOARD - 5 * CELL) // 2
PIECE = 150
HOLE = 46
# By piece: its symbol (an entry of symbols.KINDS) and its ring's colours.
PIECES = [(3, ORANGE_LIGHT, ORANGE, ORANGE_LIP), (1, BLUE_LIGHT, BLUE, BLUE_LIP)]


def win_cells():
    with open(os.path.join(ROOT, "assets", "p", "GS52.json"), encoding="utf-8") as f:
        t = json.load(f)
    board = next(c for c in t["children"] if c["name"] == "Board")
    out = []
    for ref in t["components"][0]["arrItem"]:
        node = next(c for c in board["children"] if "Board/" + c["name"] == ref)
        move = next(c for c in node["components"] if c["type"] == "GS52Move")
        out.append(tuple(int(v) for v in move["mMaPosWin"]))
    return out


def centre(x, y):
    """Centre of cell (x, y) in the board picture; row 0 is the bottom row."""
    return MARGIN + x * CELL + CELL / 2, MARGIN + (4 - y) * CELL + CELL / 2


@SHEET.picture("gs52_board", BOARD, BOARD)
def gs52_board(p):
    p.add(panel_shape(p, BOARD, BOARD))
    p.add(rrect(MARGIN - 8, MARGIN - 8, 5 * CELL + 16, 5 * CELL + 16, 28, fill=SLATE_DARK,
                stroke=BLACK, stroke_opacity=0.4, stroke_width=4))
    for x in range(5):
        for y in range(5):
            cx, cy = centre(x, y)
            if (x, y) == (2, 2):
                # The closed centre: a raised stone block with a cross, no place to stand.
                p.add(rrect(cx - 74, cy - 70, 148, 148, 22, fill=GREY_LIP))
                p.add(rrect(cx - 74, cy - 76, 148, 144, 22, fill=p.linear(
                    [(0, GREY_LIGHT), (60, GREY), (100, GREY_DARK)])))
                for s in (1, -1):
                    p.add(el("line", x1=cx - 34, y1=cy - 38 * s - 4, x2=cx + 34, y2=cy + 38 * s - 4,
                             stroke=GREY_LIP, stroke_width=12, stroke_linecap="round"))
                continue
            p.add(rrect(cx - 74, cy - 74, 148, 148, 20, fill=INK, fill_opacity=0.55,
                        stroke=SLATE_EDGE, stroke_opacity=0.35, stroke_width=3))
    for k, (x, y) in enumerate(win_cells()):
        cx, cy = centre(x, y)
        kind = PIECES[k][0]
        p.add(el("circle", cx=cx, cy=cy, r=HOLE + 10, fill=GREEN_DARK))
        p.add(el("circle", cx=cx, cy=cy, r=HOLE + 6, fill=p.radial(
            [(0, GREEN_LIGHT), (70, GREEN), (100, GREEN_DARK)], cx=0.4, cy=0.35, r=0.7)))
        p.add(symbol(kind, cx, cy, HOLE * 0.62, fill=GREEN_DARK))


def ring(p, k, home):
    kind, light, mid, lip = PIECES[k]
    c = PIECE / 2
    outer = 70
    d = ("M%g %g A%g %g 0 1 0 %g %g A%g %g 0 1 0 %g %gZ " % (
        c - outer, c, outer, outer, c + outer, c, outer, outer, c - outer, c) +
        "M%g %g A%g %g 0 1 0 %g %g A%g %g 0 1 0 %g %gZ" % (
        c - HOLE, c, HOLE, HOLE, c + HOLE, c, HOLE, HOLE, c - HOLE, c))
    return [
        el("path", d=d, fill=BLACK, fill_opacity=0.35, fill_rule="evenodd",
           transform="translate(2 5)"),
        el("path", d=d, fill=p.linear([(0, light), (60, mid), (100, lip)]), fill_rule="evenodd",
           stroke=lip, stroke_width=3),
        el("circle", cx=c, cy=c, r=(outer + HOLE) / 2, fill="none", stroke=WHITE,
           stroke_opacity=0.25, stroke_width=4, stroke_dasharray="40 200"),
    ] + (home_face(p, kind, c) if home else [
        # Away from home: a dark face that hides the disc below, the symbol solid on it.
        el("circle", cx=c, cy=c, r=HOLE + 1, fill=INK),
        symbol(kind, c, c, HOLE * 0.62, fill=CREAM),
    ])


def home_face(p, kind, c):
    """On its own disc: the face green and its symbol as the disc draws it, a tick on the ring."""
    bx, by = c + 44, c - 44
    return [
        el("circle", cx=c, cy=c, r=HOLE + 1, fill=p.radial(
            [(0, GREEN_LIGHT), (70, GREEN), (100, GREEN_DARK)], cx=0.4, cy=0.35, r=0.7)),
        symbol(kind, c, c, HOLE * 0.62, fill=GREEN_DARK),
        el("circle", cx=bx, cy=by + 2, r=27, fill=BLACK, fill_opacity=0.35),
        el("circle", cx=bx, cy=by, r=27, fill=GREEN_DARK, stroke=CREAM, stroke_width=4),
        el("path", d="M%g %g L%g %g L%g %g" % (bx - 12, by + 1, bx - 3, by + 10, bx + 13, by - 9),
           fill="none", stroke=CREAM, stroke_width=7, stroke_linecap="round",
           stroke_linejoin="round"),
    ]


for _k in range(2):
    SHEET.add("gs52_piece%d" % _k, PIECE, PIECE, (lambda k: lambda p: p.add(ring(p, k, False)))(_k))
    SHEET.add("gs52_piece%d_home" % _k, PIECE, PIECE,
              (lambda k: lambda p: p.add(ring(p, k, True)))(_k))


def arrow_button(p, angle):
    """A round orange button with a cream arrow turned `angle` degrees clockwise from up;
    the button itself is never turned, so its light stays on top."""
    p.add(el("circle", cx=90, cy=96, r=80, fill=BLACK, fill_opacity=0.35))
    p.add(el("circle", cx=90, cy=92, r=80, fill=ORANGE_LIP))
    p.add(el("circle", cx=90, cy=86, r=80, fill=p.linear([(0, ORANGE_LIGHT), (60, ORANGE),
                                                          (100, ORANGE_DEEP)])))
    p.add(gloss(p, 30, 14, 120, 60, 30, 0.3))
    arrow = poly_path([(90, 36), (140, 92), (110, 92), (110, 138), (70, 138), (70, 92),
                       (40, 92)])
    turn = "rotate(%d 90 87)" % angle
    p.add(el("path", d=arrow, fill=BLACK, fill_opacity=0.25, transform="translate(0 5) " + turn,
             stroke=BLACK, stroke_opacity=0.25, stroke_width=8, stroke_linejoin="round"))
    p.add(el("path", d=arrow, fill=CREAM, stroke=CREAM, stroke_width=8, stroke_linejoin="round",
             transform=turn))


for _name, _angle in (("up", 0), ("right", 90), ("down", 180), ("left", 270)):
    SHEET.add("gs52_arrow_" + _name, 180, 180, (lambda a: lambda p: arrow_button(p, a))(_angle))


def pictures():
    return SHEET.render()
