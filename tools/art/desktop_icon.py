"""The game's icon for desktops (the window, the applications menu): the door at the centre
of the title emblem, cut square from the emblem itself so that the two always agree."""

import re

from . import ui

SIZE = 300  # the emblem's height: a square round the door at its centre


def pictures():
    emblem = ui.pictures()["ui/title_emblem.svg"]
    head = re.match(r'<svg [^>]*viewBox="0 0 (\d+) (\d+)"[^>]*>', emblem)
    width, height = int(head.group(1)), int(head.group(2))
    assert height == SIZE and width >= SIZE, "the emblem is no longer wider than it is high"
    body = emblem[head.end():emblem.rindex("</svg>")]
    icon = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">'
            '\n<g transform="translate(%d 0)">%s</g>\n</svg>\n'
            % (SIZE, SIZE, SIZE, SIZE, -(width - SIZE) // 2, body))
    return {"icons/tessarine.svg": icon}
