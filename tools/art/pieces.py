"""The pictures of the piece levels (21, 24, 34), in assets/i/, and the hint pictures of 21
and 24.

Pieces are made of tiles, one picture a cell, so that a piece takes touches on its own cells
only. Each piece has its own colour and its own emblem on every tile, so that two pieces
never differ by colour alone; on level 24 the emblem of a piece's corner tile is also drawn,
faintly, on the board's cell where that corner belongs, and the way each L's tiles are drawn
(each tile drawn as its share of the L: joined to the L's other tiles, with its stretch of
the L's outline) makes them one slab, so that which cells make one piece is a shape too.
"""

import json
import math
import os

from .svg import (
    BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, CREAM, GOLD, GOLD_DARK, GOLD_DEEP, GOLD_LIGHT, GREEN,
    GREEN_DARK, GREEN_LIGHT, GREY, GREY_DARK, GREY_LIGHT, INK, ORANGE, ORANGE_DEEP,
    ORANGE_LIGHT, ORANGE_LIP, ROOT, SLATE_DARK, SLATE_EDGE, WHITE, Sheet, el, gloss, num,
    panel_shape, poly_path, rrect, star_points, stroked)

SHEET = Sheet("i")

RED_LIGHT = "#ff7a7a"
RED = "#d64545"
RED_LIP = "#8f2323"
VIOLET_LIGHT = "#c49bff"
VIOLET = "#8a5ad6"
VIOLET_LIP = "#55308f"

# Colour and emblem of each piece, by letter.
LOOKS = {
    "a": (ORANGE_LIGHT, ORANGE, ORANGE_LIP, "circle"),
    "b": (BLUE_LIGHT, BLUE, BLUE_LIP, "diamond"),
    "c": (GREEN_LIGHT, GREEN, GREEN_DARK, "triangle"),
    "d": (VIOLET_LIGHT, VIOLET, VIOLET_LIP, "star"),
}


def emblem(kind, cx, cy, s, **style):
    """A small shape centred at (cx, cy), s its radius."""
    if kind == "circle":
        return el("circle", cx=cx, cy=cy, r=s * 0.8, **style)
    if kind == "diamond":
        return el("path", d=poly_path([(cx, cy - s), (cx + s, cy), (cx, cy + s), (cx - s, cy)]), **style)
    if kind == "triangle":
        return el("path", d=poly_path([(cx, cy - s), (cx + s * 0.95, cy + s * 0.75),
                                       (cx - s * 0.95, cy + s * 0.75)]), **style)
    if kind == "square":
        return el("rect", x=cx - s * 0.75, y=cy - s * 0.75, width=s * 1.5, height=s * 1.5, **style)
    return el("path", d=poly_path(star_points(cx, cy, s * 1.1, s * 0.48)), **style)


def tile(p, size, light, mid, lip, kind, pad=4):
    """A piece's cell; kind None leaves it plain."""
    r = size * 0.16
    w = size - 2 * pad
    return [
        rrect(pad, pad + 4, w, w, r, fill=lip),
        rrect(pad, pad, w, w - 4, r, fill=p.linear([(0, light), (100, mid)])),
        gloss(p, pad + 6, pad + 4, w - 12, w * 0.4, r * 0.8, 0.3),
    ] + ([emblem(kind, size / 2, size / 2, size * 0.17, fill=WHITE, fill_opacity=0.75)] if kind else [])


# ---------------------------------------------------------------------------------------
# Level 34: packing
# ---------------------------------------------------------------------------------------

@SHEET.picture("gs34_board", 560, 560)
def gs34_board(p):
    p.add(panel_shape(p, 560, 560))
    for row in range(5):
        for col in range(5):
            x, y = 30 + 100 * col, 30 + 100 * row
            if (col, row) == (2, 2):
                # The blocked cell: a raised stone crossed out, unlike the sunken free cells.
                p.add(rrect(x + 4, y + 8, 92, 92, 14, fill=BLACK, fill_opacity=0.35))
                p.add(rrect(x + 4, y + 4, 92, 92, 14, fill=p.linear([(0, GREY_LIGHT), (100, GREY)])))
                p.add(stroked("M%d %d L%d %d M%d %d L%d %d" % (x + 28, y + 28, x + 72, y + 72,
                                                              x + 72, y + 28, x + 28, y + 72),
                              GREY_DARK, w=12))
            else:
                p.add(rrect(x + 6, y + 6, 88, 88, 12, fill=SLATE_DARK, stroke=SLATE_EDGE,
                            stroke_width=2, stroke_opacity=0.6))


for _letter, (_light, _mid, _lip, _kind) in LOOKS.items():
    SHEET.add("gs34_tile_" + _letter, 100, 100,
              lambda p, l=_light, m=_mid, lp=_lip, k=_kind: p.add(tile(p, 100, l, m, lp, k)))


@SHEET.picture("gs34_overlap", 100, 100)
def gs34_overlap(p):
    """Over a cell two pieces cover: a red frame round the cell, dark-edged so that it shows on
    every piece's colour, and a red badge with a white cross in its corner (a shape as well as
    a colour: the cell is covered twice)."""
    p.add(rrect(5, 5, 90, 90, 15, fill="none", stroke=INK, stroke_width=14, stroke_opacity=0.7))
    p.add(rrect(5, 5, 90, 90, 15, fill="none", stroke=RED, stroke_width=8))
    p.add(el("circle", cx=74, cy=26, r=20, fill=RED, stroke=INK, stroke_width=3))
    p.add(stroked("M66 18 L82 34 M82 18 L66 34", WHITE, w=6))


# ---------------------------------------------------------------------------------------
# Level 21: the key cut in four
# ---------------------------------------------------------------------------------------
# Key units: y up, the origin where the template puts the key's outline. The shaft is 124
# high, so every piece is at least a control's 120 in its smaller dimension. Each cut has its
# own form (a chevron, a round tab, a step), so each piece fits its own place only.

KEY_AT = (0, 280)        # where the outline's origin lies in the level's frame
HALF = 62                # half the shaft's height
BOW_C, BOW_R, HOLE_R = (-300, 0), 170, 70
GOLD_EDGE = "#8a5a08"


def _arc(cx, cy, r, a0, a1, steps):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


_BOW_X = BOW_C[0] + math.sqrt(BOW_R ** 2 - HALF ** 2)
_BOW_A = math.degrees(math.asin(HALF / BOW_R))
# The cuts, from the top of the shaft to its bottom.
CUT1 = [(-120, HALF), (-90, 0), (-120, -HALF)]
CUT2 = [(70, HALF), (70, 28)] + _arc(70, 0, 28, 90, -90, 12) + [(70, -HALF)]
CUT3 = [(230, HALF), (230, 8), (260, 8), (260, -HALF)]

def _bow():
    # Top of the shaft, the chevron, bottom of the shaft, then the ring's long way round.
    ring = _arc(BOW_C[0], BOW_C[1], BOW_R, -_BOW_A, -360 + _BOW_A, 72)
    return [(_BOW_X, HALF)] + CUT1 + [(_BOW_X, -HALF)] + ring[1:-1]


KEY_PIECES = [
    _bow(),
    # Two lengths of the shaft: the first carries the round tab, the second its socket.
    CUT2 + list(reversed(CUT1)),
    CUT3 + list(reversed(CUT2)),
    # The tip with the bit's three teeth.
    [(400, HALF), (440, 0), (400, -HALF), (400, -170), (365, -170), (365, -125), (330, -125),
     (330, -180), (295, -180), (295, -135), (260, -135)] + list(reversed(CUT3)),
]


def bbox(points):
    xs, ys = [x for x, _ in points], [y for _, y in points]
    return min(xs), min(ys), max(xs), max(ys)


def piece_box(i):
    """(width, height, centre x, centre y) of piece i in key units, whole numbers outward."""
    x0, y0, x1, y1 = bbox(KEY_PIECES[i])
    x0, y0, x1, y1 = math.floor(x0), math.floor(y0), math.ceil(x1), math.ceil(y1)
    return x1 - x0, y1 - y0, (x0 + x1) / 2, (y0 + y1) / 2


def place(i):
    """Where piece i's pivot belongs in the level's frame."""
    _, _, cx, cy = piece_box(i)
    return (KEY_AT[0] + cx, KEY_AT[1] + cy)


def _svg_points(points, ox, oy, s=1.0):
    """Key points (y up) into a picture's units (y down) from its top-left (ox, oy)."""
    return [((x - ox) * s, (oy - y) * s) for x, y in points]


def key_piece_shape(p, i, ox, oy, s=1.0):
    pts = _svg_points(KEY_PIECES[i], ox, oy, s)
    d = poly_path(pts)
    if i == 0:
        hx, hy = (BOW_C[0] - ox) * s, (oy - BOW_C[1]) * s
        d += " " + poly_path([(hx + HOLE_R * s * math.cos(math.radians(a)),
                               hy + HOLE_R * s * math.sin(math.radians(a))) for a in range(0, 360, 5)])
    shade = p.linear([(0, GOLD_LIGHT), (50, GOLD), (100, GOLD_DEEP)])
    return [
        el("path", d=d, fill=BLACK, fill_opacity=0.3, fill_rule="evenodd",
           transform="translate(0 %s)" % num(5 * s)),
        el("path", d=d, fill=shade, fill_rule="evenodd", stroke=GOLD_EDGE, stroke_width=5 * s,
           stroke_linejoin="round"),
    ]


for _i in range(4):
    _w, _h, _cx, _cy = piece_box(_i)
    SHEET.add("gs21_piece%d" % _i, _w, _h,
              lambda p, i=_i, w=_w, h=_h, cx=_cx, cy=_cy: p.add(key_piece_shape(p, i, cx - w / 2, cy + h / 2)))

PLATE_W, PLATE_H = 1000, 440


@SHEET.picture("gs21_outline", PLATE_W, PLATE_H)
def gs21_outline(p):
    """The plate the key lies on: its outline, a light border about 20 units wide round a dark
    hollow, and the cuts drawn faintly inside, so each piece's place can be seen."""
    p.add(panel_shape(p, PLATE_W, PLATE_H))
    # The plate is centred 10 units above the key's origin.
    ox, oy = -PLATE_W / 2, PLATE_H / 2 + 10
    for i in range(4):
        pts = _svg_points(KEY_PIECES[i], ox, oy)
        p.add(el("path", d=poly_path(pts), fill="none", stroke=CREAM, stroke_opacity=0.55,
                 stroke_width=22, stroke_linejoin="round"))
    for i in range(4):
        d = poly_path(_svg_points(KEY_PIECES[i], ox, oy))
        if i == 0:
            hx, hy = BOW_C[0] - ox, oy - BOW_C[1]
            d += " " + poly_path([(hx + HOLE_R * math.cos(math.radians(a)), hy + HOLE_R * math.sin(math.radians(a)))
                                  for a in range(0, 360, 5)])
        p.add(el("path", d=d, fill=INK, fill_rule="evenodd"))
    for cut in (CUT1, CUT2, CUT3):
        p.add(el("path", d=poly_path(_svg_points(cut, ox, oy), close=False), fill="none",
                 stroke=CREAM, stroke_opacity=0.35, stroke_width=4, stroke_dasharray="10 8"))


@SHEET.picture("h21", 720, 300)
def h21(p):
    """The hint: the key whole, as the pieces make it."""
    s = 720 / 940.0
    for i in range(4):
        p.add(key_piece_shape(p, i, -475, 190, s))


def _check_level21():
    """The template's pieces must be the pictures' size and belong where the outline is
    drawn; the template is hand-written, so the art holds it to the same geometry."""
    path = os.path.join(ROOT, "assets", "p", "GS21.json")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    pieces = {c["name"]: c for c in doc["children"]}
    plate = pieces["Outline"]
    if tuple(plate["pos"]) != (KEY_AT[0], KEY_AT[1] + 10) or tuple(plate["size"]) != (PLATE_W, PLATE_H):
        raise ValueError("GS21.json: Outline is not where the key's outline is drawn")
    for i in range(4):
        node = pieces["Piece%d" % i]
        w, h, _, _ = piece_box(i)
        if tuple(node["size"]) != (w, h) or tuple(node["pos"]) != place(i):
            raise ValueError("GS21.json: Piece%d should be %s at %s" % (i, (w, h), place(i)))


# ---------------------------------------------------------------------------------------
# Level 24: four L pieces round an empty centre
# ---------------------------------------------------------------------------------------
# The board, the hint and the tiles follow the level's template: its answer grid says which
# cells the frame has and where each corner symbol goes, and its pieces' lists say how each L
# lies in the answer.

SYMBOL_KINDS = {1: "circle", 2: "square", 3: "triangle", 4: "star"}   # gs24_sym1 ... gs24_sym4


def _level24():
    with open(os.path.join(ROOT, "assets", "p", "GS24.json"), encoding="utf-8") as f:
        doc = json.load(f)
    frame = next(c for c in doc["children"] if c["name"] == "Frame")
    gs24 = next(c for c in frame["components"] if c["type"] == "GS24")
    pieces = []
    for node in frame["children"]:
        obj = next((c for c in node.get("components", []) if c["type"] == "GS24Obj"), None)
        if obj:
            letter = _tiles24(node)[0][0]
            lists = [obj["arrDir%d" % r] for r in range(4)]
            pieces.append((letter, obj["arrPos"], lists))
    return gs24["inW"], gs24["arrMaAnswer"], pieces


def _tiles24(node):
    """A piece's tiles as (letter, name, column, row): its 2 x 2 box's cells, row 0 at the top."""
    out = []
    for child in node.get("children", []):
        picture = child["components"][0].get("picture", "")
        if picture.startswith("i/gs24_tile_"):
            x, y = child["pos"]
            out.append((picture[len("i/gs24_tile_")], child["name"], int(x + 80) // 160, int(80 - y) // 160))
    return out


def _pieces24():
    """Each piece's letter and its tiles (name, (column, row from the top)) as the template
    lays them."""
    with open(os.path.join(ROOT, "assets", "p", "GS24.json"), encoding="utf-8") as f:
        doc = json.load(f)
    frame = next(c for c in doc["children"] if c["name"] == "Frame")
    out = {}
    for node in frame["children"]:
        tiles = _tiles24(node)
        if tiles:
            out[tiles[0][0]] = [(name, (c, r)) for _, name, c, r in tiles]
    return out


def _outline_parts(cells, cell, inset, convex_r, concave_r, x0=0, y0=0):
    """The outline of a group of cells, `inset` inside their outer edge, its convex corners
    rounded by convex_r and its concave ones by concave_r, cell (0, 0)'s corner at (x0, y0):
    its pieces in order round it, ("L", start, end) and ("A", start, end, radius, sweep)."""
    edges = {}
    for c, r in cells:
        left, top, right, bottom = c * cell, r * cell, (c + 1) * cell, (r + 1) * cell
        for a, b in (((left, top), (right, top)), ((right, top), (right, bottom)), ((right, bottom), (left, bottom)),
                     ((left, bottom), (left, top))):
            if (b, a) in edges:
                del edges[(b, a)]
            else:
                edges[(a, b)] = True
    following = {a: b for a, b in edges}
    start = min(following)
    loop, at = [start], following[start]
    while at != start:
        loop.append(at)
        at = following[at]

    def direction(a, b):
        return ((b[0] > a[0]) - (b[0] < a[0]), (b[1] > a[1]) - (b[1] < a[1]))

    arcs = []
    n = len(loop)
    for i in range(n):
        din = direction(loop[i - 1], loop[i])
        dout = direction(loop[i], loop[(i + 1) % n])
        if din == dout:
            continue
        # Inside lies to the right of the way round (clockwise, y down).
        nx, ny = -din[1] - dout[1], din[0] + dout[0]
        x, y = x0 + loop[i][0] + inset * nx, y0 + loop[i][1] + inset * ny
        convex = din[0] * dout[1] - din[1] * dout[0] > 0
        rad = convex_r if convex else concave_r
        arcs.append(("A", (x - din[0] * rad, y - din[1] * rad), (x + dout[0] * rad, y + dout[1] * rad), rad,
                     1 if convex else 0))
    parts = []
    for k, arc in enumerate(arcs):
        parts.append(arc)
        parts.append(("L", arc[2], arcs[(k + 1) % len(arcs)][1]))
    return parts


def _outline(cells, cell, inset, convex_r, concave_r, x0=0, y0=0):
    """The same outline as one closed path."""
    d = []
    for part in _outline_parts(cells, cell, inset, convex_r, concave_r, x0, y0):
        if part[0] == "A":
            (sx, sy), (ex, ey), rad, sweep = part[1:]
            d.append("%s%s %s A%s %s 0 0 %d %s %s" % ("L" if d else "M", num(sx), num(sy), num(rad), num(rad), sweep,
                                                     num(ex), num(ey)))
    return " ".join(d) + " Z"


def _corner_rect(x0, y0, x1, y1, r, rounded):
    """A rectangle as a path whose corners (top-left, top-right, bottom-right, bottom-left)
    are rounded by r where `rounded` says so and square elsewhere."""
    tl, tr, br, bl = (r if k else 0 for k in rounded)
    d = "M%s %s H%s" % (num(x0 + tl), num(y0), num(x1 - tr))
    if tr:
        d += " A%s %s 0 0 1 %s %s" % (num(tr), num(tr), num(x1), num(y0 + tr))
    d += " V%s" % num(y1 - br)
    if br:
        d += " A%s %s 0 0 1 %s %s" % (num(br), num(br), num(x1 - br), num(y1))
    d += " H%s" % num(x0 + bl)
    if bl:
        d += " A%s %s 0 0 1 %s %s" % (num(bl), num(bl), num(x0), num(y1 - bl))
    d += " V%s" % num(y0 + tl)
    if tl:
        d += " A%s %s 0 0 1 %s %s" % (num(tl), num(tl), num(x0 + tl), num(y0))
    return d + " Z"


def slab_tile(p, cells, own, cell, light, mid, lip, pad=4):
    """One tile of a piece (the cell `own` of `cells`, column and row from the top), drawn as
    its share of the whole piece: toward the piece's other tiles it runs to its edge square,
    so that they join into one slab, and it carries its stretch of one dark outline round
    all the piece's cells, so that a piece reads as one shape and two pieces side by side
    stay apart by more than the gaps inside one (which are none)."""
    c, r = own
    left, right, up, down = ((c + dc, r + dr) in cells for dc, dr in ((-1, 0), (1, 0), (0, -1), (0, 1)))
    x0, x1 = (0 if left else pad), (cell if right else cell - pad)
    y0 = 0 if up else pad
    rad = cell * 0.16
    corners = (not left and not up, not right and not up, not right and not down, not left and not down)
    # The gradient runs over the piece's two rows as one.
    face = p.linear([(0, light), (100, mid)], 0, pad - cell * r, 0, 2 * cell - 2 * pad - cell * r, user=True)
    out = []
    if not down:
        out.append(el("path", d=_corner_rect(x0, y0 + (0 if up else 4), x1, cell, rad, corners), fill=lip))
    out.append(el("path", d=_corner_rect(x0, y0, x1, cell if down else cell - 2 * pad, rad, corners), fill=face))
    if not up:
        # The shine along the slab's upper edges, joined with a neighbour's that shines too.
        shines = [(c + dc, r) in cells and (c + dc, r - 1) not in cells for dc in (-1, 1)]
        gx0 = 0 if shines[0] else x0 + 6
        gx1 = cell if shines[1] else x1 - 6
        gr = rad * 0.8
        p_ = _corner_rect(gx0, pad + 4, gx1, pad + 4 + (cell - 2 * pad) * 0.4, gr,
                          (not shines[0], not shines[1], not shines[1], not shines[0]))
        out.append(el("path", d=p_, fill=p.linear([(0, WHITE, 0.3), (100, WHITE, 0)])))
    d = []
    for part in _outline_parts(cells, cell, pad + 3, rad - 3, 6, -cell * c, -cell * r):
        (sx, sy), (ex, ey) = part[1], part[2]
        if part[0] == "A":
            mx, my = (sx + ex) / 2, (sy + ey) / 2
            if 0 <= mx < cell and 0 <= my < cell:
                d.append("M%s %s A%s %s 0 0 %d %s %s" % (num(sx), num(sy), num(part[3]), num(part[3]), part[4],
                                                        num(ex), num(ey)))
            continue
        # A straight stretch, cut to the tile's square.
        if sx == ex and 0 <= sx < cell:
            lo, hi = max(min(sy, ey), 0), min(max(sy, ey), cell)
            if lo < hi:
                d.append("M%s %s L%s %s" % (num(sx), num(lo), num(sx), num(hi)))
        elif sy == ey and 0 <= sy < cell:
            lo, hi = max(min(sx, ex), 0), min(max(sx, ex), cell)
            if lo < hi:
                d.append("M%s %s L%s %s" % (num(lo), num(sy), num(hi), num(sy)))
    out.append(el("path", d=" ".join(d), fill="none", stroke=INK, stroke_width=6, stroke_opacity=0.9))
    return out


def _placed(w, answer, pieces):
    """Each piece's cells in the answer: [(letter, {(col, row): value})], found by trying
    every rotation and grid point until the piece lays only what the answer holds."""
    out = []
    for letter, offsets, lists in pieces:
        for values in lists:
            found = None
            for gy in range(-1, w):
                for gx in range(-1, w):
                    cells = {(gx + int(o[0]), gy + int(o[1])): v for o, v in zip(offsets, values) if v}
                    if all(0 <= c < w and 0 <= r < w and answer[c + w * r] == v for (c, r), v in cells.items()):
                        found = cells
            if found:
                out.append((letter, found))
                break
    return out


@SHEET.picture("gs24_board", 700, 700)
def gs24_board(p):
    """The board shows, faintly, where the frame of twelve cells lies and the symbol each
    corner wants; the centre stays dark."""
    w, answer, _ = _level24()
    p.add(panel_shape(p, 700, 700))
    for row in range(w):
        for col in range(w):
            x, y = 30 + 160 * col, 30 + 160 * (w - 1 - row)
            v = answer[col + w * row]
            if v == 0:
                p.add(rrect(x + 8, y + 8, 144, 144, 20, fill=BLACK, fill_opacity=0.35))
                continue
            p.add(rrect(x + 8, y + 8, 144, 144, 20, fill=SLATE_DARK, stroke=CREAM,
                        stroke_opacity=0.28, stroke_width=4, stroke_dasharray="14 10"))
            if v in SYMBOL_KINDS:
                p.add(emblem(SYMBOL_KINDS[v], x + 80, y + 80, 40, fill=CREAM, fill_opacity=0.3))


for _letter, _tiles in _pieces24().items():
    for _name, _own in _tiles:
        SHEET.add("gs24_tile_%s%s" % (_letter, _name[-1]), 160, 160,
                  lambda p, c=[t for _, t in _tiles], o=_own, lk=LOOKS[_letter]:
                  p.add(slab_tile(p, c, o, 160, lk[0], lk[1], lk[2])))

for _v, _kind in SYMBOL_KINDS.items():
    SHEET.add("gs24_sym%d" % _v, 90, 90,
              lambda p, k=_kind: p.add(emblem(k, 45, 45, 36, fill=INK, fill_opacity=0.85)))


@SHEET.picture("h24", 420, 420)
def h24(p):
    """The hint: the four Ls in their corners, each with its symbol on the corner tile."""
    w, answer, pieces = _level24()
    cell, x0, y0 = 96, 18, 18
    p.add(rrect(4, 4, 412, 412, 30, fill=SLATE_DARK, stroke=SLATE_EDGE, stroke_width=3))
    for letter, cells in _placed(w, answer, pieces):
        light, mid, lip, _ = LOOKS[letter]
        # Each L drawn whole, one shape, so that the hint tells the pieces apart by their
        # outlines as well as by their colours.
        p.add(el("path", d=_outline([(c, w - 1 - r) for c, r in cells], cell, 3, 14, 4, x0, y0),
                 fill=p.linear([(0, light), (100, mid)]), stroke=lip, stroke_width=3))
        for (c, r), v in cells.items():
            if v in SYMBOL_KINDS:
                x, y = x0 + cell * c, y0 + cell * (w - 1 - r)
                p.add(emblem(SYMBOL_KINDS[v], x + cell / 2, y + cell / 2, 24, fill=INK, fill_opacity=0.85))


def pictures():
    _check_level21()
    return SHEET.render()
