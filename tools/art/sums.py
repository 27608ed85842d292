"""The pictures of the sum grids (levels 32 and 43), in assets/i/.

A number is a text of the template over its cell's picture, in dark ink; the picture tells its
state without colour: a number switched on sits on a raised pale tile, one switched off on a
sunken grey tile with a bar struck across it, so the ink reads faint. A target label is an
objective box, a pale frame around its number; a met line's boxes turn green and carry a tick.
The same pictures serve both grids (they are drawn at each grid's own cell size).
"""

from .svg import (
    BLACK, CREAM, GOLD_DEEP, GOLD_PALE, GREEN, GREEN_DARK, GREEN_LIGHT, GREY, GREY_DARK,
    GREY_LIGHT, WHITE, Sheet, el, gloss, panel_shape, rrect, stroked, tick_badge)

SHEET = Sheet("i")

CELL = 150
R = 26


@SHEET.picture("gs32_on", CELL, CELL)
def number_on(p):
    p.add(rrect(4, 10, CELL - 8, CELL - 10, R, fill=BLACK, fill_opacity=0.35))
    p.add(rrect(4, 4, CELL - 8, CELL - 12, R, fill=p.linear([(0, WHITE), (60, CREAM), (100, "#e9dcc4")])))
    p.add(rrect(6, 6, CELL - 12, CELL - 16, R - 2, fill="none", stroke="#c9b89a", stroke_width=4))
    p.add(gloss(p, 16, 10, CELL - 32, 50, 20, 0.5))


@SHEET.picture("gs32_off", CELL, CELL)
def number_off(p):
    # Sunken: no lip below, a shadow along the top edge inside.
    p.add(rrect(6, 8, CELL - 12, CELL - 14, R, fill=p.linear([(0, GREY_DARK), (30, GREY), (100, GREY_LIGHT)])))
    p.add(rrect(6, 8, CELL - 12, CELL - 14, R, fill="none", stroke=GREY_DARK, stroke_width=5))
    # The bar across, from corner to corner, under the number.
    p.add(stroked("M30 %d L%d 30" % (CELL - 30, CELL - 30), "#9ea2b8", w=16))
    p.add(stroked("M30 %d L%d 30" % (CELL - 30, CELL - 30), "#c3c6d6", w=6))


def objective(p, fill_top, fill_bottom, frame, met):
    p.add(rrect(4, 10, CELL - 8, CELL - 10, R, fill=BLACK, fill_opacity=0.3))
    p.add(rrect(4, 4, CELL - 8, CELL - 12, R, fill=frame))
    p.add(rrect(16, 16, CELL - 32, CELL - 36, R - 12, fill=p.linear([(0, fill_top), (100, fill_bottom)])))
    if met:
        # The tick badge over the upper right corner, clear of the number in the middle.
        p.add(*tick_badge(CELL - 30, 30, 28))


@SHEET.picture("gs32_goal", CELL, CELL)
def label_open(p):
    objective(p, GOLD_PALE, "#f6dc8a", GOLD_DEEP, False)


@SHEET.picture("gs32_met", CELL, CELL)
def label_met(p):
    objective(p, "#d8f5de", GREEN_LIGHT, GREEN, True)


def board(size):
    def draw(p):
        p.add(panel_shape(p, size, size))
        p.add(rrect(30, 30, size - 60, size - 74, 36, fill=BLACK, fill_opacity=0.18))
    return draw


SHEET.add("gs32_board", 1010, 1010, board(1010))
SHEET.add("gs43_board", 1050, 1050, board(1050))


def pictures():
    return SHEET.render()
