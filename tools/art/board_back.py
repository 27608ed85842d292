"""The glow a board wears while it goes back (a stroke wiped, a dead end, a wrong pair), in
assets/i/.

One picture per board size, so that the glow hugs the slate panel's rounded edge without
being stretched: a wide soft band and a bright rim line along the panel's outline, in the
red of level 11's ring glow. The game shows it over the board and fades it out; the frame
appearing round the board is the sign, so the red is never the only one.
"""

from .svg import R_PANEL, Sheet, rrect

SHEET = Sheet("i")

RED = "#ff5a4a"

# The boards that go back, by their panel's size: 10, 16, 33, 44, 45 and 50, 47, 49.
SIZES = [(820, 1000), (1000, 720), (780, 780), (840, 840), (940, 940), (1010, 820), (790, 790)]


def glow(w, h):
    def draw(p):
        # The panel's outline (panel_shape): inset 4, its foot 10 higher for the shadow.
        x, y, gw, gh = 4, 4, w - 8, h - 14
        p.add(rrect(x + 14, y + 14, gw - 28, gh - 28, R_PANEL - 12, fill="none", stroke=RED,
                    stroke_opacity=0.3, stroke_width=44))
        p.add(rrect(x + 5, y + 5, gw - 10, gh - 10, R_PANEL - 4, fill="none", stroke=RED,
                    stroke_opacity=0.9, stroke_width=12))
    SHEET.add("board_back_%dx%d" % (w, h), w, h, draw)


for size in SIZES:
    glow(*size)


def pictures():
    return SHEET.render()
