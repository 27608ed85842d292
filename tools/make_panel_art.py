#!/usr/bin/env python3
"""Draws the pictures of the level scene's pause, hint and free-coins panels into assets/ui/.

They share the look of the shared UI pictures and are drawn with the same helpers, so a
change of palette or corner radius in make_art.py reaches them when this is run again.
Run it after changing a picture here, and commit what it writes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402
from make_art import BLACK, WHITE, el, rrect  # noqa: E402


def panel_tall(p):
    # The pause panel holds a list four buttons wide and four rows high, the toggles and
    # resume: taller than the shared panel, in its exact style.
    p.add(art.panel_shape(p, 900, 1500))


def well(p, w, h):
    """A recess in the panel: darker than the panel, shaded under its top edge."""
    p.add(rrect(0, 0, w, h, art.R_SQUARE, fill=art.SLATE_LIP, fill_opacity=0.85))
    p.add(rrect(0, 0, w, h, art.R_SQUARE, fill=p.linear([
        (0, BLACK, 0.45), (6, BLACK, 0.1), (100, BLACK, 0)])))
    # The lower edge catches the light, so the recess reads as sunk into the panel.
    p.add(rrect(2, 2, w - 4, h - 4, art.R_SQUARE - 2, fill="none", stroke=p.linear([
        (0, BLACK, 0.35), (80, WHITE, 0.04), (100, WHITE, 0.16)]), stroke_width=4))


def well_list(p):
    well(p, 860, 900)


def well_hint(p):
    well(p, 780, 460)


def level_locked(p):
    # Drawn over a level button: the grey square of a level that cannot be played yet, with
    # a padlock badge in the top right corner (where a won level has its check), so that
    # the number stays readable and the lock is a shape, not only a colour.
    p.add(art.level_square(p, art.GREY_LIGHT, art.GREY, art.GREY_DARK, art.GREY_LIP, "#80849a"))
    bx, by = 146, 36
    p.add(el("circle", cx=bx + 1, cy=by + 3, r=25, fill=BLACK, fill_opacity=0.3))
    p.add(el("circle", cx=bx, cy=by, r=25, fill=p.linear([(0, "#3a3c48"), (100, art.GREY_LIP)]),
             stroke="#80849a", stroke_width=3))
    p.add(art.padlock("#c3c6d4", bx, by + 4, 24, shackle_w=5))


PICTURES = [
    ("panel_tall", 900, 1500, panel_tall),
    ("well_list", 860, 900, well_list),
    ("well_hint", 780, 460, well_hint),
    ("level_locked", 180, 180, level_locked),
]


def main():
    return art.write_pictures(PICTURES, art.OUT)


if __name__ == "__main__":
    sys.exit(main())
