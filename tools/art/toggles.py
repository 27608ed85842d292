"""The pictures of the toggling levels (35, 51, 36, 42), in assets/i/.

A switched cell must read without its colour: on is a filled green dot with a cream tick, off
is an empty grey ring. The nonogram's cells are dark slots in the board; a filled cell lays an
orange tile with a raised face over its slot.
"""

from .svg import (
    BLACK, CREAM, GREEN, GREEN_DARK, GREEN_LIGHT, GREY, GREY_LIGHT, ORANGE, ORANGE_DEEP,
    ORANGE_LIGHT, SLATE_DARK, SLATE_EDGE, Sheet, el, gloss, rrect, stroked)

SHEET = Sheet("i")


def socket(cx, cy, r):
    return [el("circle", cx=cx + 2, cy=cy + 6, r=r, fill=BLACK, fill_opacity=0.3),
            el("circle", cx=cx, cy=cy, r=r, fill=SLATE_DARK, stroke=SLATE_EDGE, stroke_width=4)]


@SHEET.picture("gs35_on", 180, 180)
def gs35_on(p):
    p.add(socket(90, 90, 80),
          el("circle", cx=90, cy=90, r=64, fill=p.radial([(0, GREEN_LIGHT), (70, GREEN), (100, GREEN_DARK)],
                                                         cx=0.4, cy=0.35, r=0.7)),
          el("circle", cx=90, cy=90, r=64, fill="none", stroke=GREEN_LIGHT, stroke_width=4),
          stroked("M58 92 L82 116 L124 66", BLACK, w=20, stroke_opacity=0.25, transform="translate(0 4)"),
          stroked("M58 92 L82 116 L124 66", CREAM, w=18))


@SHEET.picture("gs35_off", 180, 180)
def gs35_off(p):
    p.add(socket(90, 90, 80),
          el("circle", cx=90, cy=90, r=50, fill="none", stroke=GREY_LIGHT, stroke_width=14),
          el("circle", cx=90, cy=90, r=50, fill="none", stroke=GREY, stroke_width=4))


# Level 51 tells apart the dots it starts with from the player's own: a given dot is a green
# square in its socket (the player's are round), and the dot switched last wears an orange
# ring with four notches.
@SHEET.picture("gs51_given", 180, 180)
def gs51_given(p):
    p.add(socket(90, 90, 80),
          rrect(36, 36, 108, 108, 22, fill=p.linear([(0, GREEN_LIGHT), (60, GREEN), (100, GREEN_DARK)])),
          rrect(36, 36, 108, 108, 22, fill="none", stroke=GREEN_LIGHT, stroke_width=4),
          stroked("M62 92 L82 112 L120 68", BLACK, w=18, stroke_opacity=0.25, transform="translate(0 4)"),
          stroked("M62 92 L82 112 L120 68", CREAM, w=16))


@SHEET.picture("gs51_last", 180, 180)
def gs51_last(p):
    ring = [el("circle", cx=90, cy=90, r=82, fill="none", stroke=ORANGE_LIGHT, stroke_width=9)]
    for d in ("M90 2 V22", "M90 158 V178", "M2 90 H22", "M158 90 H178"):
        ring.append(stroked(d, ORANGE_LIGHT, w=10))
    p.add(el("circle", cx=90, cy=90, r=82, fill="none", stroke=BLACK, stroke_opacity=0.35,
             stroke_width=15))
    p.add(ring)


SHEET.panel("gs35_board", 860, 860)
SHEET.panel("gs51_board", 920, 920)


# ---- the nonograms ----------------------------------------------------------------------

@SHEET.picture("gs36_slot", 130, 130)
def gs36_slot(p):
    p.add(rrect(3, 3, 124, 124, 16, fill=SLATE_DARK, stroke=SLATE_EDGE, stroke_width=3))


@SHEET.picture("gs36_fill", 130, 130)
def gs36_fill(p):
    p.add(rrect(5, 9, 120, 118, 16, fill=BLACK, fill_opacity=0.35),
          rrect(5, 5, 120, 118, 16, fill=p.linear([(0, ORANGE_LIGHT), (100, ORANGE_DEEP)])),
          rrect(20, 20, 90, 88, 10, fill=ORANGE, stroke=ORANGE_LIGHT, stroke_width=3),
          gloss(p, 12, 10, 106, 44, 12, 0.4))


SHEET.panel("gs36_board", 1040, 1060)


def pictures():
    return SHEET.render()
