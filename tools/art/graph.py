"""The token graphs of levels 20 and 37: the boards with their edges and sockets, the tokens,
and the hint of level 20 (the wheel solved).

Where the nodes stand and which edges join them is read from the level templates
(assets/p/GS20.json, GS37.json), so a board never draws a graph of its own.

Level 20: wooden discs numbered 1 to 8 (token k shows k + 1). Beside each rim node its own
number is drawn faint, so the wheel says where every token belongs; the hub, home of the
empty token, has none.
Level 37: five tokens, each its own colour AND its own symbol. Every node is ringed by what
it wants: a ring in its token's colour with that token's symbol beside it; node 5, home of
the empty token, has a plain ring.
"""

import json
import math
import os

from .svg import (BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, CREAM, GOLD, GOLD_DARK, GOLD_LIGHT, GREEN,
                  GREEN_DARK, GREEN_LIGHT, INK, ROOT, SLATE_DARK, SLATE_EDGE, WHITE, Sheet, el,
                  gloss, group, num, panel_shape, poly_path, polygon_points, star_points,
                  WOOD, WOOD_DARK, WOOD_DEEP, WOOD_LIGHT)
from .symbols import KINDS, symbol
from .tiles import number

SHEET = Sheet("i")
BOARD = 1000
NODE = 170


def graph(level):
    """(node positions relative to the board's centre, y up; edges) of a level template."""
    with open(os.path.join(ROOT, "assets", "p", "GS%d.json" % level), encoding="utf-8") as f:
        t = json.load(f)
    comp = t["components"][0]
    board = next(c for c in t["children"] if c["name"] == "Board")
    nodes = next(c for c in board["children"] if c["name"] == "Node{i}")
    points = [tuple(p) for p in nodes["repeat"]["with"]["p"]]
    edges = [(int(a), int(b)) for a, b in comp["arrEdge"]]
    return points, edges


def to_svg(p, cx, cy, s):
    """A board point (y up) in picture units centred on (cx, cy), scaled by s."""
    return cx + p[0] * s, cy - p[1] * s


def edges_and_sockets(pic, level, cx, cy, s):
    points, edges = graph(level)
    out = []
    for a, b in edges:
        (x1, y1), (x2, y2) = to_svg(points[a], cx, cy, s), to_svg(points[b], cx, cy, s)
        out.append(el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=BLACK, stroke_width=46 * s,
                      stroke_linecap="round", stroke_opacity=0.55))
        out.append(el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=SLATE_EDGE, stroke_width=30 * s,
                      stroke_linecap="round"))
        out.append(el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=SLATE_DARK, stroke_width=18 * s,
                      stroke_linecap="round"))
    for pt in points:
        x, y = to_svg(pt, cx, cy, s)
        out.append(el("circle", cx=x, cy=y + 5 * s, r=90 * s, fill=BLACK, fill_opacity=0.35))
        out.append(el("circle", cx=x, cy=y, r=88 * s, fill=pic.radial(
            [(0, INK), (80, SLATE_DARK), (100, BLACK)], cy=0.4)))
        out.append(el("circle", cx=x, cy=y, r=86 * s, fill="none", stroke=SLATE_EDGE,
                      stroke_width=6 * s))
    return out, points


def outward(pt, dist):
    """The point `dist` further from the board's centre along the node's spoke."""
    r = math.hypot(*pt)
    return pt[0] * (r + dist) / r, pt[1] * (r + dist) / r


# ---------------------------------------------------------------------------------------
# Level 20: the wheel
# ---------------------------------------------------------------------------------------

def disc(p, cx, cy, r, label):
    """A wooden token with its number in cream."""
    return [
        el("circle", cx=cx + 2, cy=cy + r * 0.08, r=r, fill=BLACK, fill_opacity=0.35),
        el("circle", cx=cx, cy=cy + r * 0.04, r=r, fill=WOOD_DEEP),
        el("circle", cx=cx, cy=cy, r=r * 0.96, fill=p.linear([(0, WOOD_LIGHT), (60, WOOD),
                                                               (100, WOOD_DARK)])),
        el("circle", cx=cx, cy=cy, r=r * 0.86, fill="none", stroke=WOOD_LIGHT,
           stroke_width=r * 0.04),
        el("ellipse", cx=cx - r * 0.25, cy=cy - r * 0.5, rx=r * 0.45, ry=r * 0.2, fill=WHITE,
           fill_opacity=0.18),
        group(number(label, cx, cy + r * 0.05, r * 0.8, BLACK, r * 0.15), opacity=0.3,
              transform="translate(0 %s)" % num(r * 0.05)),
        group(number(label, cx, cy + r * 0.05, r * 0.8, CREAM, r * 0.15)),
    ]


def add_tokens(level, count, empty, token):
    """The node-sized pictures <level>_0.. of a level's tokens: token(p, c, k) draws token k
    centred at (c, c); the empty token is drawn invisible by the game, kept a plain ring all
    the same."""
    def picture(k):
        def draw(p):
            c = NODE / 2
            if k == empty:
                p.add(el("circle", cx=c, cy=c, r=70, fill="none", stroke=SLATE_EDGE, stroke_width=4))
            else:
                p.add(token(p, c, k))
        return draw
    for k in range(count):
        SHEET.add("%d_%d" % (level, k), NODE, NODE, picture(k))


add_tokens(20, 9, 8, lambda p, c, k: disc(p, c, c, 76, str(k + 1)))


@SHEET.picture("gs20_board", BOARD, BOARD)
def gs20_board(p):
    p.add(panel_shape(p, BOARD, BOARD))
    body, points = edges_and_sockets(p, 20, BOARD / 2, BOARD / 2, 1)
    p.add(body)
    # Each rim node's own number, fainter than the tokens yet 4:1 on the board, just outside
    # its socket; the hub wants the gap.
    for i, pt in enumerate(points[:8]):
        x, y = to_svg(outward(pt, 128), BOARD / 2, BOARD / 2, 1)
        p.add(group(number(str(i + 1), x, y, 54, CREAM, 9), opacity=0.6))


@SHEET.picture("h20", 720, 420)
def h20(p):
    # The wheel solved: 1 to 8 clockwise from the top, the hub empty.
    s = 0.5
    body, points = edges_and_sockets(p, 20, 360, 210, s)
    p.add(body)
    for i, pt in enumerate(points[:8]):
        x, y = to_svg(pt, 360, 210, s)
        p.add(disc(p, x, y, 76 * s, str(i + 1)))


# ---------------------------------------------------------------------------------------
# Level 37: the ring of six with its chord
# ---------------------------------------------------------------------------------------

def token37(p, cx, cy, r, k):
    """Token k: a glossy disc of its colour with its symbol in cream."""
    _, light, mid, dark = KINDS[k]
    return [
        el("circle", cx=cx + 2, cy=cy + r * 0.08, r=r, fill=BLACK, fill_opacity=0.35),
        el("circle", cx=cx, cy=cy + r * 0.04, r=r, fill=dark),
        el("circle", cx=cx, cy=cy, r=r * 0.96, fill=p.radial([(0, light), (70, mid), (100, dark)],
                                                             cx=0.4, cy=0.35, r=0.7)),
        el("ellipse", cx=cx - r * 0.25, cy=cy - r * 0.52, rx=r * 0.42, ry=r * 0.18, fill=WHITE,
           fill_opacity=0.3),
        symbol(k, cx, cy + 2, r * 0.5, fill=BLACK, fill_opacity=0.3,
               transform="translate(0 %s)" % num(r * 0.05)),
        symbol(k, cx, cy, r * 0.5, fill=CREAM, stroke=dark, stroke_width=r * 0.05),
    ]


EMPTY37 = 5
add_tokens(37, 6, EMPTY37, lambda p, c, k: token37(p, c, c, 72, k))


@SHEET.picture("gs37_board", BOARD, BOARD)
def gs37_board(p):
    p.add(panel_shape(p, BOARD, BOARD))
    body, points = edges_and_sockets(p, 37, BOARD / 2, BOARD / 2, 1)
    p.add(body)
    # What each node wants: a ring of its token's colour round the socket (wide enough to
    # show round a token), and the token's symbol just outside it. The empty token's node
    # keeps its plain rim.
    for i, pt in enumerate(points):
        if i == EMPTY37:
            continue
        _, light, mid, dark = KINDS[i]
        x, y = to_svg(pt, BOARD / 2, BOARD / 2, 1)
        p.add(el("circle", cx=x, cy=y, r=86, fill="none", stroke=dark, stroke_width=14))
        p.add(el("circle", cx=x, cy=y, r=86, fill="none", stroke=mid, stroke_width=9))
        bx, by = to_svg(outward(pt, 128), BOARD / 2, BOARD / 2, 1)
        p.add(symbol(i, bx, by, 32, fill=mid, stroke=dark, stroke_width=4))


def pictures():
    return SHEET.render()
