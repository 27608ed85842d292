"""The pictures of the line-shift level (41), in assets/i/.

Each of the five colours carries its own cream symbol, so that a column reads as one kind
without its colour: 0 red disc, 1 blue square, 2 yellow triangle, 3 green star, 4 violet
diamond. The guide beside the grid is the solved grid in miniature, drawn with the same
colours and symbols; the edge buttons are one arrow turned by the template.
"""

from .svg import (
    BLACK, BLUE, BLUE_LIGHT, CREAM, GOLD, GOLD_LIGHT, GREEN, GREEN_LIGHT, INK, ORANGE,
    SLATE_DARK, SLATE_EDGE, Sheet, el, gloss, polygon_points, poly_path, rrect, star_points)

SHEET = Sheet("i")

# (light, deep) of colour value 0 to 4.
COLOURS = [
    ("#f06a5c", "#c33a2e"),
    (BLUE_LIGHT, BLUE),
    (GOLD_LIGHT, GOLD),
    (GREEN_LIGHT, GREEN),
    ("#b48ef0", "#7f52cc"),
]


def symbol(value, cx, cy, r, colour):
    """The symbol of a colour value, about 2r across, centred at (cx, cy)."""
    if value == 0:
        return el("circle", cx=cx, cy=cy, r=r * 0.8, fill=colour)
    if value == 1:
        s = r * 1.4
        return rrect(cx - s / 2, cy - s / 2, s, s, r * 0.12, fill=colour)
    if value == 2:
        return el("path", d=poly_path(polygon_points(cx, cy + r * 0.15, r * 1.05, 3)), fill=colour)
    if value == 3:
        return el("path", d=poly_path(star_points(cx, cy + r * 0.05, r * 1.05, r * 0.45)), fill=colour)
    return el("path", d=poly_path([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)]),
              fill=colour)


def cell(value):
    def draw(p):
        light, deep = COLOURS[value]
        p.add(rrect(3, 7, 110, 108, 20, fill=BLACK, fill_opacity=0.35),
              rrect(3, 3, 110, 106, 20, fill=p.linear([(0, light), (100, deep)])),
              rrect(5, 5, 106, 102, 18, fill="none", stroke=light, stroke_width=3),
              gloss(p, 12, 8, 92, 40, 14, 0.3),
              symbol(value, 58, 58, 34, INK if value == 2 else CREAM))
    return draw


for _v in range(5):
    SHEET.add("gs41_%d" % _v, 116, 116, cell(_v))


@SHEET.picture("gs41_arrow", 120, 120)
def gs41_arrow(p):
    """An edge button, its arrow pointing up (the template turns it for the other edges)."""
    p.add(el("circle", cx=60, cy=64, r=54, fill=BLACK, fill_opacity=0.3),
          el("circle", cx=60, cy=60, r=54, fill=p.linear([(0, "#ffb43c"), (100, "#d86f00")]),
             stroke="#ffb43c", stroke_width=3),
          el("path", d=poly_path([(60, 26), (92, 64), (72, 64), (72, 92), (48, 92), (48, 64), (28, 64)]),
             fill=CREAM))


@SHEET.picture("gs41_guide", 196, 196)
def gs41_guide(p):
    """The solved grid in miniature: column c all colour c, each symbol as large as its cell
    allows so that the kinds tell apart at phone size."""
    p.add(rrect(2, 6, 192, 188, 22, fill=BLACK, fill_opacity=0.35),
          rrect(2, 2, 192, 188, 22, fill=SLATE_DARK, stroke=ORANGE, stroke_width=5))
    step = 35.6
    for c in range(5):
        light, deep = COLOURS[c]
        for r in range(5):
            x, y = 10 + c * step, 8 + r * step
            p.add(rrect(x, y, step - 2, step - 2, 5, fill=deep),
                  symbol(c, x + (step - 2) / 2, y + (step - 2) / 2, 13.5, INK if c == 2 else CREAM))


SHEET.panel("gs41_board", 1040, 1240)


def pictures():
    return SHEET.render()
