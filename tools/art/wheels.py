"""The pictures of the wheel levels (code, word and colour locks), in assets/i/.

Levels 3, 6, 9, 12, 13, 14, 15, 18, 22, 29, 30, 31, 48 and 54 are a clue board above a lock
housing of wheels. The boards carry the clue drawn in the game's look; every letter and digit
the player reads is a text of the template, never part of a picture.

Colours that carry meaning have a shape too, one shape language for all these levels: the
three primaries are a circle (red), a triangle (yellow) and a square (blue), and a mixed
colour is the shape of one of its primaries holding the shape of the other (orange: a circle
holding a triangle; green: a square holding a triangle; purple: a square holding a circle).
So "red and yellow make orange" reads the same in shapes, for players who cannot tell the
colours apart.
"""

import json
import math
import os

from .svg import (
    BLACK, CREAM, INK, ORANGE, SLATE_EDGE, SLATE_LIP, Sheet, WHITE, WOOD_DARK, WOOD_LIGHT,
    ROOT, circle_path, code_table, el, glyph, goal_flag, goal_plate, group, num, panel_shape, poly_path,
    polygon_points, rrect, rrect_path, stroked)

SHEET = Sheet("i")


# ---------------------------------------------------------------------------------------
# The colour language
# ---------------------------------------------------------------------------------------

COLOURS = {
    #          light      mid        deep       outer shape  inner shape
    "red":    ("#ff7a6e", "#e8453c", "#b02a24", "circle", None),
    "yellow": ("#ffe46b", "#f5c518", "#c79a06", "triangle", None),
    "blue":   ("#6fb0ff", "#2f74d6", "#1b468f", "square", None),
    "orange": ("#ffb43c", "#f08a05", "#b35f00", "circle", "triangle"),
    "green":  ("#7fdc92", "#3fa75c", "#23703a", "square", "triangle"),
    "purple": ("#c28cf5", "#8e4fd1", "#5a2c91", "square", "circle"),
}


def shape_path(kind, cx, cy, s):
    """A shape of half-size s centred on (cx, cy); the triangle sits on its centroid."""
    if kind == "circle":
        return circle_path(cx, cy, s)
    if kind == "square":
        return rrect_path(cx - s * 0.9, cy - s * 0.9, s * 1.8, s * 1.8, s * 0.28)
    if kind == "triangle":
        return poly_path([(cx, cy - s * 1.05), (cx + s * 1.05, cy + s * 0.78),
                          (cx - s * 1.05, cy + s * 0.78)])
    raise ValueError(kind)


def mark(colour, cx, cy, s, fill):
    """The colour's shape as a flat glyph in `fill` (labels, shirts): a primary is its shape
    solid; a mixed colour is its outer shape as a thick outline holding the inner shape solid,
    so that it differs from either primary at a glance."""
    _, _, _, outer, inner = COLOURS[colour]
    if not inner:
        return [el("path", d=shape_path(outer, cx, cy, s), fill=fill, stroke=fill,
                   stroke_width=s * 0.12, stroke_linejoin="round")]
    return [el("path", d=shape_path(outer, cx, cy, s * 0.92), fill="none", stroke=fill,
               stroke_width=s * 0.24, stroke_linejoin="round"),
            el("path", d=shape_path(inner, cx, cy + (s * 0.1 if inner == "triangle" else 0), s * 0.56),
               fill=fill)]


def token(p, colour, cx, cy, s):
    """The colour's shape filled with the colour: a counter, a dot, a wheel's face."""
    light, mid, deep, outer, inner = COLOURS[colour]
    d = shape_path(outer, cx, cy, s)
    out = [
        el("path", d=shape_path(outer, cx + s * 0.04, cy + s * 0.1, s), fill=BLACK,
           fill_opacity=0.3),
        el("path", d=d, fill=p.linear([(0, light), (55, mid), (100, deep)]), stroke=deep,
           stroke_width=max(2, s * 0.08), stroke_linejoin="round"),
    ]
    # A soft gleam on the upper left: light comes from above, as everywhere in the game. It
    # fades out to its rim, so that it is no shape of its own beside the token's mark, and
    # it lies under the inner shape.
    gleam = el("ellipse", cx=cx - s * 0.32, cy=cy - s * 0.42, rx=s * 0.34, ry=s * 0.2,
               fill=p.radial([(0, WHITE, 0.4), (100, WHITE, 0)]), transform="rotate(-30 %s %s)" % (
                   num(cx - s * 0.32), num(cy - s * 0.42)))
    out.append(gleam)
    if inner:
        # The other primary sits inside, cream with a dark rim so it reads on any colour, and
        # as large as its outer shape leaves room for: it is what tells a mixed colour from
        # its primaries without the colour (a bead of 84 units still shows it at 14 px on a
        # phone).
        ic = cy + (s * 0.12 if outer == "circle" else s * 0.06)
        out.append(el("path", d=shape_path(inner, cx, ic, s * 0.58), fill=CREAM, stroke=deep,
                      stroke_width=max(2, s * 0.07), stroke_linejoin="round"))
    return out


for _name in COLOURS:
    def _draw(p, name=_name):
        p.add(token(p, name, 60, 58, 46))
    SHEET.add("wh_" + _name, 120, 120, _draw)


# ---------------------------------------------------------------------------------------
# Boards, housings and wheels
# ---------------------------------------------------------------------------------------

BOARD_W, BOARD_H = 860, 480


def board(p, w=BOARD_W, h=BOARD_H):
    """The clue board: the game's slate panel with a recessed field to draw the clue on."""
    p.add(panel_shape(p, w, h))
    p.add(rrect(30, 30, w - 60, h - 70, 40, fill=SLATE_LIP, fill_opacity=0.55))
    p.add(rrect(30, 30, w - 60, h - 70, 40, fill=p.linear([(0, BLACK, 0.35), (8, BLACK, 0.05),
                                                          (100, BLACK, 0)])))


def card(p, x, y, w, h):
    """A pale picture card, for drawings that need light behind them."""
    return [
        rrect(x + 3, y + 8, w, h, 26, fill=BLACK, fill_opacity=0.35),
        rrect(x, y, w, h, 26, fill=p.linear([(0, "#fbf3e4"), (100, "#e6d8c2")])),
        rrect(x + 2, y + 2, w - 4, h - 4, 24, fill="none", stroke=WHITE, stroke_opacity=0.6,
              stroke_width=3),
    ]


def housing(p, w, h):
    """The lock's body the wheels sit in: a dark slot sunk into a brass-rimmed plate."""
    r = 56
    p.add(rrect(4, 12, w - 8, h - 12, r, fill=BLACK, fill_opacity=0.35))
    p.add(rrect(0, 0, w, h - 10, r, fill=p.linear([(0, "#e3b85c"), (50, "#b9832c"),
                                                   (100, "#7a5216")])))
    p.add(rrect(10, 10, w - 20, h - 30, r - 10, fill=p.linear([(0, "#0b0c16"), (40, "#161929"),
                                                              (100, "#262a44")])))
    p.add(rrect(10, 10, w - 20, h - 30, r - 10, fill=p.linear([(0, BLACK, 0.5), (25, BLACK, 0),
                                                              (100, BLACK, 0)])))
    p.add(rrect(2, 2, w - 4, h - 14, r - 2, fill="none", stroke="#ffe7a8", stroke_opacity=0.45,
                stroke_width=3))
    # Four screws hold the plate to the door.
    for sx, sy in ((26, 26), (w - 26, 26), (26, h - 36), (w - 26, h - 36)):
        p.add(el("circle", cx=sx, cy=sy, r=7, fill="#8a5e1c"))
        p.add(el("path", d="M%s %s L%s %s" % (num(sx - 4), num(sy - 4), num(sx + 4), num(sy + 4)),
                 stroke="#5a3c10", stroke_width=2.5))


HOUSINGS = {
    # name: (width, height)
    "wh_housing1": (300, 380),
    "wh_housing2": (480, 300),
    "wh_housing3": (680, 300),
    "wh_housing3m": (680, 420),
    "wh_housing4": (860, 300),
    "wh_housing4m": (860, 420),
    "wh_housing5": (940, 270),
    "wh_housing9": (940, 500),
}
for _name, (_w, _h) in HOUSINGS.items():
    def _draw(p, w=_w, h=_h):
        housing(p, w, h)
    SHEET.add(_name, _w, _h, _draw)


def drum(p, w, h):
    """A wheel of the lock: a barrel that rolls upward, its symbol in the lit window."""
    r = 30
    p.add(rrect(3, 8, w - 6, h - 8, r, fill=BLACK, fill_opacity=0.4))
    # The barrel's curve: dark where it turns away at the top and bottom, lit in the middle.
    p.add(rrect(0, 0, w, h - 6, r, fill=p.linear([
        (0, "#15172a"), (18, "#3a4068"), (50, "#4d5585"), (82, "#3a4068"), (100, "#15172a")])))
    # Ridges on the barrel above and below the window: where a thumb would turn it.
    for i in range(3):
        y1 = 10 + i * 9
        y2 = h - 16 - i * 9
        for y in (y1, y2):
            p.add(el("rect", x=14, y=y, width=w - 28, height=3, rx=1.5, fill=BLACK,
                     fill_opacity=0.28))
    wx, wy, ww, wh = 12, 40, w - 24, h - 86
    p.add(rrect(wx, wy, ww, wh, 18, fill=p.linear([(0, "#101222"), (20, "#23273f"),
                                                   (80, "#2b3050"), (100, "#101222")])))
    p.add(rrect(wx, wy, ww, wh, 18, fill="none", stroke=SLATE_EDGE, stroke_width=3))
    # The turning direction: a small orange chevron under the window, pointing up.
    cx = w / 2
    cy = h - 28
    p.add(stroked("M%s %s L%s %s L%s %s" % (num(cx - 14), num(cy + 5), num(cx), num(cy - 7),
                                            num(cx + 14), num(cy + 5)), ORANGE, w=6))
    p.add(rrect(1.5, 1.5, w - 3, h - 9, r - 1.5, fill="none", stroke=WHITE, stroke_opacity=0.18,
                stroke_width=3))


DRUMS = {"wh_drum": (170, 230), "wh_drum_s": (150, 200), "wh_drum_l": (220, 300)}
for _name, (_w, _h) in DRUMS.items():
    def _draw(p, w=_w, h=_h):
        drum(p, w, h)
    SHEET.add(_name, _w, _h, _draw)


@SHEET.picture("wh_tile", 220, 220)
def wh_tile(p):
    """The colour wheel: a round-cornered dial the colour token sits in."""
    p.add(rrect(4, 10, 212, 210, 50, fill=BLACK, fill_opacity=0.4))
    p.add(rrect(0, 0, 220, 212, 50, fill=p.linear([(0, "#4d5585"), (60, "#343a5c"),
                                                   (100, "#1c1f33")])))
    p.add(el("circle", cx=110, cy=104, r=86, fill=p.linear([(0, "#0e1020"), (100, "#2b3050")])))
    p.add(el("circle", cx=110, cy=104, r=86, fill="none", stroke=SLATE_EDGE, stroke_width=3))
    # Notches round the rim, like a dial's grip.
    for i in range(12):
        a = math.radians(i * 30)
        x1, y1 = 110 + 93 * math.cos(a), 104 + 93 * math.sin(a)
        x2, y2 = 110 + 100 * math.cos(a), 104 + 100 * math.sin(a)
        p.add(el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=CREAM, stroke_opacity=0.25,
                 stroke_width=4, stroke_linecap="round"))
    p.add(rrect(1.5, 1.5, 217, 209, 48, fill="none", stroke=WHITE, stroke_opacity=0.2,
                stroke_width=3))


# ---------------------------------------------------------------------------------------
# The padlock of levels 1 and 31: a brass body hung on a steel shackle, no button's round or
# gloss, so that it reads as what the control below opens and not as a control. On level 31,
# opened by a code wheel, its face holds a little wheel window; on level 1, opened by the
# swipe bar, a keyhole.
# ---------------------------------------------------------------------------------------

LOCK_W, LOCK_H = 240, 300


def lock_shackle(p, lift, open_):
    """The steel U over the body: a dark rim, the bright bar and a line of light on it."""
    cx, r, top = LOCK_W / 2, 62, 96 - lift
    left_end = (120 - lift) if open_ else 150
    d = "M%s %s V%s A%s %s 0 0 1 %s %s V%s" % tuple(num(v) for v in (
        cx - r, left_end, top, r, r, cx + r, top, 150))
    return [stroked(d, "#3b3e4c", w=40), stroked(d, "#9ea3b6", w=28),
            stroked(d, "#e4e7f0", w=7, transform="translate(-6 -3)", stroke_opacity=0.8)]


def big_padlock(p, open_, window=True):
    lift = 34 if open_ else 0
    p.add(rrect(26, 140, 198, 152, 34, fill=BLACK, fill_opacity=0.4))
    p.add(lock_shackle(p, lift, open_))
    x, y, w, h = 20, 128, 200, 156
    p.add(rrect(x, y, w, h, 32, fill="#7a5216"))
    p.add(rrect(x, y, w, h - 8, 32, fill=p.linear([(0, "#ffe08a"), (35, "#e3b85c"),
                                                      (75, "#b9832c"), (100, "#8a5e1c")])))
    p.add(rrect(x + 3, y + 3, w - 6, h - 14, 29, fill="none", stroke="#fff2c4",
                stroke_opacity=0.55, stroke_width=3))
    if window:
        # The wheel window on its face: the little drum of the lock below, its chevron up.
        p.add(rrect(88, 158, 64, 90, 14, fill=p.linear([(0, "#0b0c16"), (50, "#2b3050"),
                                                         (100, "#0b0c16")])))
        p.add(rrect(88, 158, 64, 90, 14, fill="none", stroke="#5a3c10", stroke_width=4))
        p.add(stroked("M108 212 L120 200 L132 212", ORANGE, w=6))
    else:
        # A keyhole on a round brass escutcheon, sunk in the face.
        p.add(el("circle", cx=120, cy=204, r=38, fill="#8a5e1c"))
        p.add(el("circle", cx=120, cy=202, r=35, fill=p.linear([(0, "#f3cf78"), (100, "#a8742a")])))
        p.add(el("path", d="M120 178 A15 15 0 0 1 129 205 L135 234 H105 L111 205 A15 15 0 0 1 120 178 Z",
                 fill=INK))
        p.add(el("circle", cx=115, cy=188, r=4, fill=WHITE, fill_opacity=0.15))
    # Rivets at the four corners of the face.
    for sx, sy in ((44, 152), (196, 152), (44, 256), (196, 256)):
        p.add(el("circle", cx=sx, cy=sy, r=7, fill="#8a5e1c"))
        p.add(el("circle", cx=sx - 1.5, cy=sy - 1.5, r=3, fill="#ffe7a8", fill_opacity=0.7))


SHEET.add("wh_padlock", LOCK_W, LOCK_H, lambda p: big_padlock(p, False))
SHEET.add("wh_padlock_open", LOCK_W, LOCK_H, lambda p: big_padlock(p, True))
SHEET.add("wh_padlock_keyhole", LOCK_W, LOCK_H, lambda p: big_padlock(p, False, window=False))
SHEET.add("wh_padlock_keyhole_open", LOCK_W, LOCK_H, lambda p: big_padlock(p, True, window=False))


# Column centres on a board, matching wheels 200 apart under it.
COLS4 = [130, 330, 530, 730]


# ---------------------------------------------------------------------------------------
# Level 3: polygons whose side counts are the code
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs3_board", BOARD_W, BOARD_H)
def gs3_board(p):
    board(p)
    shapes = [(5, "#2f74d6", -90), (3, "#3fa75c", -90), (8, "#8e4fd1", -67.5), (4, "#f08a05", -45)]
    for cx, (n, colour, rot) in zip(COLS4, shapes):
        cy = 225
        r = 86 if n != 4 else 92
        pts = polygon_points(cx, cy + (14 if n == 3 else 0), r, n, rot)
        shadow = [(x + 4, y + 8) for x, y in pts]
        p.add(el("path", d=poly_path(shadow), fill=BLACK, fill_opacity=0.35))
        p.add(el("path", d=poly_path(pts), fill=colour, stroke=CREAM, stroke_width=7,
                 stroke_linejoin="round"))
        p.add(el("path", d=poly_path(pts), fill=p.linear([(0, WHITE, 0.3), (100, WHITE, 0)])))
        # A bright corner at each vertex makes the sides easy to count.
        for x, y in pts:
            p.add(el("circle", cx=x, cy=y, r=9, fill=CREAM))


# ---------------------------------------------------------------------------------------
# Level 6: a column addition; the digits are texts of the template
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs6_board", BOARD_W, BOARD_H)
def gs6_board(p):
    board(p)
    # Faint column guides under the digits, and the sum's rule below the second row.
    for cx in COLS4:
        p.add(rrect(cx - 70, 50, 140, 330, 26, fill=WHITE, fill_opacity=0.04))
    p.add(rrect(60, 372, 740, 12, 6, fill=CREAM))
    p.add(rrect(60, 384, 740, 4, 2, fill=BLACK, fill_opacity=0.3))


# ---------------------------------------------------------------------------------------
# Level 9: one pip on a die beside the digit 1
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs9_board", BOARD_W, BOARD_H)
def gs9_board(p):
    board(p)
    x, y, s = 150, 95, 240
    p.add(rrect(x + 6, y + 14, s, s, 46, fill=BLACK, fill_opacity=0.4))
    p.add(rrect(x, y, s, s, 46, fill=p.linear([(0, "#ffffff"), (100, "#ddd2c0")])))
    p.add(rrect(x + 3, y + 3, s - 6, s - 6, 43, fill="none", stroke=WHITE, stroke_width=4))
    p.add(el("circle", cx=x + s / 2, cy=y + s / 2, r=36, fill="#e8453c"))
    p.add(el("circle", cx=x + s / 2 - 10, cy=y + s / 2 - 12, r=10, fill=WHITE, fill_opacity=0.5))
    # Where the digit stands: a lit disc on the right.
    p.add(el("circle", cx=600, cy=215, r=140, fill=p.radial([(0, ORANGE, 0.35),
                                                            (100, ORANGE, 0)])))


# ---------------------------------------------------------------------------------------
# Level 12: a string of coloured beads; the beads are token pictures of the template
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs12_board", BOARD_W, 320)
def gs12_board(p):
    board(p, BOARD_W, 320)
    p.add(el("path", d="M40 150 Q430 200 820 150", fill="none", stroke="#c9a46a",
             stroke_width=6))
    # The string starts at a knot on the left, where counting begins.
    p.add(el("circle", cx=40, cy=150, r=14, fill="#c9a46a"))


# ---------------------------------------------------------------------------------------
# Level 13: a water molecule; the atoms' letters are texts of the template
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs13_board", BOARD_W, BOARD_H)
def gs13_board(p):
    board(p)
    ox, oy = 430, 190
    hs = [(ox - 190, oy + 140), (ox + 190, oy + 140)]
    for hx, hy in hs:
        p.add(el("line", x1=ox, y1=oy, x2=hx, y2=hy, stroke="#9aa4d8", stroke_width=26,
                 stroke_linecap="round"))
        p.add(el("line", x1=ox, y1=oy, x2=hx, y2=hy, stroke=WHITE, stroke_opacity=0.25,
                 stroke_width=8, stroke_linecap="round"))

    def atom(cx, cy, r, light, mid, deep):
        return [
            el("circle", cx=cx + 5, cy=cy + 10, r=r, fill=BLACK, fill_opacity=0.35),
            el("circle", cx=cx, cy=cy, r=r, fill=p.radial([(0, light), (60, mid), (100, deep)],
                                                         cx=0.38, cy=0.32, r=0.75)),
            el("ellipse", cx=cx - r * 0.35, cy=cy - r * 0.4, rx=r * 0.3, ry=r * 0.18, fill=WHITE,
               fill_opacity=0.5),
        ]
    p.add(atom(ox, oy, 110, "#ff9c8e", "#e8453c", "#9a241e"))
    for hx, hy in hs:
        p.add(atom(hx, hy, 72, "#ffffff", "#e8e3da", "#aaa396"))


# ---------------------------------------------------------------------------------------
# Level 14: four animals; their legs are the code
# ---------------------------------------------------------------------------------------

def legs_line(x1, y1, x2, y2, c, w=12):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=c, stroke_width=w,
              stroke_linecap="round")


def dog(cx, cy):
    fur, dark = "#c77a3e", "#7a3f1b"
    out = []
    # Four legs, well apart so each one counts.
    for lx in (-58, -30, 28, 56):
        out.append(legs_line(cx + lx, cy + 10, cx + lx, cy + 72, fur, 16))
        out.append(el("ellipse", cx=cx + lx + 4, cy=cy + 74, rx=11, ry=6, fill=dark))
    out.append(el("path", d="M%s %s Q%s %s %s %s" % (num(cx - 68), num(cy - 10), num(cx - 100),
                                                     num(cy - 30), num(cx - 92), num(cy - 62)),
                  fill="none", stroke=fur, stroke_width=12, stroke_linecap="round"))
    out.append(el("ellipse", cx=cx, cy=cy, rx=76, ry=36, fill=fur))
    out.append(el("circle", cx=cx + 68, cy=cy - 40, r=32, fill=fur))
    out.append(el("ellipse", cx=cx + 96, cy=cy - 30, rx=20, ry=14, fill="#e0a36b"))
    out.append(el("circle", cx=cx + 112, cy=cy - 34, r=7, fill=INK))
    out.append(el("ellipse", cx=cx + 56, cy=cy - 52, rx=12, ry=26, fill=dark,
                  transform="rotate(20 %s %s)" % (num(cx + 56), num(cy - 52))))
    out.append(el("circle", cx=cx + 78, cy=cy - 48, r=5, fill=INK))
    return out


def bird(cx, cy):
    body, dark = "#2f74d6", "#1b468f"
    out = []
    for lx in (-14, 14):
        out.append(legs_line(cx + lx, cy + 40, cx + lx, cy + 82, "#d86f00", 7))
        out.append(legs_line(cx + lx, cy + 82, cx + lx + 16, cy + 84, "#d86f00", 6))
    out.append(el("path", d=poly_path([(cx - 50, cy + 4), (cx - 96, cy - 14), (cx - 86, cy + 22)]),
                  fill=dark))
    out.append(el("ellipse", cx=cx, cy=cy + 6, rx=58, ry=46, fill=body))
    out.append(el("circle", cx=cx + 40, cy=cy - 40, r=30, fill=body))
    out.append(el("path", d=poly_path([(cx + 64, cy - 48), (cx + 96, cy - 38), (cx + 64, cy - 30)]),
                  fill="#f5b325"))
    out.append(el("circle", cx=cx + 48, cy=cy - 46, r=6, fill=INK))
    out.append(el("ellipse", cx=cx - 8, cy=cy + 2, rx=34, ry=20, fill=dark,
                  transform="rotate(-15 %s %s)" % (num(cx - 8), num(cy + 2))))
    out.append(el("ellipse", cx=cx + 6, cy=cy + 28, rx=30, ry=14, fill="#9cc8ff"))
    return out


def spider(cx, cy):
    c = "#3a2a4a"
    out = []
    # Eight legs, four a side, each bent at the knee.
    for side in (-1, 1):
        for i, (kx, ky, fx, fy) in enumerate(((40, -46, 58, -84), (52, -16, 86, -34),
                                              (52, 14, 88, 34), (40, 40, 62, 82))):
            knee = (cx + side * kx, cy + ky)
            foot = (cx + side * fx, cy + fy)
            base = (cx + side * 14, cy + (i - 1.5) * 10)
            out.append(el("path", d=poly_path([base, knee, foot], close=False), fill="none",
                          stroke=c, stroke_width=8, stroke_linecap="round",
                          stroke_linejoin="round"))
    out.append(el("ellipse", cx=cx, cy=cy + 14, rx=30, ry=36, fill=c))
    out.append(el("circle", cx=cx, cy=cy - 30, r=20, fill=c))
    for ex in (-7, 7):
        out.append(el("circle", cx=cx + ex, cy=cy - 34, r=5, fill=WHITE))
    return out


def snake(cx, cy):
    c, dark = "#3fa75c", "#23703a"
    d = "M%s %s C%s %s %s %s %s %s S%s %s %s %s" % tuple(num(v) for v in (
        cx - 80, cy + 60, cx - 40, cy - 10, cx - 10, cy + 80, cx + 20, cy + 20,
        cx + 60, cy - 40, cx + 40, cy - 40))
    return [
        el("path", d=d, fill="none", stroke=dark, stroke_width=30, stroke_linecap="round"),
        el("path", d=d, fill="none", stroke=c, stroke_width=22, stroke_linecap="round"),
        el("ellipse", cx=cx + 50, cy=cy - 52, rx=30, ry=22, fill=c, stroke=dark, stroke_width=4),
        el("circle", cx=cx + 58, cy=cy - 58, r=5, fill=INK),
        el("path", d="M%s %s L%s %s M%s %s L%s %s" % tuple(num(v) for v in (
            cx + 78, cy - 50, cx + 96, cy - 52, cx + 96, cy - 52, cx + 104, cy - 60)),
           stroke="#e8453c", stroke_width=4, stroke_linecap="round", fill="none"),
        el("path", d="M%s %s L%s %s" % tuple(num(v) for v in (cx + 96, cy - 52, cx + 104, cy - 44)),
           stroke="#e8453c", stroke_width=4, stroke_linecap="round"),
    ]


@SHEET.picture("gs14_board", BOARD_W, BOARD_H)
def gs14_board(p):
    board(p)
    for cx in COLS4:
        p.add(card(p, cx - 92, 56, 184, 360))
    # (drawing, scale, shift): each animal is drawn about its own middle, then scaled and
    # nudged so that it sits in the middle of its card.
    animals = [(dog, 0.7, -14), (bird, 0.78, 4), (spider, 0.86, 0), (snake, 0.8, -8)]
    for cx, (draw, s, dx) in zip(COLS4, animals):
        p.add(group(draw(0, 0), transform="translate(%s 236) scale(%s)" % (num(cx + dx), num(s))))


# ---------------------------------------------------------------------------------------
# Level 15: a pineapple
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs15_board", 440, 420)
def gs15_board(p):
    # Only as wide as the fruit needs, so that the door shows on either side of it.
    board(p, 440, 420)
    # The fruit's middle, and the base of its crown of leaves; all of it inside the field.
    cx, cy, rx, ry = 220, 268, 80, 104
    crown = cy - ry + 6
    leaf = "#3fa75c"
    for ang, length in ((-40, 96), (-18, 118), (0, 132), (18, 118), (40, 96)):
        p.add(el("path", d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(num(v) for v in (
            cx - 15, crown, cx - 20, crown - length * 0.6, cx, crown - length,
            cx + 20, crown - length * 0.6, cx + 15, crown)), fill=leaf, stroke="#23703a",
            stroke_width=4, transform="rotate(%s %s %s)" % (num(ang), num(cx), num(crown + 8))))
    p.add(el("ellipse", cx=cx + 6, cy=cy + 10, rx=rx, ry=ry, fill=BLACK, fill_opacity=0.3))
    p.add(el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=p.linear([
        (0, "#ffd75e"), (60, "#f5b325"), (100, "#c27d10")], 0, 0, 1, 1)))
    # The skin's diamonds, each with its eye, only where they fall inside the fruit.
    for k in range(-3, 4):
        for j in range(-3, 4):
            x = cx + k * 30
            y = cy + j * 36 + (18 if k % 2 else 0)
            if ((x - cx) / (rx - 10.0)) ** 2 + ((y - cy) / (ry - 12.0)) ** 2 < 1:
                p.add(el("path", d="M%s %s L%s %s L%s %s L%s %s Z" % tuple(num(v) for v in (
                    x, y - 16, x + 14, y, x, y + 16, x - 14, y)), fill="none",
                    stroke="#9c620a", stroke_width=3))
                p.add(el("circle", cx=x, cy=y, r=3.5, fill="#7a4a08"))
    p.add(el("ellipse", cx=cx - 32, cy=cy - 50, rx=20, ry=36, fill=WHITE, fill_opacity=0.25,
             transform="rotate(20 %s %s)" % (num(cx - 32), num(cy - 50))))


# ---------------------------------------------------------------------------------------
# Level 18: a pizza
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs18_board", BOARD_W, 420)
def gs18_board(p):
    board(p, BOARD_W, 420)
    cx, cy, r = 430, 200, 150
    p.add(el("ellipse", cx=cx + 6, cy=cy + 14, rx=r + 14, ry=r + 6, fill=BLACK, fill_opacity=0.35))
    p.add(el("circle", cx=cx, cy=cy, r=r + 12, fill=p.linear([(0, "#e9b36a"), (100, "#b9742e")])))
    p.add(el("circle", cx=cx, cy=cy, r=r - 6, fill="#d9442e"))
    p.add(el("circle", cx=cx, cy=cy, r=r - 16, fill=p.radial([(0, "#ffe08a"), (70, "#ffd45e"),
                                                            (100, "#f2b93a")])))
    for ang, dist in ((20, 90), (95, 70), (160, 100), (230, 80), (300, 95), (0, 0), (130, 30)):
        a = math.radians(ang)
        x, y = cx + dist * math.cos(a), cy + dist * math.sin(a)
        p.add(el("circle", cx=x, cy=y, r=20, fill="#b82a22"))
        p.add(el("circle", cx=x - 5, cy=y - 6, r=6, fill="#e8574a"))
    for ang, dist in ((60, 110), (200, 50), (270, 110), (340, 60)):
        a = math.radians(ang)
        x, y = cx + dist * math.cos(a), cy + dist * math.sin(a)
        p.add(el("ellipse", cx=x, cy=y, rx=16, ry=8, fill="#3fa75c",
                 transform="rotate(%s %s %s)" % (ang, num(x), num(y))))
    # Cut into six slices.
    for i in range(3):
        a = math.radians(i * 60 + 15)
        dx, dy = (r - 10) * math.cos(a), (r - 10) * math.sin(a)
        p.add(el("line", x1=cx - dx, y1=cy - dy, x2=cx + dx, y2=cy + dy, stroke="#b9742e",
                 stroke_width=4, stroke_opacity=0.7))


# ---------------------------------------------------------------------------------------
# Level 22: bottles on two shelves, counted by colour
# ---------------------------------------------------------------------------------------

def bottle(p, colour, cx, base):
    light, mid, deep, _, _ = COLOURS[colour]
    w, h = 70, 170
    top = base - h
    shape = [(cx - 12, top + 14), (cx - 12, top + 50), (cx - w / 2, top + 84), (cx - w / 2, base - 10),
             (cx - w / 2 + 8, base), (cx + w / 2 - 8, base), (cx + w / 2, base - 10),
             (cx + w / 2, top + 84), (cx + 12, top + 50), (cx + 12, top + 14)]
    out = [
        el("path", d=poly_path([(x + 4, y + 4) for x, y in shape]), fill=BLACK, fill_opacity=0.35),
        el("path", d=poly_path(shape), fill=p.linear([(0, light), (45, mid), (100, deep)], 0, 0, 1, 0),
           stroke=deep, stroke_width=4, stroke_linejoin="round"),
        rrect(cx - 15, top, 30, 18, 6, fill="#b07a44"),
        el("rect", x=cx - w / 2 + 8, y=top + 88, width=8, height=h - 104, rx=4, fill=WHITE,
           fill_opacity=0.35),
        rrect(cx - 27, top + 104, 54, 46, 8, fill=CREAM),
    ]
    out += mark(colour, cx, top + 128, 15, INK)
    return out


GS22_SHELVES = [["blue", "yellow", "red", "yellow", "green", "blue"],
                ["yellow", "red", "blue", "yellow", "green", "yellow"]]


@SHEET.picture("gs22_board", BOARD_W, BOARD_H)
def gs22_board(p):
    board(p)
    for row, base in ((0, 230), (1, 420)):
        p.add(rrect(44, base, 772, 18, 6, fill=p.linear([(0, WOOD_LIGHT), (100, WOOD_DARK)])))
        p.add(rrect(44, base + 18, 772, 8, 4, fill=BLACK, fill_opacity=0.3))
        for i, colour in enumerate(GS22_SHELVES[row]):
            p.add(bottle(p, colour, 110 + i * 128, base))


# ---------------------------------------------------------------------------------------
# Level 29: a shirt pegged upside down on a washing line; its number is a text turned over
# ---------------------------------------------------------------------------------------

def shirt_path(cx, top, w, h):
    """A T-shirt seen from the back, the collar at `top`; drawn for a width of 300 and scaled."""
    k = w / 300
    sw = w * 0.5   # half the body's width
    sl = w * 0.76  # half the width across the sleeves
    return poly_path([
        (cx - 40 * k, top), (cx - sw, top + 14 * k), (cx - sl, top + 66 * k),
        (cx - sl + 30 * k, top + 126 * k), (cx - sw, top + 86 * k), (cx - sw, top + h),
        (cx + sw, top + h), (cx + sw, top + 86 * k), (cx + sl - 30 * k, top + 126 * k),
        (cx + sl, top + 66 * k), (cx + sw, top + 14 * k), (cx + 40 * k, top)] + neck(cx, top, k))


def neck(cx, top, k):
    """The scooped neckline, from right to left."""
    return [(cx + 26 * k, top + 24 * k), (cx, top + 32 * k), (cx - 26 * k, top + 24 * k)]


def shirt(p, cx, top, w, h, light, mid, deep, transform=None):
    """A shirt with a dark neck opening, a white collar band and white cuffs: which end is
    the top reads even at a glance."""
    k = w / 300
    sl = w * 0.76
    d = shirt_path(cx, top, w, h)
    t = {"transform": transform} if transform else {}
    trim = dict(fill="none", stroke=WHITE, stroke_width=max(5, 12 * k), stroke_linecap="round",
                stroke_linejoin="round")
    collar = [(cx - 40 * k, top)] + list(reversed(neck(cx, top, k))) + [(cx + 40 * k, top)]
    return [
        el("path", d=d, fill=BLACK, fill_opacity=0.35,
           transform="translate(6 10) " + transform if transform else "translate(6 10)"),
        el("path", d=d, fill=p.linear([(0, light), (60, mid), (100, deep)]), stroke=deep,
           stroke_width=max(3, 5 * k), stroke_linejoin="round", **t),
        group([
            # The inside of the back, seen through the neck.
            el("path", d=poly_path(collar), fill="#3a0d0a", fill_opacity=0.85),
            el("path", d=poly_path(collar, close=False), **trim),
            el("path", d=poly_path([(cx - sl + 6 * k, top + 76 * k), (cx - sl + 30 * k, top + 120 * k)],
                                   close=False), **trim),
            el("path", d=poly_path([(cx + sl - 6 * k, top + 76 * k), (cx + sl - 30 * k, top + 120 * k)],
                                   close=False), **trim),
            # The shoulder seams set the sleeves apart from the body.
            el("path", d="M%s %s L%s %s M%s %s L%s %s" % tuple(num(v) for v in (
                cx - w * 0.5 + 4 * k, top + 16 * k, cx - w * 0.5 + 4 * k, top + 84 * k,
                cx + w * 0.5 - 4 * k, top + 16 * k, cx + w * 0.5 - 4 * k, top + 84 * k)),
               fill="none", stroke=deep, stroke_width=max(3, 6 * k), stroke_linecap="round"),
            # The maker's label inside the neck.
            rrect(cx - 14 * k, top + 4 * k, 28 * k, 16 * k, 3 * k, fill=WHITE, fill_opacity=0.9),
        ], **t),
    ]


def peg(x, y):
    return [rrect(x - 9, y - 26, 18, 56, 6, fill="#d9a86a", stroke="#8a5e2c", stroke_width=3),
            el("line", x1=x, y1=y - 20, x2=x, y2=y + 24, stroke="#8a5e2c", stroke_width=2)]


@SHEET.picture("gs29_board", BOARD_W, BOARD_H)
def gs29_board(p):
    board(p)
    line_y = 86
    p.add(el("path", d="M40 %d Q430 %d 820 %d" % (line_y - 10, line_y + 20, line_y - 10),
             fill="none", stroke="#d8d2c4", stroke_width=5))
    # The shirt hangs by its hem, so it is upside down: neck and sleeves at the bottom.
    cx, top, w, h = 430, 100, 300, 330
    flip = "rotate(180 %s %s)" % (num(cx), num(top + h / 2))
    p.add(shirt(p, cx, top, w, h, "#ff7a6e", "#e8453c", "#b02a24", flip))
    for x in (cx - 120, cx + 120):
        p.add(peg(x, top + 4))
    # A pair of socks beside it hangs the right way up, toes pointing down.
    for sx in (120, 190):
        p.add(el("path", d="M%s 92 V220 Q%s 250 %s 250 H%s Q%s 250 %s 222 V92 Z" % tuple(
            num(v) for v in (sx - 22, sx - 22, sx + 4, sx + 28, sx + 46, sx + 46 - 24)),
            fill="#2f74d6", stroke="#1b468f", stroke_width=4, stroke_linejoin="round"))
        p.add(el("rect", x=sx - 22, y=92, width=46, height=22, fill=WHITE, fill_opacity=0.8))
        p.add(peg(sx, 96))
    # And a plain shirt on a hanger, the right way up, neck at the top.
    hx, hook_y = 748, 81
    p.add(stroked("M%s %s Q%s %s %s %s Q%s %s %s %s" % tuple(num(v) for v in (
        hx, 118, hx, hook_y - 14, hx - 10, hook_y - 10, hx - 18, hook_y - 6, hx - 14, hook_y + 2)),
        "#9aa0b4", w=5))
    p.add(shirt(p, hx, 132, 96, 150, "#7fdc92", "#3fa75c", "#23703a"))
    p.add(stroked("M%s 142 L%s 118 L%s 142" % (hx - 40, hx, hx + 40), "#9aa0b4", w=6))


# ---------------------------------------------------------------------------------------
# Level 30: a crowd, counted by the colour each one wears
# ---------------------------------------------------------------------------------------

SKIN = ["#f1c7a0", "#d9a06b", "#a8714a", "#7a4b2e", "#e8b88e", "#c48a5a"]
HAIR = ["#3a2418", "#1c1410", "#6b4226", "#d9b36a", "#2a1a12", "#8a5a2a"]

GS30_BACK = ["green", "red", "blue", "green", "purple", "red"]
GS30_FRONT = ["yellow", "green", "blue", "red", "green"]


# The shirts' marks are pictures of the template (Board/Badge{i}), so that the clue-size test
# measures them: one a colour, drawn with its half-size BADGE_S in a BADGE_BOX square, and
# placed on the chest of each person at BADGE_S_PER_SIZE x the person's size.
BADGE_BOX, BADGE_S, BADGE_S_PER_SIZE, BADGE_DROP = 80, 34, 39, 86


def person(p, colour, cx, cy, s, k):
    """A head and shoulders; the shirt is plain, its colour's shape a picture of the template
    on the chest (badge_at)."""
    light, mid, deep, _, _ = COLOURS[colour]
    skin, hair = SKIN[k % len(SKIN)], HAIR[(k * 5 + 1) % len(HAIR)]
    sh = 1.0 * s
    body = "M%s %s Q%s %s %s %s H%s Q%s %s %s %s V%s H%s Z" % tuple(num(v) for v in (
        cx - 62 * sh, cy + 130 * sh, cx - 62 * sh, cy + 40 * sh, cx - 20 * sh, cy + 38 * sh,
        cx + 20 * sh, cx + 62 * sh, cy + 40 * sh, cx + 62 * sh, cy + 130 * sh, cy + 140 * sh,
        cx - 62 * sh))
    out = [
        el("path", d=body, fill=p.linear([(0, light), (50, mid), (100, deep)]), stroke=deep,
           stroke_width=4, stroke_linejoin="round"),
        el("circle", cx=cx, cy=cy, r=34 * s, fill=skin),
        el("path", d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(num(v) for v in (
            cx - 35 * s, cy - 4 * s, cx - 32 * s, cy - 40 * s, cx, cy - 38 * s,
            cx + 32 * s, cy - 40 * s, cx + 35 * s, cy - 4 * s)), fill=hair),
        el("circle", cx=cx - 12 * s, cy=cy + 4 * s, r=4 * s, fill=INK),
        el("circle", cx=cx + 12 * s, cy=cy + 4 * s, r=4 * s, fill=INK),
        el("path", d="M%s %s Q%s %s %s %s" % tuple(num(v) for v in (
            cx - 10 * s, cy + 16 * s, cx, cy + 24 * s, cx + 10 * s, cy + 16 * s)), fill="none",
           stroke=INK, stroke_width=3 * s, stroke_linecap="round"),
    ]
    return out


def badge_at(cx, cy, s):
    """Where a person's badge stands in the template's Board (y up, from its centre), and its
    size."""
    size = BADGE_BOX * BADGE_S_PER_SIZE * s / BADGE_S
    return [round(cx - BOARD_W / 2), round(BOARD_H / 2 - (cy + BADGE_DROP * s))], round(size)


GS30_PEOPLE = ([(colour, 105 + i * 130, 92, 0.82, i) for i, colour in enumerate(GS30_BACK)] +
               [(colour, 170 + i * 130, 270, 0.92, i + 6) for i, colour in enumerate(GS30_FRONT)])


for _colour in sorted(set(GS30_BACK + GS30_FRONT)):
    SHEET.add("gs30_mark_" + _colour, BADGE_BOX, BADGE_BOX,
              lambda p, c=_colour: p.add(mark(c, BADGE_BOX / 2, BADGE_BOX / 2, BADGE_S, CREAM)))


def _check_level30():
    """The template's badges must stand on the chests the board draws, each in its
    person's colour; the template is hand-written, so the art holds it to the board."""
    path = os.path.join(ROOT, "assets", "p", "GS30.json")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    board_node = next(c for c in doc["children"] if c["name"] == "Board")
    badges = {c["name"]: c for c in board_node.get("children", [])}
    for i, (colour, cx, cy, s, _) in enumerate(GS30_PEOPLE):
        node = badges.get("Badge%d" % i)
        pos, size = badge_at(cx, cy, s)
        want = (pos, [size, size], "i/gs30_mark_" + colour)
        got = node and (node["pos"], node["size"], node["components"][0]["picture"])
        if got != want:
            raise ValueError("GS30.json: Board/Badge%d should be at %s, %s, showing %s" % ((i,) + want))


@SHEET.picture("gs30_board", BOARD_W, BOARD_H)
def gs30_board(p):
    board(p)
    # The back row stands higher and between the front row, so every chest shows.
    for colour, cx, cy, s, k in GS30_PEOPLE:
        p.add(person(p, colour, cx, cy, s, k))


# ---------------------------------------------------------------------------------------
# Level 54: three pairs of colours, one over each colour wheel; the tokens are pictures of
# the template
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs54_board", BOARD_W, 320)
def gs54_board(p):
    board(p, BOARD_W, 320)
    for cx in (150, 430, 710):
        p.add(rrect(cx - 124, 56, 248, 190, 34, fill=WHITE, fill_opacity=0.05))
        p.add(rrect(cx - 124, 56, 248, 190, 34, fill="none", stroke=SLATE_EDGE,
                    stroke_opacity=0.6, stroke_width=3))
        # The mix comes out below, on the wheel under the pair.
        p.add(stroked("M%s 258 L%s 276 L%s 258" % (cx - 22, cx, cx + 22), ORANGE, w=8))


# ---------------------------------------------------------------------------------------
# Level 48: a display of four digits, and buttons that say which digits they turn
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs48_board", BOARD_W, 380)
def gs48_board(p):
    board(p, BOARD_W, 380)
    for cx in COLS4:
        p.add(rrect(cx - 78, 42, 156, 190, 24, fill="#0b1a14"))
        p.add(rrect(cx - 78, 42, 156, 190, 24, fill=p.linear([(0, BLACK, 0.5), (20, BLACK, 0),
                                                             (100, WHITE, 0.05)])))
        p.add(rrect(cx - 78, 42, 156, 190, 24, fill="none", stroke=SLATE_EDGE, stroke_width=3))
    # Under the digits, the code to reach on a brass plate (its digits are texts of the
    # template), led by the goal's flag.
    p.add(goal_plate(p, 40, 244, 780, 92))
    p.add(goal_flag(74, 290, 64))


def coupling_icon(steps):
    """One dot a digit, left to right as on the display: a big full dot for each digit the
    button turns, a dark hollow one for the others, and a bar joining the full ones."""
    def draw(c):
        xs = [17, 45.7, 74.3, 103]
        out = []
        lit = [x for x, s in zip(xs, steps) if s]
        out.append(rrect(lit[0] - 14, 84, lit[-1] - lit[0] + 28, 14, 7, fill=c))
        for x, s in zip(xs, steps):
            if s:
                out.append(el("circle", cx=x, cy=54, r=12, fill=c))
                # A chevron as wide as a phone needs, short of its neighbour's.
                out.append(stroked("M%s 32 L%s 16 L%s 32" % (num(x - 10), num(x), num(x + 10)), c, w=6))
            else:
                out.append(el("circle", cx=x, cy=54, r=9.5, fill=BLACK, fill_opacity=0.4,
                              stroke=c, stroke_width=4.5))
        return out
    return draw


# Which wheels each button turns is the lock's own table, read from its header.
GS48_COUPLED = code_table("src/game/puzzles/tap/wheels.h", "COUPLED")
for _i, _steps in enumerate(GS48_COUPLED):
    SHEET.add("gs48_b%d" % _i, 120, 120, lambda p, steps=_steps: glyph(p, coupling_icon(steps), 0.25))


def pictures():
    _check_level30()
    return SHEET.render()
