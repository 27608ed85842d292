"""The pictures of the one-stroke figure (level 10), in assets/i/.

A drawn edge must read as drawn without its colour: it is a solid glowing bar, where an edge
still to draw is a row of dim dashes. The current dot is larger than the others and wears a
ring, so it stands out by its shape as well as its gold.
"""

from .svg import (
    BLACK, CREAM, GOLD, GOLD_LIGHT, GOLD_PALE, GREY, GREY_LIGHT, ORANGE, WHITE, Sheet, el)

SHEET = Sheet("i")

EDGE_W, EDGE_H = 400, 40


SHEET.panel("gs10_board", 820, 1000)


@SHEET.picture("gs10_edge_off", EDGE_W, EDGE_H)
def gs10_edge_off(p):
    mid = EDGE_H / 2
    p.add(el("line", x1=10, y1=mid, x2=EDGE_W - 10, y2=mid, stroke=GREY_LIGHT, stroke_width=10,
             stroke_linecap="round", stroke_dasharray="22 20"))


@SHEET.picture("gs10_edge_on", EDGE_W, EDGE_H)
def gs10_edge_on(p):
    mid = EDGE_H / 2
    p.add(el("line", x1=4, y1=mid, x2=EDGE_W - 4, y2=mid, stroke=GOLD_LIGHT, stroke_opacity=0.3,
             stroke_width=34, stroke_linecap="round"))
    p.add(el("line", x1=8, y1=mid, x2=EDGE_W - 8, y2=mid, stroke=ORANGE, stroke_width=20,
             stroke_linecap="round"))
    p.add(el("line", x1=10, y1=mid - 2, x2=EDGE_W - 10, y2=mid - 2, stroke=GOLD_PALE,
             stroke_width=8, stroke_linecap="round"))


def dot(p, size, r, face, rim, ring):
    c = size / 2
    out = []
    if ring:
        out.append(el("circle", cx=c, cy=c, r=c - 4, fill=p.radial([
            (0, GOLD_LIGHT, 0.5), (70, GOLD_LIGHT, 0.18), (100, GOLD_LIGHT, 0)])))
        out.append(el("circle", cx=c, cy=c, r=r + 20, fill="none", stroke=GOLD_PALE,
                      stroke_width=8))
    out.append(el("circle", cx=c + 2, cy=c + 5, r=r, fill=BLACK, fill_opacity=0.35))
    out.append(el("circle", cx=c, cy=c, r=r, fill=p.radial([(0, WHITE), (55, face), (100, rim)],
                                                          cx=0.4, cy=0.35, r=0.7),
                  stroke=rim, stroke_width=5))
    out.append(el("ellipse", cx=c - r * 0.3, cy=c - r * 0.38, rx=r * 0.34, ry=r * 0.2, fill=WHITE,
                  fill_opacity=0.5))
    return out


# The dots are drawn large: the level shows its figure small, and a dot keeps a thumb's size.
@SHEET.picture("gs10_dot", 200, 200)
def gs10_dot(p):
    p.add(dot(p, 200, 50, CREAM, GREY, False))


@SHEET.picture("gs10_dot_sel", 240, 240)
def gs10_dot_sel(p):
    p.add(dot(p, 240, 58, GOLD_LIGHT, GOLD, True))


def pictures():
    return SHEET.render()
