"""The pictures of the swap levels (17, 23, 25, 40), in assets/i/.

The tiles are cream keys with their glyph in ink, so that a letter or a digit reads at phone
size on the dark boards; the rasteriser draws no text, so letters and digits are stroked
paths here. The objective boxes that carry level 40's targets are orange-framed slots; a box whose
line adds up carries the green tick badge of the sum grids over its corner.
"""

from .svg import (
    BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, INK, ORANGE, ORANGE_DEEP, SLATE_DARK, SLATE_EDGE, WHITE, Sheet, el, gloss, group,
    rrect, stroked, tick_badge)

SHEET = Sheet("i")

TILE_EDGE = "#c9bda8"
TILE_LIP = "#a89a83"

# Glyphs drawn as strokes in a 100 x 140 box (x right, y down), round caps and joins.
GLYPHS = {
    "U": ["M22 14 V88 C22 136 78 136 78 88 V14"],
    "N": ["M22 128 V14 L78 128 V14"],
    "L": ["M26 14 V128 H80"],
    "O": ["M50 12 C12 12 12 130 50 130 C88 130 88 12 50 12Z"],
    "C": ["M82 34 C74 8 22 4 20 71 C22 138 74 134 82 108"],
    "K": ["M24 14 V128", "M80 14 L26 84", "M46 64 L82 128"],
    "1": ["M30 34 L54 14 V128"],
    "2": ["M20 42 C20 20 36 12 50 12 C68 12 80 24 80 42 C80 64 58 80 20 128 H82"],
    "3": ["M22 26 C32 12 50 12 54 12 C72 12 80 24 80 38 C80 58 62 68 44 68 C66 68 84 78 84 98 "
          "C84 118 68 130 50 130 C36 130 26 124 18 114"],
    "4": ["M64 128 V14 L16 94 H86"],
    "5": ["M78 14 H30 L24 64 C34 58 44 56 52 56 C74 56 84 72 84 92 C84 116 68 130 48 130 "
          "C36 130 26 124 18 116"],
    "6": ["M74 22 C66 14 58 12 52 12 C28 12 18 44 18 80 C18 114 32 130 52 130 C72 130 84 114 84 96 "
          "C84 76 70 64 52 64 C34 64 20 76 18 90"],
    "7": ["M16 14 H84 L40 128"],
    "8": ["M50 68 C30 68 22 56 22 42 C22 24 36 12 50 12 C64 12 78 24 78 42 C78 56 70 68 50 68Z",
          "M50 68 C72 68 84 80 84 98 C84 118 68 130 50 130 C32 130 16 118 16 98 C16 80 28 68 50 68Z"],
    "9": ["M26 120 C34 128 42 130 48 130 C72 130 82 98 82 62 C82 28 68 12 48 12 C28 12 16 28 16 46 "
          "C16 66 30 78 48 78 C66 78 80 66 82 52"],
}


def glyph_strokes(ch, x, y, h, colour, width=None):
    """Glyph `ch` with its 140-unit box scaled to height h, its top-left corner at (x, y)."""
    s = h / 140.0
    width = width or 17
    tr = "translate(%s %s) scale(%s)" % (x, y, round(s, 4))
    return group([stroked(d, colour, w=width) for d in GLYPHS[ch]], transform=tr)


def tile_face(p, w, h, r=30):
    """A cream key: a lip below, a soft face, the light along its top."""
    return [
        rrect(4, 10, w - 8, h - 12, r, fill=BLACK, fill_opacity=0.35),
        rrect(4, 8, w - 8, h - 14, r, fill=TILE_LIP),
        rrect(4, 4, w - 8, h - 14, r, fill=p.linear([(0, "#fffaf0"), (100, "#efe3cc")])),
        rrect(6, 6, w - 12, h - 18, r - 2, fill="none", stroke=TILE_EDGE, stroke_width=3),
        gloss(p, 14, 10, w - 28, (h - 14) * 0.4, r - 8, 0.5),
    ]


def glyph_tile(ch, size):
    def draw(p):
        p.add(tile_face(p, size, size))
        gh = size * 0.56
        gw = gh * 100 / 140.0
        p.add(glyph_strokes(ch, (size - gw) / 2, (size - 10 - gh) / 2, gh, INK))
    return draw


# ---- level 17: the letters of the word, one tile each -------------------------------------

for _ch in "UNLOCK":
    SHEET.add("gs17_" + _ch.lower(), 150, 150, glyph_tile(_ch, 150))


SHEET.panel("gs17_board", 1040, 300)


# ---- levels 23 and 25: blank keys under the game's texts ----------------------------------

# The numbers are white texts (the selection mark is white at half alpha, and unmarking
# restores opaque white), so these keys are a deep blue, not cream.
@SHEET.picture("gs23_tile", 170, 170)
def gs23_tile(p):
    p.add(rrect(4, 10, 162, 158, 34, fill=BLACK, fill_opacity=0.35),
          rrect(4, 8, 162, 156, 34, fill=BLUE_LIP),
          rrect(4, 4, 162, 156, 34, fill=p.linear([(0, BLUE_LIGHT), (100, BLUE)])),
          rrect(6, 6, 158, 152, 32, fill="none", stroke=BLUE_LIGHT, stroke_width=3),
          gloss(p, 16, 10, 138, 62, 26, 0.35))


SHEET.panel("gs23_board", 1040, 760)
SHEET.panel("gs25_board", 860, 860)


# A sum marker: an orange-rimmed disc that the 15 is printed on, with a pointer (west, turned
# by the template) toward the line it adds up.
@SHEET.picture("gs25_sum", 150, 150)
def gs25_sum(p):
    p.add(el("path", d="M6 75 L40 52 L40 98Z", fill=ORANGE),
          el("circle", cx=75, cy=79, r=46, fill=BLACK, fill_opacity=0.3),
          el("circle", cx=75, cy=75, r=44, fill=SLATE_DARK, stroke=ORANGE, stroke_width=6))


# ---- level 40: the number keys and the objective boxes ------------------------------------

for _v in range(1, 10):
    SHEET.add("gs40_%d" % _v, 180, 180, glyph_tile(str(_v), 180))


SHEET.panel("gs40_board", 1000, 900)


@SHEET.picture("gs40_box", 150, 130)
def gs40_box(p):
    """The objective box: a dark slot in a thick orange frame, the target printed on it."""
    p.add(rrect(4, 10, 142, 116, 26, fill=BLACK, fill_opacity=0.35),
          rrect(4, 4, 142, 116, 26, fill=p.linear([(0, ORANGE), (100, ORANGE_DEEP)])),
          rrect(16, 16, 118, 92, 16, fill=SLATE_DARK),
          rrect(16, 16, 118, 92, 16, fill="none", stroke=SLATE_EDGE, stroke_width=2),
          rrect(10, 8, 130, 26, 14, fill=WHITE, fill_opacity=0.18))


@SHEET.picture("gs40_tick", 80, 80)
def gs40_tick(p):
    """Laid over an objective box's corner when its row or column adds up."""
    p.add(*tick_badge(40, 38, 34))


def pictures():
    return SHEET.render()
