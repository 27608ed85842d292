"""Level 38's pieces: a ball and three nested cups on a 3 x 3 tray.

Each cup is a square "C" drawn open to the right; the template turns it to its open side.
The cups tell apart by size first (cup 3 the largest holds cup 2, which holds cup 1, which
holds the ball) and by colour second; the open side is a gap in the wall, plain to see.
"""

from .svg import (BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, GOLD_LIGHT, GOLD_PALE, GREEN,
                  GREEN_DARK, GREEN_LIGHT, ORANGE, ORANGE_LIGHT, ORANGE_LIP, SLATE_DARK,
                  SLATE_EDGE, SLATE_LIGHT, WHITE, Sheet, el, goal_flag, goal_plate, group, num,
                  panel_shape, rrect)

SHEET = Sheet("i")

# name: (size, wall, light, mid, lip)
CUPS = {
    "gs38_cup1": (116, 16, GREEN_LIGHT, GREEN, GREEN_DARK),
    "gs38_cup2": (152, 16, ORANGE_LIGHT, ORANGE, ORANGE_LIP),
    "gs38_cup3": (190, 16, BLUE_LIGHT, BLUE, BLUE_LIP),
}


def c_path(s, t):
    """The centre line of a square C of outer size s and wall t, open to the right."""
    h = t / 2
    r = s * 0.2
    x0, y0, x1, y1 = h, h, s - h, s - h
    return ("M%s %s H%s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 0 %s %s H%s" % tuple(num(v) for v in (
        x1, y0, x0 + r, r, r, x0, y0 + r, y1 - r, r, r, x0 + r, y1, x1)))


def cup_shape(p, s, t, light, mid, lip):
    d = c_path(s, t)
    return [
        group([el("path", d=d, fill="none", stroke=BLACK, stroke_width=t,
                  stroke_linecap="round", stroke_linejoin="round")],
              opacity=0.3, transform="translate(2 5)"),
        el("path", d=d, fill="none", stroke=lip, stroke_width=t,
           stroke_linecap="round", stroke_linejoin="round"),
        el("path", d=d, fill="none", stroke=p.linear([(0, light), (100, mid)]),
           stroke_width=t * 0.62, stroke_linecap="round", stroke_linejoin="round"),
    ]


for _name, (_s, _t, _light, _mid, _lip) in CUPS.items():
    SHEET.add(_name, _s, _s, lambda p, c=(_s, _t, _light, _mid, _lip): p.add(cup_shape(p, *c)))


def ball_shape(p):
    return [
        el("circle", cx=37, cy=40, r=32, fill=BLACK, fill_opacity=0.3),
        el("circle", cx=36, cy=36, r=32, fill=p.radial(
            [(0, WHITE), (40, GOLD_PALE), (100, GOLD_LIGHT)], cx=0.38, cy=0.34, r=0.7),
            stroke=ORANGE, stroke_width=4),
        el("ellipse", cx=26, cy=24, rx=10, ry=6, fill=WHITE, fill_opacity=0.7,
           transform="rotate(-35 26 24)"),
    ]


@SHEET.picture("gs38_ball", 72, 72)
def gs38_ball(p):
    p.add(ball_shape(p))


# How each cup stands on the board, in SVG degrees (clockwise): the template turns cup 3 open
# upward, cup 2 open to the right, cup 1 open to the left.
GOAL_TURNS = {"gs38_cup3": -90, "gs38_cup2": 0, "gs38_cup1": 180}


@SHEET.picture("gs38_goal", 330, 180)
def gs38_goal(p):
    """The end to reach, on the goal plate: one cell of the tray holding the three cups
    nested as they stand, the ball in the middle."""
    p.add(goal_plate(p, 0, 0, 330, 174))
    p.add(goal_flag(60, 87, 88))
    cx, cy, k = 226, 87, 0.72
    p.add(rrect(cx - 76, cy - 76, 152, 152, 26, fill=SLATE_DARK, stroke=SLATE_LIGHT,
                stroke_width=3))
    for name in ("gs38_cup3", "gs38_cup2", "gs38_cup1"):
        s, t, light, mid, lip = CUPS[name]
        p.add(group(cup_shape(p, s, t, light, mid, lip), transform="translate(%s %s) scale(%s) rotate(%s %s %s)" % (
            num(cx - s * k / 2), num(cy - s * k / 2), num(k), GOAL_TURNS[name], num(s / 2), num(s / 2))))
    p.add(group(ball_shape(p), transform="translate(%s %s) scale(%s)" % (
        num(cx - 36 * k), num(cy - 36 * k), num(k))))


@SHEET.picture("gs38_board", 680, 680)
def gs38_board(p):
    p.add(panel_shape(p, 680, 680))
    for i in range(9):
        x, y = 40 + (i % 3) * 200, 40 + (i // 3) * 200
        p.add(rrect(x + 6, y + 6, 188, 188, 30, fill=SLATE_DARK, stroke=SLATE_LIGHT,
                    stroke_width=3))
        p.add(el("circle", cx=x + 100, cy=y + 100, r=6, fill=SLATE_EDGE, fill_opacity=0.5))


def pictures():
    return SHEET.render()
