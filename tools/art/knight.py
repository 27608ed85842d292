"""The pictures of the knight's tour (level 49), in assets/i/.

Each state of a square reads by its shape, not its colour alone: free squares are plain
tiles in a two-tone chequer, a square the knight can reach now carries a ring with a dot,
the knight's square carries the knight, and a visited square is sunk and crossed out.
"""

from .svg import (
    BLACK, CREAM, GOLD_LIGHT, GOLD_PALE, GREY, GREY_DARK, GREY_LIGHT, GREY_LIP, ORANGE,
    ORANGE_DEEP, ORANGE_LIGHT, ORANGE_LIP, SLATE_EDGE, WHITE, Sheet, el, gloss, glyph,
    panel_shape, rrect, stroked)

SHEET = Sheet("i")

CELL = 140          # a square's size; the board steps by 150
BOARD = 790         # five squares and the margin round them

FREE_LIGHT = ("#5d6592", "#4a5180", "#2f3459")
FREE_DARK = ("#3a4068", "#2e3358", "#1d2140")


def tile(p, light, mid, lip, rim=None):
    s = CELL
    out = [rrect(4, 10, s - 8, s - 12, 22, fill=BLACK, fill_opacity=0.3),
           rrect(4, 8, s - 8, s - 12, 22, fill=lip),
           rrect(4, 4, s - 8, s - 12, 22, fill=p.linear([(0, light), (100, mid)]))]
    if rim:
        out.append(rrect(7, 7, s - 14, s - 18, 19, fill="none", stroke=rim, stroke_width=4))
    out.append(gloss(p, 14, 10, s - 28, 44, 16, 0.22))
    return out


# The knight's head, facing left, in a 100-unit box.
KNIGHT = ("M26 92 L76 92 L76 84 L69 79 C71 60 78 40 66 24 L62 10 L55 19 C45 17 34 23 28 35 "
          "L17 51 C14 57 19 63 26 60 L36 54 C40 56 45 55 49 51 C47 62 37 70 33 79 L26 84Z")


def knight(c, x, y, s):
    k = s / 100.0
    return [el("path", d=KNIGHT, fill=c, transform="translate(%g %g) scale(%g)" % (x, y, k)),
            el("circle", cx=x + 47 * k, cy=y + 32 * k, r=4.5 * k, fill=ORANGE_DEEP if c == CREAM else c)]


@SHEET.picture("gs49_board", BOARD, BOARD)
def gs49_board(p):
    p.add(panel_shape(p, BOARD, BOARD))


@SHEET.picture("gs49_free_a", CELL, CELL)
def gs49_free_a(p):
    p.add(tile(p, *FREE_LIGHT))


@SHEET.picture("gs49_free_b", CELL, CELL)
def gs49_free_b(p):
    p.add(tile(p, *FREE_DARK))


@SHEET.picture("gs49_reach", CELL, CELL)
def gs49_reach(p):
    """A square the knight can jump to: a gold ring round a dot, on a lit tile."""
    p.add(tile(p, "#6c74a6", "#565e90", "#343a66", rim=GOLD_LIGHT))
    c = CELL / 2
    p.add(el("circle", cx=c, cy=c - 2, r=36, fill=GOLD_LIGHT, fill_opacity=0.18))
    p.add(el("circle", cx=c, cy=c - 2, r=32, fill="none", stroke=GOLD_LIGHT, stroke_width=10))
    p.add(el("circle", cx=c, cy=c - 2, r=11, fill=GOLD_PALE))


@SHEET.picture("gs49_knight", CELL, CELL)
def gs49_knight(p):
    p.add(tile(p, ORANGE_LIGHT, ORANGE, ORANGE_LIP, rim=GOLD_PALE))
    glyph(p, lambda c: knight(c, 22, 14, 96))


@SHEET.picture("gs49_visited", CELL, CELL)
def gs49_visited(p):
    """A square left behind: sunk into the board and crossed out."""
    s = CELL
    p.add(rrect(4, 4, s - 8, s - 12, 22, fill=GREY_LIP))
    p.add(rrect(8, 10, s - 16, s - 20, 18, fill=p.linear([(0, GREY_DARK), (100, GREY)])))
    p.add(rrect(8, 10, s - 16, s - 20, 18, fill="none", stroke=BLACK, stroke_opacity=0.35,
                stroke_width=4))
    c = s / 2
    for d in ("M%g %g L%g %g" % (c - 26, c - 24, c + 26, c + 28),
              "M%g %g L%g %g" % (c + 26, c - 24, c - 26, c + 28)):
        p.add(stroked(d, GREY_LIGHT, w=12))


def pictures():
    return SHEET.render()
