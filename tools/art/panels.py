"""The pictures of the level scene's pause, hint and free-coins panels, in assets/ui/, in the
look of the interface's panels."""

from .svg import (BLACK, GREY_LIP, R_SQUARE, SLATE_LIP, WHITE, Sheet, el, level_square, padlock,
                  panel_shape, rrect)

SHEET = Sheet("ui")


@SHEET.picture("panel_tall", 900, 1500)
def panel_tall(p):
    # The pause panel holds a list four buttons wide and four rows high, the toggles and
    # resume: taller than the shared panel, in its exact style.
    p.add(panel_shape(p, 900, 1500))


def well(p, w, h):
    """A recess in the panel: darker than the panel, shaded under its top edge."""
    p.add(rrect(0, 0, w, h, R_SQUARE, fill=SLATE_LIP, fill_opacity=0.85))
    p.add(rrect(0, 0, w, h, R_SQUARE, fill=p.linear([
        (0, BLACK, 0.45), (6, BLACK, 0.1), (100, BLACK, 0)])))
    # The lower edge catches the light, so the recess reads as sunk into the panel.
    p.add(rrect(2, 2, w - 4, h - 4, R_SQUARE - 2, fill="none", stroke=p.linear([
        (0, BLACK, 0.35), (80, WHITE, 0.04), (100, WHITE, 0.16)]), stroke_width=4))


SHEET.add("well_list", 860, 900, lambda p: well(p, 860, 900))
SHEET.add("well_hint", 780, 460, lambda p: well(p, 780, 460))


@SHEET.picture("level_locked", 180, 180)
def level_locked(p):
    # Drawn over a level button: the grey square of a level that cannot be played yet, with
    # a padlock badge in the top right corner (where a won level has its check), so that
    # the lock is a shape, not only a colour. The grey is light enough for the dark number
    # that every level button carries to read on it as it does on orange and green.
    p.add(level_square(p, "#b4b7c6", "#9598aa", "#777a8d", "#4a4d5e", "#c9ccd8"))
    bx, by = 146, 36
    p.add(el("circle", cx=bx + 1, cy=by + 3, r=25, fill=BLACK, fill_opacity=0.3))
    p.add(el("circle", cx=bx, cy=by, r=25, fill=p.linear([(0, "#3a3c48"), (100, GREY_LIP)]),
             stroke="#80849a", stroke_width=3))
    p.add(padlock("#c3c6d4", bx, by + 4, 24, shackle_w=5))


def pictures():
    return SHEET.render()
