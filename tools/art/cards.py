"""The pictures of the memory cards (level 26), in assets/i/.

Every face carries its own shape as well as its own colour (circle, square, triangle, star,
heart, diamond, crescent, cross), so that two cards of a pair match by outline alone. The
back is one pattern for every card.
"""

from .svg import (
    BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, CREAM, GOLD, GOLD_LIGHT, GREEN, ORANGE,
    INK, ORANGE_DEEP, ORANGE_LIGHT, Sheet, el, gloss, group, keyhole_path, poly_path,
    polygon_points, rrect, star_points)

SHEET = Sheet("i")

W, H = 180, 230
FACE = "#fbf4e6"
FACE_EDGE = "#d9cbb0"
KINDS = 8


def card(p, fill, edge):
    return [rrect(6, 12, W - 12, H - 14, 24, fill=BLACK, fill_opacity=0.35),
            rrect(6, 6, W - 12, H - 14, 24, fill=fill, stroke=edge, stroke_width=5)]


SHEET.panel("gs26_board", 900, 1100)


@SHEET.picture("26_00", W, H)
def back(p):
    """The back: a blue card with a lattice of small orange dots round a gold keyhole medallion."""
    p.add(card(p, p.linear([(0, BLUE_LIGHT), (100, BLUE)]), BLUE_LIP))
    p.add(rrect(18, 18, W - 36, H - 38, 14, fill="none", stroke=CREAM, stroke_opacity=0.7,
                stroke_width=4))
    for r in range(5):
        for c in range(3):
            x, y = 45 + 45 * c, 40 + 36 * r
            if r == 2 and c == 1:
                continue
            p.add(el("path", d=poly_path([(x, y - 9), (x + 9, y), (x, y + 9), (x - 9, y)]),
                     fill=ORANGE_LIGHT, fill_opacity=0.8))
    cx, cy = W / 2, 112
    p.add(el("circle", cx=cx, cy=cy, r=28, fill=p.linear([(0, GOLD_LIGHT), (100, GOLD)]),
             stroke=ORANGE_DEEP, stroke_width=4))
    # A keyhole, the game's door, where a face would show a shape.
    p.add(el("path", d=keyhole_path(cx, cy - 12, 24), fill=INK))
    p.add(gloss(p, 14, 12, W - 28, 60, 18, 0.2))


def heart_path(cx, cy, s):
    return ("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g C%g %g %g %g %g %g "
            "C%g %g %g %g %g %gZ" % (
                cx, cy + s * 0.95,
                cx - s * 0.35, cy + s * 0.6, cx - s, cy + s * 0.15, cx - s, cy - s * 0.3,
                cx - s, cy - s * 0.85, cx - s * 0.25, cy - s * 0.95, cx, cy - s * 0.45,
                cx + s * 0.25, cy - s * 0.95, cx + s, cy - s * 0.85, cx + s, cy - s * 0.3,
                cx + s, cy + s * 0.15, cx + s * 0.35, cy + s * 0.6, cx, cy + s * 0.95))


def shape(kind, cx, cy):
    """The face of each kind: (elements, colour)."""
    if kind == 0:
        return [el("circle", cx=cx, cy=cy, r=48, fill="#e0443a")]
    if kind == 1:
        return [rrect(cx - 44, cy - 44, 88, 88, 10, fill=BLUE)]
    if kind == 2:
        return [el("path", d=poly_path(polygon_points(cx, cy + 8, 58, 3)), fill=GREEN,
                   stroke=GREEN, stroke_width=8, stroke_linejoin="round")]
    if kind == 3:
        return [el("path", d=poly_path(star_points(cx, cy + 4, 58, 24)), fill=GOLD,
                   stroke=ORANGE_DEEP, stroke_width=4, stroke_linejoin="round")]
    if kind == 4:
        return [el("path", d=heart_path(cx, cy + 2, 50), fill="#e85a9a")]
    if kind == 5:
        return [el("path", d=poly_path([(cx, cy - 60), (cx + 40, cy), (cx, cy + 60),
                                        (cx - 40, cy)]), fill="#8a55d0")]
    if kind == 6:
        # A crescent: a disc with a second disc of the card's own colour over its right side.
        return [el("circle", cx=cx, cy=cy, r=50, fill="#1f9aa5"),
                el("circle", cx=cx + 24, cy=cy - 12, r=42, fill=FACE)]
    if kind == 7:
        arm = 18
        return [el("path", d=poly_path([
            (cx - arm, cy - 52), (cx + arm, cy - 52), (cx + arm, cy - arm), (cx + 52, cy - arm),
            (cx + 52, cy + arm), (cx + arm, cy + arm), (cx + arm, cy + 52), (cx - arm, cy + 52),
            (cx - arm, cy + arm), (cx - 52, cy + arm), (cx - 52, cy - arm), (cx - arm, cy - arm)]),
            fill=ORANGE, stroke=ORANGE, stroke_width=6, stroke_linejoin="round")]
    raise ValueError(kind)


def face(kind):
    def draw(p):
        p.add(card(p, FACE, FACE_EDGE))
        cx, cy = W / 2, H / 2 - 4
        p.add(group(shape(kind, cx, cy), opacity=0.25, transform="translate(3 6)"))
        p.add(shape(kind, cx, cy))
        p.add(gloss(p, 14, 12, W - 28, 50, 18, 0.3))
    return draw


for _k in range(KINDS):
    SHEET.add("26_%d" % _k, W, H, face(_k))


def pictures():
    return SHEET.render()
