"""The pictures of the light-switch levels (2, 4, 5, 7, 11, 16, 19), in assets/i/.

A light must read as on or off without its colour: a lit lamp throws eight rays and a halo
and its glass is solid and bright; a dark lamp has no rays and an empty ring in its glass.
The segments of the number display do the same with a solid glowing bar against a dashed
outline.
"""

import math

from .svg import (
    BLACK, CREAM, GOLD_LIGHT, GOLD_PALE, GREY, GREY_LIGHT, GREEN, GREEN_DARK, GREEN_LIGHT,
    ORANGE, ORANGE_DEEP, ORANGE_LIGHT, SLATE_DARK, SLATE_EDGE, WHITE, Sheet, el, num,
    panel_shape, poly_path, rrect)

LENS_DARK = "#3d4060"
LENS_DEEP = "#25273a"
RIM = "#2a2438"
PIP = "#2a2236"
DIE_FACE = "#f7f1e6"
DIE_EDGE = "#c9bda8"

SHEET = Sheet("i")


# ---------------------------------------------------------------------------------------
# The lamp, at any size: the 200-unit lamp the player presses, and the small ones that
# hints and pattern cards draw.
# ---------------------------------------------------------------------------------------


def lamp(p, cx, cy, s, on):
    """A lamp centred at (cx, cy); s = 1 is the 200 x 200 control."""
    out = []
    if on:
        out.append(el("circle", cx=cx, cy=cy, r=97 * s, fill=p.radial([
            (0, GOLD_LIGHT, 0.55), (60, GOLD_LIGHT, 0.22), (100, GOLD_LIGHT, 0)])))
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            ray = dict(x1=cx + 77 * s * math.cos(a), y1=cy + 77 * s * math.sin(a),
                       x2=cx + 93 * s * math.cos(a), y2=cy + 93 * s * math.sin(a),
                       stroke_linecap="round")
            # An orange edge keeps the rays visible on a pale card as on the dark boards.
            out.append(el("line", stroke=ORANGE, stroke_opacity=0.8, stroke_width=15 * s, **ray))
            out.append(el("line", stroke=GOLD_PALE, stroke_width=9 * s, **ray))
    out.append(el("circle", cx=cx + 2 * s, cy=cy + 6 * s, r=70 * s, fill=BLACK, fill_opacity=0.3))
    out.append(el("circle", cx=cx, cy=cy, r=70 * s, fill=RIM,
                  stroke=GOLD_LIGHT if on else GREY, stroke_width=5 * s))
    if on:
        out.append(el("circle", cx=cx, cy=cy, r=60 * s, fill=p.radial([
            (0, "#fffdf2"), (45, GOLD_PALE), (80, GOLD_LIGHT), (100, ORANGE)])))
    else:
        out.append(el("circle", cx=cx, cy=cy, r=60 * s, fill=p.radial([
            (0, LENS_DARK), (100, LENS_DEEP)], cx=0.4, cy=0.35, r=0.7)))
        out.append(el("circle", cx=cx, cy=cy, r=32 * s, fill="none", stroke=GREY_LIGHT,
                      stroke_width=6 * s))
    out.append(el("ellipse", cx=cx - 20 * s, cy=cy - 26 * s, rx=22 * s, ry=12 * s, fill=WHITE,
                  fill_opacity=0.55 if on else 0.18, transform="rotate(-35 %s %s)" % (
                      num(cx - 20 * s), num(cy - 26 * s))))
    return out


@SHEET.picture("gs2_on", 200, 200)
def gs2_on(p):
    p.add(lamp(p, 100, 100, 1, True))


@SHEET.picture("gs2_off", 200, 200)
def gs2_off(p):
    p.add(lamp(p, 100, 100, 1, False))


# ---------------------------------------------------------------------------------------
# Boards the lights sit on, so that they read against the wooden door.
# ---------------------------------------------------------------------------------------


def board(p, w, h, edge=SLATE_EDGE, dashed=False):
    out = panel_shape(p, w, h)
    if edge != SLATE_EDGE or dashed:
        out.append(rrect(4, 4, w - 8, h - 14, 60, fill="none", stroke=edge, stroke_width=6,
                         stroke_dasharray="26 14" if dashed else None))
    return out


SHEET.panel("gs2_board", 760, 760)


@SHEET.picture("gs2_card", 320, 320)
def gs2_card(p):
    """The suggestion: a small card with the pattern, framed in the game's orange."""
    p.add(board(p, 320, 320, edge=ORANGE))


@SHEET.picture("gs7_plaque", 620, 160)
def gs7_plaque(p):
    p.add(board(p, 620, 160, edge=ORANGE))


# Just round the bars' controls, so that the door shows on either side.
SHEET.panel("gs7_board", 560, 980)


SHEET.panel("gs16_board", 1000, 720)


# The card and the mirror share a frame of 420 x 860. The card has a turned-down corner at its
# lower left and tape at its top; the mirror, a framed glass, holds the card's reflection
# (its outline, its tape and its corner, flipped to the lower right), faint behind the
# lights, so that the lights read as the card seen in the glass.
CARD_R = 24


def card_outline(flip=False):
    """The card's edge and the fold of its corner, as paths (mirrored about the frame's
    middle when flip)."""
    fx = (lambda x: 420 - x) if flip else (lambda x: x)
    r = CARD_R
    pts = "M%s 10 H%s A%d %d 0 0 %d %s 34 V816 A%d %d 0 0 %d %s 840 H%s L%s 776 V34 A%d %d 0 0 %d %s 10Z"
    sweep = 0 if flip else 1
    edge = pts % (num(fx(32)), num(fx(380)), r, r, sweep, num(fx(404)), r, r, sweep, num(fx(380)),
                  num(fx(72)), num(fx(8)), r, r, sweep, num(fx(32)))
    fold = poly_path([(fx(8), 776), (fx(72), 840), (fx(72), 776)])
    dashes = poly_path([(fx(30), 32), (fx(382), 32), (fx(382), 818), (fx(94), 818), (fx(30), 754)])
    return edge, fold, dashes


def card_tape(flip=False):
    out = []
    for x, a in ((70, -28), (350, 28)):
        if flip:
            x, a = 420 - x, -a
        out.append((x, a))
    return out


@SHEET.picture("gs19_card", 420, 860)
def gs19_card(p):
    """The side to reflect: a paper card taped to the door, so that it reads as a picture of
    lights rather than lights to press."""
    edge, fold, dashes = card_outline()
    p.add(el("path", d=edge, fill=BLACK, fill_opacity=0.35, transform="translate(6 12)"))
    p.add(el("path", d=edge, fill=p.linear([(0, "#f7f0e1"), (100, "#e2d6bd")]),
             stroke=DIE_EDGE, stroke_width=4))
    p.add(el("path", d=dashes, fill="none", stroke="#b9a98a", stroke_width=3,
             stroke_dasharray="12 9"))
    p.add(el("path", d=fold, fill=BLACK, fill_opacity=0.25, transform="translate(4 5)"))
    p.add(el("path", d=fold, fill="#d6c8ab", stroke=DIE_EDGE, stroke_width=3,
             stroke_linejoin="round"))
    for x, a in card_tape():
        p.add(el("rect", x=x - 50, y=-4, width=100, height=36, fill="#f5efe6", fill_opacity=0.75,
                 stroke="#c9bda8", stroke_width=2, transform="rotate(%d %d 14)" % (a, x)))


@SHEET.picture("gs19_glass", 420, 860)
def gs19_glass(p):
    """The mirror the lights sit in: a silver frame round dark glass, streaks of shine across
    it, and the card's reflection in it."""
    p.add(rrect(10, 16, 404, 840, 30, fill=BLACK, fill_opacity=0.35))
    p.add(rrect(4, 4, 412, 840, 30, fill=p.linear([
        (0, "#f4f7fd"), (35, "#b7bfd2"), (70, "#e3e8f3"), (100, "#7d859c")], 0, 0, 1, 1)))
    p.add(rrect(4, 4, 412, 840, 30, fill="none", stroke="#5b6178", stroke_width=3))
    p.add(rrect(26, 26, 368, 796, 16, fill=p.linear([(0, "#3a4668"), (50, "#2a3352"),
                                                     (100, "#1c2238")], 0, 0, 1, 1),
                stroke="#5b6178", stroke_width=4))
    # The reflection: the card's edge, fold and tape, flipped, faint in the glass.
    edge, fold, dashes = card_outline(flip=True)
    p.add(el("path", d=edge, fill=CREAM, fill_opacity=0.1, stroke=CREAM, stroke_opacity=0.45,
             stroke_width=4, transform="translate(210 430) scale(0.86) translate(-210 -430)"))
    p.add(el("path", d=fold, fill=CREAM, fill_opacity=0.4,
             transform="translate(210 430) scale(0.86) translate(-210 -430)"))
    for x, a in card_tape(flip=True):
        p.add(el("rect", x=x - 44, y=58, width=88, height=30, fill=CREAM, fill_opacity=0.22,
                 transform="rotate(%d %d 73)" % (a, x)))
    # Shine: bands of light across the glass's upper left and lower right corners.
    for c1, c2 in ((150, 210), (250, 270), (310, 345)):
        p.add(el("path", d=poly_path([(c1 - 26, 26), (c2 - 26, 26), (26, c2 - 26), (26, c1 - 26)]),
                 fill=WHITE, fill_opacity=0.1))
    for c1, c2 in ((1000, 1050), (1080, 1096)):
        p.add(el("path", d=poly_path([(394, c1 - 394), (394, c2 - 394), (c2 - 822, 822),
                                      (c1 - 822, 822)]), fill=WHITE, fill_opacity=0.08))


# ---------------------------------------------------------------------------------------
# Level 4: a traffic light and a sign.
# ---------------------------------------------------------------------------------------

SIGNAL_RIMS = [("#e0443a", "#8e231c"), ("#f2a01c", "#9a5d06"), (GREEN_LIGHT, GREEN_DARK)]


@SHEET.picture("gs4_signal", 340, 880)
def gs4_signal(p):
    p.add(rrect(34, 20, 290, 860, 70, fill=BLACK, fill_opacity=0.35))
    p.add(rrect(24, 6, 292, 860, 70, fill=p.linear([(0, "#454a66"), (100, "#1d1f2e")], 0, 0, 1, 0),
                stroke=SLATE_EDGE, stroke_width=6))
    for i, (light, deep) in enumerate(SIGNAL_RIMS):
        cy = 160 + 270 * i
        # The visor over each lamp, and the lamp's coloured rim (red, amber, green from
        # the top: the order every driver knows, so position alone tells them apart).
        p.add(el("path", d="M%s %s A118 118 0 0 1 %s %s L%s %s A100 100 0 0 0 %s %sZ" % tuple(
            num(v) for v in (52, cy - 8, 288, cy - 8, 270, cy - 8, 70, cy - 8)),
            fill="#14151f", stroke=SLATE_EDGE, stroke_width=3))
        p.add(el("circle", cx=170, cy=cy, r=104, fill="#101119"))
        p.add(el("circle", cx=170, cy=cy, r=100, fill="none", stroke=p.linear([
            (0, light), (100, deep)]), stroke_width=12))
    for y in (24, 842):
        p.add(el("circle", cx=170, cy=y + 6, r=8, fill=GREY_LIGHT))


@SHEET.picture("gs4_sign", 300, 440)
def gs4_sign(p):
    p.add(rrect(138, 180, 28, 260, 10, fill=p.linear([(0, "#9aa0b4"), (100, "#5a5f73")], 0, 0, 1, 0)))
    p.add(rrect(8, 14, 288, 196, 36, fill=BLACK, fill_opacity=0.3))
    p.add(rrect(4, 4, 288, 196, 36, fill=p.linear([(0, GREEN_LIGHT), (55, GREEN), (100, GREEN_DARK)]),
                stroke=CREAM, stroke_width=8))


# ---------------------------------------------------------------------------------------
# Level 5: dice.
# ---------------------------------------------------------------------------------------

PIPS = {1: [(1, 1)], 2: [(0, 0), (2, 2)], 3: [(0, 0), (1, 1), (2, 2)],
        4: [(0, 0), (2, 0), (0, 2), (2, 2)], 5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)]}


def die(p, x, y, s, pips):
    out = [rrect(x + 4, y + 8, s, s, s * 0.18, fill=BLACK, fill_opacity=0.3),
           rrect(x, y, s, s, s * 0.18, fill=p.linear([(0, WHITE), (100, DIE_FACE)]),
                 stroke=DIE_EDGE, stroke_width=max(3, s * 0.03))]
    # Pips as large as the face leaves room for: the row of dice is drawn small beside the
    # door, and a pip is the clue (at 0.7 of its size a pip still spans 15 px on a phone).
    step = s * 0.28
    for c, r in PIPS.get(pips, []):
        out.append(el("circle", cx=x + s / 2 + (c - 1) * step, cy=y + s / 2 + (r - 1) * step,
                      r=s * 0.16, fill=PIP))
    return out


for _n in range(1, 5):
    SHEET.add("gs5_die%d" % _n, 150, 150, lambda p, n=_n: p.add(die(p, 4, 4, 138, n)))


@SHEET.picture("gs5_board", 780, 780)
def gs5_board(p):
    """The fifth die: a big die face whose pips are the lamps. Its border, half outside the
    face, stays inside the picture; the face keeps its centre at 386."""
    p.add(die(p, 16, 16, 740, 0))


# ---------------------------------------------------------------------------------------
# Level 7: a seven-segment digit.
# ---------------------------------------------------------------------------------------

# A bar is 96 thick; its control is 160 thick, so that the digit can be drawn small enough to
# leave the door in sight and a bar still takes a thumb. The bar lies along the middle.
SEG_W, SEG_H = 260, 160
SEG_MID = SEG_H / 2
SEGMENT = [(10, SEG_MID), (58, SEG_MID - 48), (202, SEG_MID - 48), (250, SEG_MID), (202, SEG_MID + 48),
           (58, SEG_MID + 48)]


@SHEET.picture("gs7_seg_on", SEG_W, SEG_H)
def gs7_seg_on(p):
    d = poly_path(SEGMENT)
    p.add(el("path", d=d, fill=GOLD_LIGHT, fill_opacity=0.3, stroke=GOLD_LIGHT, stroke_opacity=0.3,
             stroke_width=16, stroke_linejoin="round"))
    p.add(el("path", d=d, fill=p.linear([(0, GOLD_PALE), (50, GOLD_LIGHT), (100, ORANGE)]),
             stroke=ORANGE_DEEP, stroke_width=4, stroke_linejoin="round"))
    p.add(el("line", x1=66, y1=SEG_MID, x2=194, y2=SEG_MID, stroke=WHITE, stroke_opacity=0.75,
             stroke_width=10, stroke_linecap="round"))


@SHEET.picture("gs7_seg_off", SEG_W, SEG_H)
def gs7_seg_off(p):
    d = poly_path(SEGMENT)
    p.add(el("path", d=d, fill=LENS_DEEP, fill_opacity=0.9))
    p.add(el("path", d=d, fill="none", stroke=GREY_LIGHT, stroke_width=5, stroke_dasharray="14 10",
             stroke_linejoin="round"))


# ---------------------------------------------------------------------------------------
# Level 11: seven places round a ring; six hold lamps, the seventh an empty socket.
# ---------------------------------------------------------------------------------------

RING_R = 380


@SHEET.picture("gs11_ring", 900, 900)
def gs11_ring(p):
    c = 450
    p.add(el("circle", cx=c, cy=c, r=RING_R, fill="none", stroke=BLACK, stroke_opacity=0.3,
             stroke_width=30))
    p.add(el("circle", cx=c, cy=c, r=RING_R, fill="none", stroke=SLATE_EDGE, stroke_width=12,
             stroke_dasharray="2 26", stroke_linecap="round"))
    # Chevrons between the places, all turning the way the numbers count (clockwise).
    for k in range(7):
        a = math.radians(90 - (k + 0.5) * 360 / 7)
        x, y = c + RING_R * math.cos(a), c - RING_R * math.sin(a)
        tx, ty = math.sin(a), math.cos(a)  # clockwise on screen
        nx, ny = -ty, tx
        pts = [(x - 14 * tx + 16 * nx, y - 14 * ty + 16 * ny), (x + 10 * tx, y + 10 * ty),
               (x - 14 * tx - 16 * nx, y - 14 * ty - 16 * ny)]
        p.add(el("path", d=poly_path(pts, close=False), fill="none", stroke=ORANGE_LIGHT,
                 stroke_width=9, stroke_linecap="round", stroke_linejoin="round"))


    # Inside the ring, the first step of the count: from the socket three places on, a tick
    # at each place passed on the way; the template writes "+3" beside it.
    r_in = RING_R - 150
    a0, a1 = 90 - 12, 90 - 3 * 360 / 7 + 4
    pts = []
    for i in range(41):
        a = math.radians(a0 + (a1 - a0) * i / 40)
        pts.append((c + r_in * math.cos(a), c - r_in * math.sin(a)))
    p.add(el("path", d=poly_path(pts[:-3], close=False), fill="none", stroke=ORANGE_LIGHT,
             stroke_width=12, stroke_linecap="round", stroke_linejoin="round"))
    ex, ey = pts[-1]
    bx, by = pts[-5]
    dx, dy = ex - bx, ey - by
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    head = [(ex - 34 * dx + 20 * dy, ey - 34 * dy - 20 * dx), (ex, ey),
            (ex - 34 * dx - 20 * dy, ey - 34 * dy + 20 * dx)]
    p.add(el("path", d=poly_path(head), fill=ORANGE_LIGHT, stroke=ORANGE_LIGHT, stroke_width=6,
             stroke_linejoin="round"))
    for k in (1, 2):
        a = math.radians(90 - k * 360 / 7)
        ca, sa = math.cos(a), -math.sin(a)
        p.add(el("line", x1=c + (r_in - 18) * ca, y1=c + (r_in - 18) * sa, x2=c + (r_in + 18) * ca,
                 y2=c + (r_in + 18) * sa, stroke=ORANGE_LIGHT, stroke_width=10,
                 stroke_linecap="round"))


@SHEET.picture("gs11_flash", 900, 900)
def gs11_flash(p):
    """Over the ring while an order starts over: a red glow along it."""
    c = 450
    p.add(el("circle", cx=c, cy=c, r=RING_R, fill="none", stroke="#ff5a4a", stroke_opacity=0.35,
             stroke_width=136))
    p.add(el("circle", cx=c, cy=c, r=RING_R, fill="none", stroke="#ff5a4a", stroke_opacity=0.6,
             stroke_width=60))


@SHEET.picture("gs11_socket", 200, 200)
def gs11_socket(p):
    p.add(el("circle", cx=102, cy=106, r=70, fill=BLACK, fill_opacity=0.3))
    p.add(el("circle", cx=100, cy=100, r=70, fill=RIM, stroke=GREY, stroke_width=5,
             stroke_dasharray="12 9"))
    for r in (50, 36):
        p.add(el("circle", cx=100, cy=100, r=r, fill="none", stroke=GREY, stroke_width=4))


# ---------------------------------------------------------------------------------------
# Picture hints.
# ---------------------------------------------------------------------------------------


def arrow(p, x1, y1, x2, y2, w=16, colour=ORANGE_LIGHT):
    a = math.atan2(y2 - y1, x2 - x1)
    head = 30
    hx, hy = x2 - head * math.cos(a), y2 - head * math.sin(a)
    pts = [(hx + head * 0.7 * math.sin(a), hy - head * 0.7 * math.cos(a)), (x2, y2),
           (hx - head * 0.7 * math.sin(a), hy + head * 0.7 * math.cos(a))]
    return [el("line", x1=x1, y1=y1, x2=hx, y2=hy, stroke=colour, stroke_width=w, stroke_linecap="round"),
            el("path", d=poly_path(pts), fill=colour, stroke=colour, stroke_width=6,
               stroke_linejoin="round")]


# The hint panel shows its picture at its own size in a 780 x 460 well.


@SHEET.picture("h5", 720, 420)
def h5(p):
    """Dice one to four count up to the five, and the five is what the lamps must show:
    four corners and the middle."""
    for i in range(5):
        x = 30 + i * 130
        p.add(die(p, x, 16, 96, i + 1))
        if i < 4:
            p.add(arrow(p, x + 100, 64, x + 126, 64, w=8))
    p.add(el("rect", x=536, y=4, width=124, height=124, rx=26, ry=26, fill="none",
             stroke=ORANGE_LIGHT, stroke_width=8))
    x0, y0, s = 240, 168, 240
    p.add(die(p, x0, y0, s, 0))
    step = 74
    for r in range(3):
        for c in range(3):
            p.add(lamp(p, x0 + s / 2 + (c - 1) * step, y0 + s / 2 + (r - 1) * step, 0.32,
                       (c, r) in PIPS[5]))
    # From the five in the row down to the lamps.
    p.add(el("path", d="M598 140 Q600 288 514 288", fill="none", stroke=ORANGE_LIGHT,
             stroke_width=14, stroke_linecap="round"))
    p.add(el("path", d=poly_path([(520, 262), (490, 288), (520, 314)]), fill=ORANGE_LIGHT,
             stroke=ORANGE_LIGHT, stroke_width=6, stroke_linejoin="round"))


HEART_LEFT = "M360 262 C200 170 190 30 290 30 C328 30 351 52 360 76 Z"
HEART_RIGHT = "M360 262 C520 170 530 30 430 30 C392 30 369 52 360 76 Z"


@SHEET.picture("h19", 720, 420)
def h19(p):
    """A half heart and its reflection make a whole one; below, the same with lamps: the
    order flips, and the lamp nearest the mirror stays nearest."""
    p.add(el("path", d=HEART_LEFT, fill=p.linear([(0, ORANGE_LIGHT), (100, ORANGE_DEEP)]),
             stroke=CREAM, stroke_width=6, stroke_linejoin="round"))
    p.add(el("path", d=HEART_RIGHT, fill=ORANGE, fill_opacity=0.45, stroke=CREAM,
             stroke_width=6, stroke_dasharray="16 10", stroke_linejoin="round"))
    # Each point goes across the mirror to the same distance on the far side.
    for y, dx in ((100, 85), (180, 48)):
        p.add(el("path", d="M%s %s Q360 %s %s %s" % tuple(num(v) for v in (
            360 - dx, y, y - 56, 360 + dx - 14, y - 6)),
            fill="none", stroke=CREAM, stroke_width=7, stroke_linecap="round"))
        p.add(el("path", d=poly_path([(360 + dx - 30, y - 22), (360 + dx, y), (360 + dx - 34, y + 8)]),
                 fill=CREAM))
    mirror = p.linear([(0, "#8a93a8"), (40, "#eef2fa"), (100, "#6f778c")], 0, 0, 1, 0)
    p.add(rrect(350, 6, 20, 274, 8, fill=mirror, stroke=SLATE_EDGE, stroke_width=3))
    # The lamps: a paper card on the left, as in the level, lamps on the right.
    p.add(rrect(150, 300, 196, 112, 16, fill=p.linear([(0, "#f7f0e1"), (100, "#e2d6bd")]),
                stroke=DIE_EDGE, stroke_width=3))
    p.add(rrect(374, 300, 196, 112, 16, fill=SLATE_DARK, stroke=SLATE_EDGE, stroke_width=3))
    for i, on in enumerate((True, False)):
        p.add(lamp(p, 300 - i * 104, 356, 0.46, on))
        p.add(lamp(p, 420 + i * 104, 356, 0.46, on))
    p.add(rrect(352, 292, 16, 128, 6, fill=mirror, stroke=SLATE_EDGE, stroke_width=3))


def pictures():
    return SHEET.render()
