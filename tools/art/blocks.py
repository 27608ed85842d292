"""The sliding blocks of level 27: the board with its exit, the blocks, and the hint.

The crate (block 0) is the one that matters: the only gold block, banded and starred. The
exit is a gap in the frame under columns 1 and 2 of the bottom row, as wide as the crate,
marked with gold chevrons pointing out; the hint shows the crate standing on it. The other
blocks are plain: a stone post, a wooden plank and two slate boxes.
"""

from .svg import (BLACK, CREAM, GOLD, GOLD_DARK, GOLD_DEEP, GOLD_LIGHT, GOLD_PALE, GREY,
                  GREY_DARK, GREY_LIGHT, GREY_LIP, INK, SLATE, SLATE_DARK, SLATE_EDGE,
                  SLATE_LIGHT, SLATE_LIP, WHITE, WOOD, WOOD_DARK, WOOD_DEEP, WOOD_LIGHT, Sheet,
                  el, gloss, group, num, panel_shape, poly_path, rrect, star_points)

SHEET = Sheet("i")

CW, CH = 200, 124              # a cell of the blocks' frame
FRAME_W, FRAME_H = 880, 600    # the board picture, centred on the 4 x 4 grid
GX, GY = (FRAME_W - 4 * CW) / 2, (FRAME_H - 4 * CH) / 2   # the grid's top-left in it
EXIT_COLS = (1, 2)


def block(p, x, y, w, h, light, mid, dark, lip, r=18):
    return [
        rrect(x + 3, y + 9, w - 6, h - 9, r, fill=BLACK, fill_opacity=0.4),
        rrect(x + 3, y + 6, w - 6, h - 9, r, fill=lip),
        rrect(x + 3, y + 2, w - 6, h - 10, r, fill=p.linear([(0, light), (55, mid), (100, dark)])),
        rrect(x + 7, y + 6, w - 14, h - 18, r - 4, fill="none", stroke=light, stroke_width=3,
              stroke_opacity=0.6),
        gloss(p, x + 14, y + 6, w - 28, min(40, h * 0.3), r * 0.6, 0.22),
    ]


def crate(p, x, y, w, h):
    out = block(p, x, y, w, h, GOLD_LIGHT, GOLD, GOLD_DEEP, GOLD_DARK, 22)
    # Bands round the crate and a star on it: the piece to bring out reads by its marks too.
    inset = 22
    out.append(rrect(x + inset, y + inset - 4, w - 2 * inset, h - 2 * inset - 4, 12, fill="none",
                     stroke=GOLD_DARK, stroke_width=8))
    out.append(el("line", x1=x + inset, y1=y + inset - 4, x2=x + w - inset, y2=y + h - inset - 8,
                  stroke=GOLD_DARK, stroke_width=8, stroke_opacity=0.55))
    out.append(el("line", x1=x + w - inset, y1=y + inset - 4, x2=x + inset, y2=y + h - inset - 8,
                  stroke=GOLD_DARK, stroke_width=8, stroke_opacity=0.55))
    cx, cy = x + w / 2, y + h / 2 - 4
    out.append(el("circle", cx=cx, cy=cy, r=min(w, h) * 0.26, fill=GOLD_DARK))
    out.append(el("path", d=poly_path(star_points(cx, cy + 2, min(w, h) * 0.2, min(w, h) * 0.085)),
                  fill=GOLD_PALE, stroke=GOLD_DEEP, stroke_width=3, stroke_linejoin="round"))
    return out


def chevrons(x, y, w, h, colour, opacity=1.0):
    """Arrows pointing down (out of the board) across the exit gap."""
    out = []
    n = 3
    for k in range(n):
        cx = x + w * (k + 0.5) / n
        out.append(el("path", d="M%s %s L%s %s L%s %s" % tuple(num(v) for v in (
            cx - 22, y + h * 0.25, cx, y + h * 0.7, cx + 22, y + h * 0.25)), fill="none",
            stroke=colour, stroke_width=9, stroke_linecap="round", stroke_linejoin="round",
            stroke_opacity=opacity))
    return out


def frame(p, ox, oy, s):
    """The board (frame, cells and the exit) with its top-left at (ox, oy), scaled by s."""
    def T(*items):
        return group(items, transform="translate(%s %s) scale(%s)" % (num(ox), num(oy), num(s)))
    out = [T(*panel_shape(p, FRAME_W, FRAME_H))]
    inner = [rrect(GX - 10, GY - 10, 4 * CW + 20, 4 * CH + 20, 24, fill=SLATE_DARK,
                   stroke=BLACK, stroke_opacity=0.45, stroke_width=5)]
    for c in range(4):
        for r in range(4):
            inner.append(rrect(GX + c * CW + 5, GY + r * CH + 5, CW - 10, CH - 10, 14, fill=INK,
                               fill_opacity=0.5, stroke=SLATE_EDGE, stroke_opacity=0.3,
                               stroke_width=3))
    # The exit: the frame cut open under columns 1 and 2, down to the picture's edge.
    ex = GX + EXIT_COLS[0] * CW
    ew = CW * len(EXIT_COLS)
    bottom = GY + 4 * CH
    inner.append(el("rect", x=ex, y=bottom - 10, width=ew, height=FRAME_H - bottom + 10,
                    fill=BLACK))
    inner.append(el("rect", x=ex, y=bottom + 4, width=ew, height=FRAME_H - bottom - 4,
                    fill=p.linear([(0, GOLD_DARK, 0.45), (100, BLACK, 0)])))
    inner.extend(chevrons(ex, bottom + 2, ew, FRAME_H - bottom - 2, GOLD_LIGHT))
    for xx in (ex, ex + ew):
        inner.append(el("line", x1=xx, y1=bottom - 8, x2=xx, y2=FRAME_H, stroke=GOLD,
                        stroke_width=6))
    out.append(T(*inner))
    return out


@SHEET.picture("gs27_board", FRAME_W, FRAME_H)
def gs27_board(p):
    p.add(frame(p, 0, 0, 1))


@SHEET.picture("gs27_crate", 2 * CW - 10, 2 * CH - 10)
def gs27_crate(p):
    p.add(crate(p, 0, 0, 2 * CW - 10, 2 * CH - 10))


@SHEET.picture("gs27_post", CW - 10, 2 * CH - 10)
def gs27_post(p):
    w, h = CW - 10, 2 * CH - 10
    p.add(block(p, 0, 0, w, h, GREY_LIGHT, GREY, GREY_DARK, GREY_LIP))
    for yy in (h * 0.36, h * 0.66):
        p.add(el("line", x1=14, y1=yy, x2=w - 14, y2=yy, stroke=GREY_LIP, stroke_width=5))


@SHEET.picture("gs27_plank", 2 * CW - 10, CH - 10)
def gs27_plank(p):
    w, h = 2 * CW - 10, CH - 10
    p.add(block(p, 0, 0, w, h, WOOD_LIGHT, WOOD, WOOD_DARK, WOOD_DEEP))
    for k, yy in enumerate((h * 0.35, h * 0.6)):
        p.add(el("path", d="M%s %s C%s %s %s %s %s %s" % tuple(num(v) for v in (
            20, yy, w * 0.35, yy - 8 + 14 * k, w * 0.65, yy + 8, w - 20, yy)), fill="none",
            stroke=WOOD_DEEP, stroke_width=4, stroke_opacity=0.6))
    for xx in (26, w - 26):
        p.add(el("circle", cx=xx, cy=h / 2 - 3, r=7, fill=WOOD_DEEP))


@SHEET.picture("gs27_box", CW - 10, CH - 10)
def gs27_box(p):
    w, h = CW - 10, CH - 10
    p.add(block(p, 0, 0, w, h, SLATE_EDGE, SLATE_LIGHT, SLATE, SLATE_LIP))
    p.add(rrect(w * 0.3, h * 0.3, w * 0.4, h * 0.3, 8, fill="none", stroke=SLATE_EDGE,
                stroke_width=4))


@SHEET.picture("h27", 720, 420)
def h27(p):
    # The crate standing on the exit cells, columns 1 and 2 of the bottom row.
    s = 0.62
    ox, oy = (720 - FRAME_W * s) / 2, (420 - FRAME_H * s) / 2
    p.add(frame(p, ox, oy, s))
    x = ox + (GX + CW * EXIT_COLS[0] + 5) * s
    y = oy + (GY + 2 * CH + 5) * s
    p.add(group(crate(p, 0, 0, 2 * CW - 10, 2 * CH - 10),
                transform="translate(%s %s) scale(%s)" % (num(x), num(y), num(s))))


def pictures():
    return SHEET.render()
