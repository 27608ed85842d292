"""The game's icons: for desktops (the window, the applications menu), the door at the centre
of the title emblem, cut square from the emblem itself so that the two always agree; for a
phone's home screen, the same door on a background that runs to every edge (a maskable icon),
small enough that the launcher's mask, a circle or any rounded square, cuts none of it."""

import re

from . import ui
from .svg import Picture, el, group

SIZE = 300  # the emblem's height: a square round the door at its centre
HOME = 480  # the home-screen icon; a launcher keeps at least the circle of 0.4 x HOME round its centre
DOOR_CENTRE = (302, 157)  # the middle of the emblem's door with its shadow (x 211-393, y 20-294)
DOOR_SCALE = 1.05  # its corners 173 units from the centre, inside that circle's 192


def desktop():
    emblem = ui.pictures()["ui/title_emblem.svg"]
    head = re.match(r'<svg [^>]*viewBox="0 0 (\d+) (\d+)"[^>]*>', emblem)
    width, height = int(head.group(1)), int(head.group(2))
    assert height == SIZE and width >= SIZE, "the emblem is no longer wider than it is high"
    body = emblem[head.end():emblem.rindex("</svg>")]
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">'
            '\n<g transform="translate(%d 0)">%s</g>\n</svg>\n'
            % (SIZE, SIZE, SIZE, SIZE, -(width - SIZE) // 2, body))


def home_screen():
    p = Picture("tessarine-maskable", HOME, HOME)
    c = HOME / 2
    # The rooms' wall behind every door, and the emblem's warm light round this one.
    p.add(el("rect", width=HOME, height=HOME, fill=p.linear([
        (0, "#2b2356"), (55, "#1b1738"), (100, "#110f24")])))
    p.add(el("circle", cx=c, cy=c, r=c, fill=p.radial([
        (0, "#ffd08a", 0.45), (50, ui.ORANGE, 0.15), (100, ui.ORANGE, 0)])))
    p.add(*ui.twinkles([(118, 150, 14, 0.9), (362, 332, 12, 0.8), (352, 118, 8, 0.6), (132, 342, 7, 0.5)]))
    x, y = DOOR_CENTRE
    p.add(group(ui.title_door(p, 300), transform="translate(%g %g) scale(%g)" % (
        round(c - x * DOOR_SCALE, 2), round(c - y * DOOR_SCALE, 2), DOOR_SCALE)))
    return p.svg()


def pictures():
    return {"icons/tessarine.svg": desktop(), "icons/tessarine-maskable.svg": home_screen()}
