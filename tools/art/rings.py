"""The pictures of the ring levels (28, 46 and 53), in assets/i/.

A ring turns a quarter turn at a time and, when the turn ends, jumps back to its first angle
with its items redrawn one spot on. So everything that turns with a ring looks the same after
a quarter turn: the items are a white ring, a red disc, a blue square, a yellow cross and a
green four-point star (each colour has its own shape), the band has four sockets and four
spokes, the hub carries four arrow heads, and the light on all of them is centred (no shadow
falls to one side), or the picture would jump at the end of every turn.

The hub in a ring's centre is its button and shows the item the ring wants at its own spots;
the places two rings share take anything (in the solved chain they hold the white rings). The
hint pictures draw the solved chains.
"""

import math

from .svg import (
    BLACK, CREAM, SLATE, SLATE_DARK, SLATE_EDGE, SLATE_LIGHT, WHITE, Sheet, circle_path, el,
    group, panel_shape, poly_path, rrect_path, star_points)

SHEET = Sheet("i")

# Item codes: the picture of code c is "i/28_" + c.
KINDS = {
    #    light      mid        deep
    1: ("#ff8a7e", "#e8453c", "#a8241e"),  # red disc
    2: ("#7fb8ff", "#2f74d6", "#173f85"),  # blue square
    3: ("#fff08a", "#f5c518", "#b38a00"),  # yellow cross
    4: ("#8ff0a2", "#3fa75c", "#1e6533"),  # green four-point star
}

# Sizes in units of the spot distance r (ring centre to an item's centre): an item is 0.82 r
# across and a ring picture 2.96 r, as the templates place them.
ITEM = 0.82
RING = 2.96


def centred(p, light, mid, deep):
    return p.radial([(0, light), (55, mid), (100, deep)])


def item(p, code, cx, cy, R):
    """The item of `code` on its dark socket; R is the item's half-size."""
    out = [el("circle", cx=cx, cy=cy, r=R * 0.96, fill=p.radial([(0, SLATE_LIGHT), (100, SLATE_DARK)]),
              stroke=SLATE_EDGE, stroke_width=R * 0.06)]
    if code == 0:
        d = circle_path(cx, cy, R * 0.64) + circle_path(cx, cy, R * 0.34)
        out.append(el("path", d=d, fill=p.radial([(0, "#c9ccd9"), (70, WHITE), (100, "#dfe2ec")]),
                      fill_rule="evenodd", stroke="#9ca1b8", stroke_width=R * 0.05))
        return out
    light, mid, deep = KINDS[code]
    if code == 1:
        d = circle_path(cx, cy, R * 0.62)
    elif code == 2:
        s = R * 0.56
        d = rrect_path(cx - s, cy - s, 2 * s, 2 * s, R * 0.14)
    elif code == 3:
        a, b = R * 0.22, R * 0.68
        d = poly_path([(cx - a, cy - b), (cx + a, cy - b), (cx + a, cy - a), (cx + b, cy - a),
                       (cx + b, cy + a), (cx + a, cy + a), (cx + a, cy + b), (cx - a, cy + b),
                       (cx - a, cy + a), (cx - b, cy + a), (cx - b, cy - a), (cx - a, cy - a)])
    else:
        d = poly_path(star_points(cx, cy, R * 0.78, R * 0.3, n=4, rot=-90))
    out.append(el("path", d=d, fill=centred(p, light, mid, deep), stroke=deep, stroke_width=R * 0.07,
                  stroke_linejoin="round"))
    return out


def band(p, cx, cy, r):
    """A ring's band through its four spots, with a socket at each and four spokes."""
    out = []
    for k in range(4):
        a = math.radians(45 + 90 * k)
        out.append(el("line", x1=cx + r * 0.3 * math.cos(a), y1=cy + r * 0.3 * math.sin(a),
                      x2=cx + r * 0.92 * math.cos(a), y2=cy + r * 0.92 * math.sin(a),
                      stroke=SLATE_EDGE, stroke_width=r * 0.1, stroke_linecap="round"))
    out.append(el("path", d=circle_path(cx, cy, r * 1.17) + circle_path(cx, cy, r * 0.83),
                  fill_rule="evenodd", stroke=BLACK, stroke_opacity=0.35, stroke_width=r * 0.03,
                  fill=p.radial([(0, "#9aa3d0"), (60, "#9aa3d0"), (71, "#6d76a8"), (83, "#4a527f"),
                                 (100, "#2e3457")])))
    for k in range(4):
        a = math.radians(90 * k)
        out.append(el("circle", cx=cx + r * math.cos(a), cy=cy + r * math.sin(a), r=r * 0.47,
                      fill=SLATE_DARK, stroke="#8d96c6", stroke_width=r * 0.04))
    return out


def hub(p, code, cx, cy, R):
    """The ring's button: a knob with the wanted item and four curved arrows running
    counter-clockwise round its rim, each a stroke along the rim ending in a broad head, so
    that the turn reads at a phone's size."""
    out = [el("circle", cx=cx, cy=cy, r=R, fill=p.radial([(0, "#4a5286"), (80, SLATE), (100, SLATE_DARK)]),
              stroke=CREAM, stroke_width=R * 0.06)]
    rr = R * 0.82

    def at(deg, radius=rr):
        a = math.radians(deg)
        return cx + radius * math.cos(a), cy + radius * math.sin(a)

    for k in range(4):
        # Screen y points down: counter-clockwise on screen is toward smaller angles here.
        tail, base = 45 + 90 * k + 30, 45 + 90 * k - 8
        x0, y0 = at(tail)
        x1, y1 = at(base)
        out.append(el("path", d="M %.2f %.2f A %.2f %.2f 0 0 0 %.2f %.2f" % (x0, y0, rr, rr, x1, y1),
                      fill="none", stroke=CREAM, stroke_width=R * 0.1, stroke_linecap="round"))
        # The head: its base across the rim where the stroke ends, its tip along the turn.
        a = math.radians(base)
        tx, ty = math.sin(a), -math.cos(a)
        head = R * 0.3
        out.append(el("path", d=poly_path([
            at(base, rr + R * 0.17), at(base, rr - R * 0.17), (x1 + head * tx, y1 + head * ty)]),
            fill=CREAM, stroke=CREAM, stroke_width=R * 0.04, stroke_linejoin="round"))
    out.extend(item(p, code, cx, cy, R * 0.62))
    return out


# ---- the items, the band, the hubs -----------------------------------------------------

for _code in range(5):
    SHEET.add("28_%d" % _code, 140, 140, lambda p, c=_code: p.add(item(p, c, 70, 70, 70)))

SHEET.add("28_ring", 480, 480, lambda p: p.add(band(p, 240, 240, 240 / (RING / 2))))

for _code in range(1, 5):
    SHEET.add("28_hub%d" % _code, 160, 160, lambda p, c=_code: p.add(hub(p, c, 80, 80, 78)))


# ---- the boards under the chains and the hints: the solved chains ----------------------

def solved(n, k, spot):
    """What ring k of a chain of n holds at `spot` when solved: its own kind, or the white
    ring where it meets a neighbour."""
    shared = (spot == 0 and k > 0) or (spot == 2 and k < n - 1)
    return 0 if shared else k + 1


def chain(p, n, cx, cy, r):
    out = []
    for k in range(n):
        x = cx + (2 * k - (n - 1)) * r
        out.append(el("circle", cx=x, cy=cy, r=r * RING / 2, fill=BLACK, fill_opacity=0.25))
    for k in range(n):
        x = cx + (2 * k - (n - 1)) * r
        out.extend(band(p, x, cy, r))
        # Spots 0 to 3: left, top, right, bottom (screen y points down here).
        for spot, (dx, dy) in enumerate([(-1, 0), (0, -1), (1, 0), (0, 1)]):
            out.extend(item(p, solved(n, k, spot), x + dx * r, cy + dy * r, r * ITEM / 2))
        out.extend(hub(p, k + 1, x, cy, r * 0.5))
    return out


def board(n, w, h, r):
    def draw(p):
        p.add(panel_shape(p, w, h))
        for k in range(n):
            x = w / 2 + (2 * k - (n - 1)) * r
            p.add(el("circle", cx=x, cy=h / 2 - 5, r=r * 1.5, fill=BLACK, fill_opacity=0.28))
    return draw


def hint(n, w, h):
    r = (w - 40) / (2 * n + ITEM)

    def draw(p):
        p.add(panel_shape(p, w, h))
        p.add(group(chain(p, n, w / 2, h / 2 - 5, r)))
    return draw


# The spot distance of each level's rings, as its template places them.
LEVELS = {28: (2, 170, 900, 580), 46: (3, 140, 1020, 480), 53: (4, 112, 1040, 412)}
HINTS = {28: (720, 420), 46: (720, 320), 53: (720, 260)}

for _level, (_n, _r, _w, _h) in LEVELS.items():
    SHEET.add("28_board%d" % _n, _w, _h, board(_n, _w, _h, _r))
    SHEET.add("h%d" % _level, *HINTS[_level], hint(_n, *HINTS[_level]))


def pictures():
    return SHEET.render()

