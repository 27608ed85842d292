"""The drawing library of the game's pictures: an SVG writer, the palette, shapes and paths,
and the pieces of the game's look that several families draw (the slate panel, the level
square, the padlock, a glyph over its shadow). It draws no picture itself; each family module
of this package draws its own with it (see README.md).

The look, in one place: a calm blue-violet dark, the game's orange (#f08a05) as the warm
accent, slate panels, light falling from the top left (highlights on top and left edges,
shadows below and to the right), one family of corner radii, and glyphs in cream.

Only what SDL_image's rasteriser draws is used: shapes, paths, transforms, hex colours,
opacities, strokes and linear/radial gradients. Cut-outs (keyholes, the hole in a gear)
are made with fill-rule="evenodd" rather than masks, which it would drop. Every picture's
viewBox is its size in canvas units, because the game sizes images from it.
"""

import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


# ---------------------------------------------------------------------------------------
# Palette
# ---------------------------------------------------------------------------------------

ORANGE = "#f08a05"
ORANGE_LIGHT = "#ffb43c"
ORANGE_DEEP = "#d86f00"
ORANGE_LIP = "#a24e00"

BLUE_LIGHT = "#5aa6f5"
BLUE = "#2f74d6"
BLUE_LIP = "#1b468f"

SLATE_LIGHT = "#343a5c"
SLATE = "#23273f"
SLATE_DARK = "#181a2c"
SLATE_EDGE = "#5b6492"
SLATE_LIP = "#0f1120"

GOLD_PALE = "#fff0a8"
GOLD_LIGHT = "#ffd75e"
GOLD = "#f5b325"
GOLD_DEEP = "#d28b12"
GOLD_DARK = "#9c620a"

GREEN_LIGHT = "#72d486"
GREEN = "#3fa75c"
GREEN_DARK = "#23703a"

GREY_LIGHT = "#6a6e82"
GREY = "#4a4d5e"
GREY_DARK = "#32343f"
GREY_LIP = "#1e1f27"

CREAM = "#fff5e2"
WHITE = "#ffffff"
BLACK = "#000000"
INK = "#2a1838"  # the dark of keyholes and other cut-in marks

WOOD_LIGHT = "#c77a3e"
WOOD = "#a65d2c"
WOOD_DARK = "#7a3f1b"
WOOD_DEEP = "#5a2c12"

# Corner radii family: panels 60, level squares 40, small insets 20.
R_PANEL = 60
R_SQUARE = 40

# ---------------------------------------------------------------------------------------
# A tiny SVG writer
# ---------------------------------------------------------------------------------------


def num(v):
    """Short, exact-enough numbers keep the files small and diffs readable."""
    if isinstance(v, str):
        return v
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0")


def attrs(d):
    parts = []
    for k, v in d.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if name == "viewbox":
            name = "viewBox"
        parts.append('%s="%s"' % (name, num(v)))
    return " ".join(parts)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(kw))


def group(children, **kw):
    a = attrs(kw)
    head = "<g %s>" % a if a else "<g>"
    return head + "".join(children) + "</g>"


class Picture:
    def __init__(self, name, w, h):
        self.name, self.w, self.h = name, w, h
        self.defs = []
        self.body = []
        self.count = 0

    def _id(self, kind):
        self.count += 1
        return "%s%d" % (kind, self.count)

    @staticmethod
    def _coord(user):
        # The rasteriser reads a plain number in a box-relative gradient as user units, not
        # as a fraction of the box, which flattens the gradient to its last colour. Fractions
        # of the shape's box are therefore always written in percent.
        if user:
            return num
        return lambda v: num(v * 100) + "%"

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, colour = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            extra = ' stop-opacity="%s"' % num(op) if op != 1 else ""
            out.append('<stop offset="%s%%" stop-color="%s"%s/>' % (num(off), colour, extra))
        return "".join(out)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient; coordinates are fractions of the shape's box unless user."""
        gid = self._id("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = self._coord(user)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s'
                         "</linearGradient>" % (gid, c(x1), c(y1), c(x2), c(y2), units,
                                                self._stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = self._coord(user)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (gid, c(cx), c(cy), c(r), units, self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, *items):
        for item in items:
            if isinstance(item, (list, tuple)):
                self.body.extend(item)
            else:
                self.body.append(item)

    def svg(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" '
                'height="%d">' % (self.w, self.h, self.w, self.h))
        lines = [head]
        if self.defs:
            lines.append("<defs>")
            lines.extend(self.defs)
            lines.append("</defs>")
        lines.extend(self.body)
        lines.append("</svg>")
        return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------
# Shape helpers
# ---------------------------------------------------------------------------------------


def rrect(x, y, w, h, r, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=r, ry=r, **kw)


def rrect_path(x, y, w, h, r):
    """A rounded rectangle as a path, so it can be combined with holes."""
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s "
            "V%s A%s %s 0 0 1 %s %sZ" % tuple(num(v) for v in (
                x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                x + r, r, r, x, y + h - r, y + r, r, r, x + r, y)))


def circle_path(cx, cy, r):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %sZ" % tuple(num(v) for v in (
        cx - r, cy, r, r, cx + r, cy, r, r, cx - r, cy))


def poly_path(points, close=True):
    d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + ("Z" if close else "")


def star_points(cx, cy, outer, inner, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle_path(cx, cy, r, waist=0.16):
    """A four-point sparkle: the cross of light a polished thing throws."""
    w = r * waist
    return ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %sZ" % tuple(num(v) for v in (
        cx, cy - r,
        cx + w, cy - w, cx + r, cy,
        cx + w, cy + w, cx, cy + r,
        cx - w, cy + w, cx - r, cy,
        cx - w, cy - w, cx, cy - r)))


def keyhole_path(cx, cy, s):
    """One closed contour (a circle opening into a tapering slot), so evenodd cuts it clean."""
    r = 0.5 * s
    half_top, half_bottom = 0.22 * s, 0.38 * s
    bottom = cy + 1.35 * s
    # Where the slot leaves the circle, measured from the circle's lowest point.
    a = math.asin(half_top / r)
    yx = cy + r * math.cos(a)
    return ("M%s %s A%s %s 0 1 1 %s %s L%s %s L%s %sZ" % tuple(num(v) for v in (
        cx - half_top, yx, r, r, cx + half_top, yx,
        cx + half_bottom, bottom, cx - half_bottom, bottom)))


def gloss(pic, x, y, w, h, r, strength=0.45):
    """The soft shine along a shape's upper half: light from above, fading downwards."""
    fill = pic.linear([(0, WHITE, strength), (100, WHITE, 0)])
    return rrect(x, y, w, h, r, fill=fill)


def stroked(d, c, w=12, **kw):
    kw.setdefault("fill", "none")
    return el("path", d=d, stroke=c, stroke_width=w, stroke_linecap="round",
              stroke_linejoin="round", **kw)


def tick_badge(cx, cy, r):
    """The sign of a line that adds up: a white tick on a green disc, its shadow below; the
    tick spans most of the disc so that it reads at phone size."""
    return [el("circle", cx=cx, cy=cy + r * 0.12, r=r, fill=BLACK, fill_opacity=0.3),
            el("circle", cx=cx, cy=cy, r=r, fill=GREEN_DARK, stroke=WHITE, stroke_width=r * 0.16),
            stroked("M%s %s L%s %s L%s %s" % tuple(num(v) for v in (
                cx - r * 0.56, cy + r * 0.02, cx - r * 0.16, cy + r * 0.42, cx + r * 0.58, cy - r * 0.4)),
                WHITE, w=r * 0.3)]


def filled(d, c, round_edge=0, evenodd=False):
    kw = dict(d=d, fill=c)
    if evenodd:
        kw["fill_rule"] = "evenodd"
    if round_edge:
        kw.update(stroke=c, stroke_width=round_edge, stroke_linejoin="round")
    return el("path", **kw)


def polygon_points(cx, cy, r, n, rot=-90):
    """The corners of a regular n-gon of radius r, the first at angle rot (degrees)."""
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


# ---------------------------------------------------------------------------------------
# Pieces of the game's look that several families draw
# ---------------------------------------------------------------------------------------


def panel_shape(p, w, h):
    out = []
    out.append(rrect(6, 14, w - 12, h - 14, R_PANEL, fill=BLACK, fill_opacity=0.35))
    out.append(rrect(4, 4, w - 8, h - 14, R_PANEL, fill=p.linear([
        (0, SLATE_LIGHT), (100, SLATE_DARK)])))
    out.append(rrect(4, 4, w - 8, h - 14, R_PANEL, fill="none", stroke=SLATE_EDGE,
                     stroke_width=6))
    # A fine inner line that catches the light along the top.
    out.append(rrect(18, 18, w - 36, h - 42, R_PANEL - 14, fill="none",
                     stroke=p.linear([(0, WHITE, 0.22), (35, WHITE, 0.04), (100, WHITE, 0)]),
                     stroke_width=3))
    out.append(rrect(10, 10, w - 20, min(180, h * 0.2), R_PANEL - 6,
                     fill=p.linear([(0, WHITE, 0.08), (100, WHITE, 0)])))
    return out



def level_square(p, light, mid, deep, lip, rim):
    return [
        rrect(8, 16, 164, 160, R_SQUARE, fill=BLACK, fill_opacity=0.3),
        rrect(8, 12, 164, 160, R_SQUARE, fill=lip),
        rrect(8, 4, 164, 160, R_SQUARE, fill=p.linear([(0, light), (55, mid), (100, deep)])),
        rrect(10, 6, 160, 156, R_SQUARE - 2, fill="none", stroke=rim, stroke_width=4),
        gloss(p, 20, 12, 140, 64, 28, 0.35),
    ]



def padlock(c, cx, cy, s, shackle_w=None):
    """A padlock centred on its body; s is the body width."""
    bw, bh = s, s * 0.78
    x, y = cx - bw / 2, cy - bh / 2
    sr = bw * 0.3
    sw = shackle_w or s * 0.16
    shackle = "M%s %s V%s A%s %s 0 0 1 %s %s V%s" % tuple(num(v) for v in (
        cx - sr, y + 2, y - sr * 0.55, sr, sr, cx + sr, y - sr * 0.55, y + 2))
    return [
        stroked(shackle, c, w=sw),
        filled(rrect_path(x, y, bw, bh, s * 0.18) + keyhole_path(cx, cy - bh * 0.12, s * 0.16),
               c, evenodd=True),
    ]



def goal_flag(cx, cy, s, ink=INK, light=CREAM):
    """The goal's mark: a chequered flag on its pole, s high, centred on (cx, cy). It stands
    beside what a level asks for (a code to reach, a sum, a picture of the end)."""
    x0, y0 = cx - s * 0.3, cy - s * 0.5
    fw, fh = s * 0.62, s * 0.42
    out = [el("rect", x=x0 - s * 0.05, y=y0, width=s * 0.1, height=s, rx=s * 0.05, fill=ink)]
    out.append(el("rect", x=x0, y=y0, width=fw, height=fh, fill=ink))
    cw, ch = fw / 4, fh / 3
    for row in range(3):
        for col in range(4):
            if (row + col) % 2 == 0:
                out.append(el("rect", x=x0 + col * cw + s * 0.02, y=y0 + row * ch + s * 0.02,
                              width=cw - s * 0.02, height=ch - s * 0.02, fill=light))
    return out


def goal_plate(p, x, y, w, h):
    """The brass plate a goal is shown on, set into a board."""
    return [
        rrect(x, y + 4, w, h, 16, fill=BLACK, fill_opacity=0.35),
        rrect(x, y, w, h, 16, fill=p.linear([(0, "#ffe08a"), (45, "#e3b85c"), (100, "#b9832c")])),
        rrect(x + 2, y + 2, w - 4, h - 4, 14, fill="none", stroke="#fff2c4", stroke_opacity=0.6,
              stroke_width=3),
    ]


def glyph(p, draw, shadow=0.22):
    """A cream glyph over a soft dark copy a little lower, so it stays legible on orange, blue
    or slate: draw(colour) returns the glyph's elements in that colour."""
    p.add(group(draw(BLACK), opacity=shadow, transform="translate(0 4)"))
    p.add(draw(CREAM))


# ---------------------------------------------------------------------------------------
# A family's pictures and the tables it reads from the code
# ---------------------------------------------------------------------------------------


class Sheet:
    """The pictures of one family, all in one folder under assets/. Mark each drawing function
    @sheet.picture("name", w, h), or call sheet.add(name, w, h, draw) in a loop, and
    sheet.panel(name, w, h) for a board that is the slate panel alone; the module's pictures()
    returns sheet.render()."""

    def __init__(self, folder):
        self.folder = folder
        self.items = []

    def add(self, name, w, h, draw):
        self.items.append((name, w, h, draw))

    def picture(self, name, w, h):
        def wrap(draw):
            self.add(name, w, h, draw)
            return draw
        return wrap

    def panel(self, name, w, h):
        """A board that is the slate panel alone, w x h."""
        self.add(name, w, h, lambda p: p.add(panel_shape(p, w, h)))

    def render(self):
        """{path under assets/: SVG text} of every picture; a name used twice is a fault."""
        out = {}
        for name, w, h, draw in self.items:
            path = "%s/%s.svg" % (self.folder, name)
            if path in out:
                raise ValueError("%s is drawn twice" % path)
            pic = Picture(name, w, h)
            draw(pic)
            out[path] = pic.svg()
        return out


def code_table(header, name):
    """A table of integers the game's code owns, read from its header (a path from the
    repository root), so that a picture never carries its own copy: the rows (tuples) of
    `static constexpr int STEPS[2][3] = {{1, 0, 1}, {0, 1, 1}};`, the values of a flat
    `int X[] = {1, 2};`."""
    with open(os.path.join(ROOT, header), encoding="utf-8") as f:
        text = re.sub(r"//[^\n]*", "", f.read())
    m = re.search(r"\b%s\s*(?:\[[^\]]*\]\s*)+=\s*\{(.*?)\}\s*;" % re.escape(name), text, re.S)
    if not m:
        raise ValueError("%s: no table %s" % (header, name))
    rows = re.findall(r"\{([^{}]*)\}", m.group(1))
    if not rows:
        return list(_ints(m.group(1)))
    return [_ints(row) for row in rows]


def _ints(text):
    return tuple(int(v) for v in text.split(",") if v.strip())
