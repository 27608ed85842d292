"""The pictures of the arrow-clearing boards (levels 44 and 50), in assets/i/.

A square not cleared is a raised tile; a cleared square is an empty socket with a dashed
rim, so the two read apart by their shape. The arrow is one picture pointing right, turned
by the board to each square's direction; the game dims it on squares still to clear, shows
it whole on the square cleared last and hides it on the others. Its dark outline keeps it
legible when dimmed.
"""

from .svg import (
    BLACK, CREAM, GREY_LIGHT, INK, Sheet, el, gloss, poly_path, rrect)

SHEET = Sheet("i")

CELL = 180
TILE_LIGHT, TILE_MID, TILE_LIP = "#4f78c8", "#3a5ca6", "#1f3570"
SOCKET, SOCKET_DEEP = "#1a1c2e", "#10111d"


SHEET.panel("gs44_board", 840, 840)


SHEET.panel("gs50_board", 940, 940)


@SHEET.picture("gs44_off", CELL, CELL)
def gs44_off(p):
    s = CELL
    p.add(rrect(6, 14, s - 12, s - 16, 30, fill=BLACK, fill_opacity=0.32),
          rrect(6, 12, s - 12, s - 16, 30, fill=TILE_LIP),
          rrect(6, 5, s - 12, s - 16, 30, fill=p.linear([(0, TILE_LIGHT), (100, TILE_MID)])),
          rrect(9, 8, s - 18, s - 22, 27, fill="none", stroke="#86a8ec", stroke_width=4),
          gloss(p, 20, 12, s - 40, 56, 22, 0.25))


@SHEET.picture("gs44_on", CELL, CELL)
def gs44_on(p):
    """A cleared square: the tile is gone and an empty socket is left, its rim dashed."""
    s = CELL
    p.add(rrect(10, 12, s - 20, s - 22, 26, fill=p.linear([(0, SOCKET_DEEP), (100, SOCKET)])),
          rrect(10, 12, s - 20, s - 22, 26, fill="none", stroke=GREY_LIGHT, stroke_width=5,
                stroke_dasharray="16 12"),
          rrect(14, 16, s - 28, 14, 7, fill=BLACK, fill_opacity=0.35))


@SHEET.picture("gs44_arrow", CELL, CELL)
def gs44_arrow(p):
    """An arrow pointing right, centred, as long as the square is wide."""
    c = CELL / 2
    shape = [(34, c - 14), (100, c - 14), (100, c - 38), (148, c), (100, c + 38), (100, c + 14),
             (34, c + 14)]
    d = poly_path(shape)
    p.add(el("path", d=d, fill=INK, stroke=INK, stroke_width=16, stroke_linejoin="round"))
    p.add(el("path", d=d, fill=CREAM, stroke=CREAM, stroke_width=4, stroke_linejoin="round"))


def pictures():
    return SHEET.render()
