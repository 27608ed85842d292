"""The sliding tiles of level 8: fifteen wooden tiles numbered 1 to 15, the gap, the board
they slide on, and the hint (the board solved, read left to right, top to bottom).

The numbers are strokes of one small hand-drawn digit set (DIGITS), so the tiles need no
font. The tile of value v shows v + 1 ("i/8_0" shows 1); "i/8_15" is the gap: a sunken,
empty slot, so the empty cell reads as a hole and never as a tile.
"""

from .svg import (BLACK, CREAM, INK, SLATE_DARK, SLATE_EDGE, WOOD, WOOD_DARK, WOOD_DEEP,
                  WOOD_LIGHT, Sheet, el, gloss, group, num, panel_shape, rrect,
                  rrect_path)

SHEET = Sheet("i")

# Digits as stroke paths in a 56 x 100 box, top left at the origin, y down.
DIGITS = {
    "0": "M28 2 C60 2 60 98 28 98 C-4 98 -4 2 28 2Z",
    "1": "M12 20 L32 3 V98",
    "2": "M5 26 C5 -6 53 -6 53 27 C53 52 5 68 5 97 H54",
    "3": "M6 14 C18 -4 52 0 51 25 C50 43 34 48 22 48 C40 48 55 56 54 75 C52 101 14 102 4 84",
    "4": "M40 98 V3 L3 70 H56",
    "5": "M51 3 H12 L7 45 C20 36 54 36 54 68 C54 100 15 104 4 85",
    "6": "M47 7 C31 -4 5 8 4 58 C3 101 54 103 54 68 C54 37 12 36 4 60",
    "7": "M4 3 H53 L21 98",
    "8": "M28 48 C6 48 6 3 28 3 C50 3 50 48 28 48 C3 48 3 98 28 98 C53 98 53 48 28 48Z",
    "9": "M9 93 C25 104 51 92 52 42 C53 -1 2 -3 2 32 C2 63 44 64 52 40",
}
DIGIT_W, DIGIT_H, DIGIT_GAP = 56, 100, 18


def number(text, cx, cy, height, colour, width=None):
    """The digits of text centred on (cx, cy), `height` tall, as round-capped strokes."""
    s = height / DIGIT_H
    total = len(text) * DIGIT_W + (len(text) - 1) * DIGIT_GAP
    x0 = cx - total * s / 2
    out = []
    for i, ch in enumerate(text):
        x = x0 + i * (DIGIT_W + DIGIT_GAP) * s
        out.append(el("path", d=DIGITS[ch], fill="none", stroke=colour,
                      stroke_width=(width or 13) / s, stroke_linecap="round",
                      stroke_linejoin="round",
                      transform="translate(%s %s) scale(%s)" % (num(x), num(cy - height / 2),
                                                               num(s))))
    return out


def tile(p, x, y, size, label):
    """A wooden tile filling (x, y, size, size) with its number in cream."""
    r = size * 0.16
    out = [
        rrect(x + size * 0.03, y + size * 0.06, size * 0.94, size * 0.92, r, fill=BLACK,
              fill_opacity=0.35),
        rrect(x + size * 0.03, y + size * 0.03, size * 0.94, size * 0.92, r, fill=WOOD_DEEP),
        rrect(x + size * 0.03, y + size * 0.01, size * 0.94, size * 0.88, r, fill=p.linear([
            (0, WOOD_LIGHT), (60, WOOD), (100, WOOD_DARK)])),
        rrect(x + size * 0.05, y + size * 0.03, size * 0.9, size * 0.84, r * 0.85, fill="none",
              stroke=WOOD_LIGHT, stroke_width=size * 0.02),
        gloss(p, x + size * 0.1, y + size * 0.05, size * 0.8, size * 0.3, r * 0.7, 0.3),
    ]
    h = size * 0.4
    cy = y + size * 0.46
    out.append(group(number(label, x + size / 2, cy, h, BLACK, size * 0.075), opacity=0.3,
                     transform="translate(0 %s)" % num(size * 0.025)))
    out.extend(number(label, x + size / 2, cy, h, CREAM, size * 0.075))
    return out


def gap(p, x, y, size):
    """The empty cell: a sunken slot, darker than the board, with a thin rim."""
    r = size * 0.16
    return [
        rrect(x + size * 0.05, y + size * 0.05, size * 0.9, size * 0.9, r, fill=p.linear([
            (0, BLACK, 0.55), (100, INK, 0.35)])),
        el("path", d=rrect_path(x + size * 0.09, y + size * 0.09, size * 0.82, size * 0.82,
                                r * 0.8), fill="none", stroke=SLATE_EDGE,
           stroke_width=size * 0.025, stroke_opacity=0.7),
    ]


TILE = 210


def _tile_picture(value):
    def draw(p):
        if value == 15:
            p.add(gap(p, 0, 0, TILE))
        else:
            p.add(tile(p, 0, 0, TILE, str(value + 1)))
    return draw


for _v in range(16):
    SHEET.add("8_%d" % _v, TILE, TILE, _tile_picture(_v))


@SHEET.picture("gs8_board", 940, 940)
def gs8_board(p):
    p.add(panel_shape(p, 940, 940))
    p.add(rrect(40, 36, 860, 860, 40, fill=SLATE_DARK, stroke=BLACK, stroke_opacity=0.4,
                stroke_width=4))


@SHEET.picture("h8", 720, 420)
def h8(p):
    # The solved board: 1 to 15 in reading order, the gap at the bottom right.
    cell = 92
    x0, y0 = (720 - 4 * cell) / 2, (420 - 4 * cell) / 2
    p.add(rrect(x0 - 14, y0 - 14, 4 * cell + 28, 4 * cell + 28, 28, fill=SLATE_DARK,
                stroke=SLATE_EDGE, stroke_width=4))
    for v in range(16):
        x, y = x0 + (v % 4) * cell, y0 + (v // 4) * cell
        p.add(gap(p, x, y, cell) if v == 15 else tile(p, x, y, cell, str(v + 1)))


def pictures():
    return SHEET.render()
