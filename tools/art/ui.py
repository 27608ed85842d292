"""The interface's pictures in assets/ui/: the room and its door, panels, buttons, icons,
counters, stars and praise, the level squares and the slide-to-unlock bar."""

import math

from .svg import (
    BLACK, BLUE, BLUE_LIGHT, BLUE_LIP, CREAM, GOLD, GOLD_DARK, GOLD_DEEP, GOLD_LIGHT,
    GOLD_PALE, GREEN, GREEN_DARK, GREEN_LIGHT, GREY, GREY_DARK, GREY_LIGHT, GREY_LIP, INK,
    ORANGE, ORANGE_DEEP, ORANGE_LIGHT, ORANGE_LIP, SLATE, SLATE_LIGHT, SLATE_LIP, Sheet, WHITE,
    WOOD, WOOD_DEEP, WOOD_LIGHT, circle_path, el, filled, gloss, glyph, group, keyhole_path,
    level_square, num, padlock, panel_shape, poly_path, rrect, rrect_path, sparkle_path,
    star_points, stroked)


# ---------------------------------------------------------------------------------------
# Room, door and panels
# ---------------------------------------------------------------------------------------

SHEET = Sheet("ui")
picture = SHEET.picture


@picture("bg_level", 1080, 1920)
def bg_level(p):
    floor_y = 1510  # where the door frame stands when the door is centred on the canvas
    p.add(el("rect", width=1080, height=1920, fill=p.linear([
        (0, "#2b2356"), (45, "#1b1738"), (78, "#110f24"), (100, "#07060d")])))
    # A soft wash of light where the door stands, so the room has a centre.
    p.add(el("ellipse", cx=540, cy=960, rx=760, ry=900, fill=p.radial([
        (0, "#6d55c2", 0.32), (55, "#4a3a8f", 0.12), (100, "#4a3a8f", 0)])))
    # Wall: a high picture rail and wainscot panels, all barely there.
    faint = dict(fill="none", stroke=WHITE, stroke_opacity=0.05, stroke_width=4)
    p.add(el("rect", x=0, y=250, width=1080, height=10, fill=WHITE, fill_opacity=0.035))
    p.add(el("rect", x=0, y=262, width=1080, height=4, fill=BLACK, fill_opacity=0.18))
    for x in (40, 880):
        p.add(rrect(x, 330, 160, 760, 18, **faint))
        p.add(rrect(x + 20, 350, 120, 720, 12, fill=WHITE, fill_opacity=0.015))
        p.add(rrect(x, 1140, 160, 300, 18, **faint))
    p.add(el("rect", x=0, y=1100, width=1080, height=8, fill=WHITE, fill_opacity=0.04))
    p.add(el("rect", x=0, y=1108, width=1080, height=4, fill=BLACK, fill_opacity=0.15))
    # Skirting board and floor.
    p.add(el("rect", x=0, y=floor_y - 34, width=1080, height=34, fill="#1c1838"))
    p.add(el("rect", x=0, y=floor_y - 34, width=1080, height=4, fill=WHITE, fill_opacity=0.06))
    p.add(el("rect", x=0, y=floor_y, width=1080, height=1920 - floor_y, fill=p.linear([
        (0, "#1e1a3c"), (100, "#08070f")])))
    p.add(el("rect", x=0, y=floor_y, width=1080, height=3, fill=WHITE, fill_opacity=0.10))
    # Floor boards run towards a vanishing point behind the door.
    vx, vy = 540, 900
    for i in range(-6, 7):
        bx = 540 + i * 230
        t = (floor_y - vy) / (1920 - vy)
        sx = vx + (bx - vx) * t
        p.add(el("line", x1=sx, y1=floor_y, x2=bx, y2=1920, stroke=WHITE, stroke_opacity=0.035,
                 stroke_width=3))
    # Light from the doorway pooling on the floor.
    p.add(el("ellipse", cx=540, cy=floor_y + 40, rx=460, ry=110, fill=p.radial([
        (0, "#f0a860", 0.16), (100, "#f0a860", 0)])))
    # Vignette keeps the eye in the middle.
    p.add(el("rect", width=1080, height=1920, fill=p.radial([
        (0, BLACK, 0), (62, BLACK, 0), (100, BLACK, 0.45)], cx=540, cy=960, r=1150, user=True)))


def door_panel(p, x, y, w, h):
    """A raised panel: a bevel lit on the top and left, shaded on the bottom and right."""
    b = 22  # bevel width
    out = []
    out.append(rrect(x - 6, y - 6, w + 12, h + 12, 16, fill=WOOD_DEEP, fill_opacity=0.55))
    # Bevels as four trapezoids around the flat field.
    out.append(el("path", d=poly_path([(x, y), (x + w, y), (x + w - b, y + b), (x + b, y + b)]),
                  fill="#d9904f"))
    out.append(el("path", d=poly_path([(x, y), (x + b, y + b), (x + b, y + h - b), (x, y + h)]),
                  fill="#c47d40"))
    out.append(el("path", d=poly_path([(x + w, y), (x + w, y + h), (x + w - b, y + h - b),
                                       (x + w - b, y + b)]), fill="#8a4a22"))
    out.append(el("path", d=poly_path([(x, y + h), (x + b, y + h - b), (x + w - b, y + h - b),
                                       (x + w, y + h)]), fill="#7a3f1b"))
    out.append(el("rect", x=x + b, y=y + b, width=w - 2 * b, height=h - 2 * b,
                  fill=p.linear([(0, "#bd7238"), (100, "#a45b2a")], 0, 0, 1, 1)))
    # Grain: a few long faint streaks.
    for i, f in enumerate((0.28, 0.52, 0.74)):
        gx = x + b + (w - 2 * b) * f
        out.append(el("path", d="M%s %s C%s %s %s %s %s %s" % tuple(num(v) for v in (
            gx, y + b + 10, gx + 8, y + h * 0.35, gx - 8, y + h * 0.65, gx + 3, y + h - b - 10)),
            fill="none", stroke=WOOD_DEEP, stroke_opacity=0.16, stroke_width=3))
    return out


@picture("door", 640, 1040)
def door(p):
    # The slab fills the picture; its left edge is the hinge and stays plain.
    p.add(rrect(0, 0, 640, 1040, 12, fill=p.linear([
        (0, WOOD_LIGHT), (55, WOOD), (100, "#8d4b22")], 0, 0, 1, 1)))
    # Frame edge: a darker rim and a lit top-left lip.
    p.add(rrect(3, 3, 634, 1034, 10, fill="none", stroke=WOOD_DEEP, stroke_width=6))
    p.add(el("path", d="M14 1026 V18 Q14 14 18 14 H626", fill="none", stroke="#e6a56a",
             stroke_opacity=0.55, stroke_width=4, stroke_linecap="round"))
    # Long grain on the stiles and rails.
    for gx, op in ((40, 0.10), (78, 0.07), (590, 0.08), (610, 0.10)):
        p.add(el("path", d="M%d 30 C%d 300 %d 700 %d 1010" % (gx, gx + 6, gx - 6, gx + 2),
                 fill="none", stroke=WOOD_DEEP, stroke_opacity=op, stroke_width=3))
    # Four raised panels, upper pair tall, lower pair short, a lock rail between.
    for x in (92, 352):
        p.add(door_panel(p, x, 96, 196, 440))
        p.add(door_panel(p, x, 652, 196, 300))
    # A kick plate of brass along the bottom.
    p.add(rrect(60, 980, 520, 34, 8, fill=p.linear([(0, GOLD_LIGHT), (100, GOLD_DARK)])))
    p.add(rrect(60, 980, 520, 34, 8, fill="none", stroke=GOLD_DARK, stroke_width=3))
    # Knob on the latch side, on the lock rail.
    kx, ky = 572, 594
    p.add(el("ellipse", cx=kx + 6, cy=ky + 12, rx=34, ry=36, fill=BLACK, fill_opacity=0.3))
    p.add(el("circle", cx=kx, cy=ky, r=34, fill=p.linear([(0, GOLD_PALE), (45, GOLD),
                                                          (100, GOLD_DARK)], 0, 0, 1, 1)))
    p.add(el("circle", cx=kx, cy=ky, r=34, fill="none", stroke=GOLD_DARK, stroke_width=3))
    p.add(el("circle", cx=kx, cy=ky, r=22, fill=p.linear([(0, GOLD_DEEP), (100, GOLD_LIGHT)],
                                                         0, 0, 1, 1)))
    p.add(el("ellipse", cx=kx - 9, cy=ky - 11, rx=10, ry=7, fill=WHITE, fill_opacity=0.8,
             transform="rotate(-35 %d %d)" % (kx - 9, ky - 11)))
    # Keyhole escutcheon under the knob.
    p.add(rrect(kx - 14, ky + 50, 28, 64, 14, fill=p.linear([(0, GOLD_LIGHT), (100, GOLD_DARK)],
                                                            0, 0, 1, 1)))
    p.add(el("path", d=keyhole_path(kx, ky + 70, 12), fill=INK))
    # Soft highlight across the upper left of the slab.
    p.add(el("rect", width=640, height=1040, rx=12, fill=p.linear([
        (0, WHITE, 0.16), (40, WHITE, 0.0), (100, BLACK, 0.14)], 0, 0, 1, 1)))


@picture("door_frame", 720, 1100)
def door_frame(p):
    # The opening is 640 x 1040 and centred, so frame and door share one centre.
    ox, oy, ow, oh = 40, 30, 640, 1040
    outer = rrect_path(0, 0, 720, 1100, 14)
    hole = "M%d %d H%d V%d H%d Z" % (ox, oy, ox + ow, oy + oh, ox)
    p.add(el("path", d=outer + hole, fill_rule="evenodd", fill=p.linear([
        (0, "#4a3f78"), (100, "#241f44")], 0, 0, 1, 1)))
    # Casing moulding: a lit inner bead on top and left, shaded on the right.
    p.add(el("path", d="M12 1096 V16 Q12 12 16 12 H704", fill="none", stroke="#8c80c8",
             stroke_opacity=0.55, stroke_width=4, stroke_linecap="round"))
    p.add(el("path", d="M708 14 V1096", fill="none", stroke=BLACK, stroke_opacity=0.3,
             stroke_width=5))
    # The jamb's reveal: the inner edge steps in, darker where light does not reach.
    p.add(el("path", d=poly_path([(ox - 12, oy - 12), (ox + ow + 12, oy - 12), (ox + ow, oy),
                                  (ox, oy)]), fill="#1a1630"))
    # The left reveal faces away from the light, the right one towards it.
    p.add(el("path", d=poly_path([(ox - 12, oy - 12), (ox, oy), (ox, oy + oh),
                                  (ox - 12, oy + oh)]), fill="#15122a"))
    p.add(el("path", d=poly_path([(ox + ow + 12, oy - 12), (ox + ow + 12, oy + oh),
                                  (ox + ow, oy + oh), (ox + ow, oy)]), fill="#2e2856"))
    # Threshold: a stone step the door closes onto.
    p.add(rrect(4, oy + oh, 712, 1100 - oy - oh, 8, fill=p.linear([
        (0, "#6a5f9a"), (100, "#2e2856")])))
    p.add(el("rect", x=8, y=oy + oh, width=704, height=3, fill=WHITE, fill_opacity=0.25))


@picture("doorway", 640, 1040)
def doorway(p):
    # The lit room beyond the door: warm, mid-dark, brightest a little above the middle, so
    # both pale and dark puzzle pieces read against it.
    p.add(el("rect", width=640, height=1040, fill=p.linear([
        (0, "#3a2440"), (50, "#6b3b2f"), (100, "#3a2230")])))
    p.add(el("ellipse", cx=320, cy=470, rx=430, ry=560, fill=p.radial([
        (0, "#ffc27a", 0.5), (50, "#f08a05", 0.18), (100, "#f08a05", 0)])))
    # The floor of the room beyond, catching the light near its far edge.
    p.add(el("rect", x=0, y=860, width=640, height=180, fill=p.linear([
        (0, "#2a1622", 0.25), (100, "#1a0e18", 0.7)])))
    p.add(el("ellipse", cx=320, cy=880, rx=300, ry=60, fill=p.radial([
        (0, "#ffc27a", 0.25), (100, "#ffc27a", 0)])))
    p.add(el("rect", x=0, y=858, width=640, height=3, fill="#ffc27a", fill_opacity=0.15))
    # Shade thrown by the jamb on the top and left edges of the opening.
    p.add(el("rect", width=640, height=60, fill=p.linear([(0, BLACK, 0.5), (100, BLACK, 0)])))
    p.add(el("rect", width=50, height=1040, fill=p.linear([(0, BLACK, 0.4), (100, BLACK, 0)],
                                                           0, 0, 1, 0)))
    p.add(el("rect", x=600, width=40, height=1040, fill=p.linear([(0, BLACK, 0),
                                                                  (100, BLACK, 0.25)],
                                                                 0, 0, 1, 0)))


@picture("panel", 900, 1100)
def panel(p):
    p.add(panel_shape(p, 900, 1100))


@picture("panel_small", 860, 620)
def panel_small(p):
    p.add(panel_shape(p, 860, 620))


def pill_button(p, w, h, light, mid, deep, lip):
    body_h = h - 16
    r = body_h / 2
    out = [
        rrect(4, 14, w - 8, h - 14, r, fill=BLACK, fill_opacity=0.25),  # soft drop shadow
        rrect(0, 8, w, body_h, r, fill=lip),  # the button's thickness
        rrect(0, 0, w, body_h, r, fill=p.linear([(0, light), (55, mid), (100, deep)])),
        rrect(1.5, 1.5, w - 3, body_h - 3, r - 1.5, fill="none", stroke=WHITE,
              stroke_opacity=0.25, stroke_width=3),
        gloss(p, 22, 8, w - 44, body_h * 0.42, body_h * 0.21, 0.42),
    ]
    return out


@picture("btn_orange", 420, 150)
def btn_orange(p):
    p.add(pill_button(p, 420, 150, ORANGE_LIGHT, ORANGE, ORANGE_DEEP, ORANGE_LIP))


@picture("btn_blue", 420, 150)
def btn_blue(p):
    p.add(pill_button(p, 420, 150, BLUE_LIGHT, BLUE, "#2462c0", BLUE_LIP))


def round_button(p, light, mid, deep, lip, rim):
    cx, r = 80, 72
    return [
        el("circle", cx=cx + 2, cy=86, r=r, fill=BLACK, fill_opacity=0.25),
        el("circle", cx=cx, cy=84, r=r, fill=lip),
        el("circle", cx=cx, cy=76, r=r, fill=p.linear([(0, light), (55, mid), (100, deep)])),
        el("circle", cx=cx, cy=76, r=r - 2, fill="none", stroke=rim, stroke_opacity=0.3,
           stroke_width=3),
        el("ellipse", cx=cx, cy=42, rx=48, ry=28, fill=p.linear([(0, WHITE, 0.45),
                                                                 (100, WHITE, 0)])),
    ]


@picture("btn_round", 160, 160)
def btn_round(p):
    p.add(round_button(p, ORANGE_LIGHT, ORANGE, ORANGE_DEEP, ORANGE_LIP, WHITE))


@picture("btn_round_dark", 160, 160)
def btn_round_dark(p):
    p.add(round_button(p, "#454c74", SLATE_LIGHT, SLATE, SLATE_LIP, "#9aa4d8"))


# ---------------------------------------------------------------------------------------
# Icons: 120 x 120 cream glyphs, drawn over buttons. Each glyph is drawn twice: a soft dark
# copy a little lower, then the glyph, so it stays legible on orange, blue or slate.
# ---------------------------------------------------------------------------------------

def icon(name):
    """Marks fn(colour) as the glyph of the 120 x 120 icon of that name."""
    def wrap(fn):
        SHEET.add(name, 120, 120, lambda p: glyph(p, fn))
        return fn
    return wrap


@icon("ic_pause")
def ic_pause(c):
    return [rrect(32, 24, 20, 72, 8, fill=c), rrect(68, 24, 20, 72, 8, fill=c)]


@icon("ic_play")
def ic_play(c):
    return [filled(poly_path([(44, 28), (94, 60), (44, 92)]), c, round_edge=12)]


@icon("ic_hint")
def ic_hint(c):
    bulb = "M47 80 C47 68 28 62 28 44 A32 32 0 0 1 92 44 C92 62 73 68 73 80 Z"
    return [
        filled(bulb, c, round_edge=4),
        rrect(46, 86, 28, 9, 4.5, fill=c),
        rrect(50, 99, 20, 9, 4.5, fill=c),
    ]


@icon("ic_video")
def ic_video(c):
    screen = rrect_path(12, 26, 96, 68, 16)
    tri = poly_path([(50, 43), (76, 60), (50, 77)])
    return [filled(screen + tri, c, evenodd=True)]


@icon("ic_shop")
def ic_shop(c):
    return [
        stroked("M12 24 H26 L38 76 H92", c, w=10),
        filled(poly_path([(31, 36), (104, 36), (96, 66), (38, 66)]), c, round_edge=6),
        el("circle", cx=46, cy=94, r=9, fill=c),
        el("circle", cx=86, cy=94, r=9, fill=c),
    ]


@icon("ic_home")
def ic_home(c):
    # The gable runs just inside the roof stroke, so no seam shows between them.
    body = "M36 102 Q28 102 28 94 V52 L60 24 L92 52 V94 Q92 102 84 102 Z"
    door = "M50 102 V78 Q50 70 58 70 H62 Q70 70 70 78 V102 Z"
    return [
        filled(body + door, c, evenodd=True),
        stroked(poly_path([(14, 60), (60, 20), (106, 60)], close=False), c, w=12),
    ]


@icon("ic_next")
def ic_next(c):
    return [stroked("M22 60 H92", c, w=14), stroked("M64 30 L94 60 L64 90", c, w=14)]


@icon("ic_close")
def ic_close(c):
    return [stroked("M32 32 L88 88 M88 32 L32 88", c, w=15)]


def note_pair(c):
    return [
        el("ellipse", cx=36, cy=88, rx=15, ry=11, fill=c, transform="rotate(-22 36 88)"),
        el("ellipse", cx=82, cy=78, rx=15, ry=11, fill=c, transform="rotate(-22 82 78)"),
        stroked("M48 84 V32", c, w=8),
        stroked("M94 74 V22", c, w=8),
        filled(poly_path([(44, 28), (98, 16), (98, 34), (44, 46)]), c, round_edge=4),
    ]


@icon("ic_music_on")
def ic_music_on(c):
    return note_pair(c)


def slash(c, x1, y1, x2, y2, w=11):
    # A darker halo first, so the slash reads as cutting through the glyph beneath it.
    return [
        el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=INK, stroke_opacity=0.55,
           stroke_width=w + 10, stroke_linecap="round"),
        el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=c, stroke_width=w, stroke_linecap="round"),
    ]


@icon("ic_music_off")
def ic_music_off(c):
    return note_pair(c) + slash(c, 18, 18, 102, 102)


def speaker(c, dx=0):
    pts = [(14, 46), (34, 46), (58, 24), (58, 96), (34, 74), (14, 74)]
    return filled(poly_path([(x + dx, y) for x, y in pts]), c, round_edge=8)


@icon("ic_sound_on")
def ic_sound_on(c):
    def arc(r):
        a = math.radians(48)
        x0, y0 = 60 + r * math.cos(-a), 60 + r * math.sin(-a)
        x1, y1 = 60 + r * math.cos(a), 60 + r * math.sin(a)
        return "M%s %s A%s %s 0 0 1 %s %s" % tuple(num(v) for v in (x0, y0, r, r, x1, y1))
    return [speaker(c, -4), stroked(arc(20), c, w=9), stroked(arc(38), c, w=9)]


@icon("ic_sound_off")
def ic_sound_off(c):
    return [speaker(c, -4), stroked("M76 46 L102 72 M102 46 L76 72", c, w=10)]


@icon("ic_settings")
def ic_settings(c):
    teeth, outer, root = 8, 50, 38
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        step = 2 * math.pi / teeth
        for frac, r in ((-0.30, root), (-0.17, outer), (0.17, outer), (0.30, root)):
            a = a0 + frac * step
            pts.append((60 + r * math.cos(a), 60 + r * math.sin(a)))
    return [filled(poly_path(pts) + circle_path(60, 60, 16), c, round_edge=5, evenodd=True)]


@icon("ic_trophy")
def ic_trophy(c):
    return [
        filled("M32 20 H88 V48 A28 28 0 0 1 32 48 Z", c, round_edge=4),
        stroked("M34 30 H22 Q16 30 16 38 Q18 58 40 64", c, w=8),
        stroked("M86 30 H98 Q104 30 104 38 Q102 58 80 64", c, w=8),
        el("rect", x=53, y=72, width=14, height=14, fill=c),
        rrect(36, 84, 48, 12, 4, fill=c),
        rrect(30, 96, 60, 10, 4, fill=c),
    ]


@icon("ic_star")
def ic_star(c):
    return [filled(poly_path(star_points(60, 64, 48, 21)), c, round_edge=10)]


@icon("ic_download")
def ic_download(c):
    return [
        stroked("M60 16 V68", c, w=12),
        stroked("M38 48 L60 70 L82 48", c, w=12),
        stroked("M18 76 V98 H102 V76", c, w=12),
    ]


@icon("ic_lock")
def ic_lock(c):
    return padlock(c, 60, 76, 72)


@icon("ic_unlock")
def ic_unlock(c):
    """The padlock sprung open: its shackle lifted, one leg out of the body."""
    s, cx, cy = 72, 60, 80
    bw, bh = s, s * 0.78
    x, y = cx - bw / 2, cy - bh / 2
    sr, lift = bw * 0.3, 22
    shackle = "M%s %s V%s A%s %s 0 0 1 %s %s V%s" % tuple(num(v) for v in (
        cx - sr, y - lift + 6, y - sr * 0.55 - lift, sr, sr, cx + sr, y - sr * 0.55 - lift, y + 2))
    return [
        stroked(shackle, c, w=s * 0.16),
        filled(rrect_path(x, y, bw, bh, s * 0.18) + keyhole_path(cx, cy - bh * 0.12, s * 0.16),
               c, evenodd=True),
    ]


@icon("ic_skip")
def ic_skip(c):
    return [
        filled(poly_path([(20, 32), (56, 60), (20, 88)]), c, round_edge=10),
        filled(poly_path([(58, 32), (94, 60), (58, 88)]), c, round_edge=10),
        rrect(96, 30, 12, 60, 6, fill=c),
    ]


# ---------------------------------------------------------------------------------------
# Counters, stars, praise
# ---------------------------------------------------------------------------------------


def coin(p, size):
    s = size / 96.0
    c = 48
    parts = [
        el("circle", cx=c + 1.5, cy=c + 2.5, r=44, fill=GOLD_DARK),
        el("circle", cx=c, cy=c, r=44, fill=p.linear([(0, GOLD_PALE), (40, GOLD_LIGHT),
                                                      (100, GOLD_DEEP)], 0, 0, 1, 1)),
        el("circle", cx=c, cy=c, r=44, fill="none", stroke=GOLD_DARK, stroke_width=2.5),
        # The face sits lower than the rim: its gradient runs the other way.
        el("circle", cx=c, cy=c, r=32, fill=p.linear([(0, GOLD_DEEP), (60, GOLD),
                                                      (100, GOLD_LIGHT)], 0, 0, 1, 1)),
        el("circle", cx=c, cy=c, r=32, fill="none", stroke=GOLD_DARK, stroke_opacity=0.6,
           stroke_width=2),
        filled(poly_path(star_points(c, c + 1, 20, 9)), GOLD_DARK, round_edge=3),
        filled(poly_path(star_points(c - 1, c, 20, 9)), GOLD_LIGHT, round_edge=3),
        el("ellipse", cx=30, cy=26, rx=13, ry=7, fill=WHITE, fill_opacity=0.75,
           transform="rotate(-40 30 26)"),
        el("path", d=sparkle_path(70, 22, 9), fill=WHITE, fill_opacity=0.9),
    ]
    return group(parts, transform="scale(%s)" % num(s)) if s != 1 else parts


@picture("coin", 96, 96)
def coin_pic(p):
    p.add(coin(p, 96))


@picture("fx_coin", 64, 64)
def fx_coin(p):
    p.add(coin(p, 64))


@picture("brain", 96, 96)
def brain(p):
    line = "#a8385f"
    fill = p.linear([(0, "#ffc4d6"), (55, "#f58fb0"), (100, "#d9668c")], 0, 0, 1, 1)
    left = ("M47 14 C38 8 26 10 23 20 C13 21 7 31 11 40 C4 46 5 58 12 63 C10 73 18 82 28 80 "
            "C32 88 42 89 47 84 Z")
    right = ("M49 14 C58 8 70 10 73 20 C83 21 89 31 85 40 C92 46 91 58 84 63 C86 73 78 82 68 80 "
             "C64 88 54 89 49 84 Z")
    p.add(el("path", d=left + right, fill=BLACK, fill_opacity=0.25, transform="translate(1.5 3)"))
    for half in (left, right):
        p.add(el("path", d=half, fill=fill, stroke=line, stroke_width=3.5,
                 stroke_linejoin="round"))
    folds = [
        "M23 20 C28 26 34 26 38 22", "M11 40 C18 42 24 38 26 32", "M12 63 C20 62 24 56 22 50",
        "M28 80 C30 72 36 68 42 70", "M30 48 C36 46 40 50 40 56", "M38 34 C42 38 42 44 46 46",
        "M73 20 C68 26 62 26 58 22", "M85 40 C78 42 72 38 70 32", "M84 63 C76 62 72 56 74 50",
        "M68 80 C66 72 60 68 54 70", "M66 48 C60 46 56 50 56 56", "M58 34 C54 38 54 44 50 46",
    ]
    for d in folds:
        p.add(stroked(d, line, w=3))
    p.add(el("ellipse", cx=28, cy=28, rx=9, ry=5, fill=WHITE, fill_opacity=0.55,
             transform="rotate(-35 28 28)"))


def big_star(p, on):
    pts = star_points(75, 81, 66, 30)
    d = poly_path(pts)
    if not on:
        return [
            el("path", d=d, fill="#2c3050", stroke="#6a7196", stroke_width=10,
               stroke_linejoin="round"),
            el("path", d=poly_path(star_points(75, 81, 40, 18)), fill=WHITE, fill_opacity=0.05),
        ]
    return [
        group([filled(poly_path([(x + 2, y + 5) for x, y in pts]), BLACK, round_edge=16)],
              opacity=0.22),
        # A thick dark rim first, then the lit face on top of it.
        el("path", d=d, fill=GOLD_DEEP, stroke=GOLD_DARK, stroke_width=16,
           stroke_linejoin="round"),
        el("path", d=d, fill=p.linear([(0, GOLD_PALE), (35, GOLD_LIGHT), (100, GOLD_DEEP)],
                                      0.2, 0, 0.8, 1), stroke=GOLD, stroke_width=6,
           stroke_linejoin="round"),
        group([filled(poly_path(star_points(75, 81, 34, 16)), WHITE, round_edge=4)],
              opacity=0.18),
        el("ellipse", cx=52, cy=56, rx=14, ry=7, fill=WHITE, fill_opacity=0.6,
           transform="rotate(-40 52 56)"),
    ]


@picture("star_on", 150, 150)
def star_on(p):
    p.add(big_star(p, True))


@picture("star_off", 150, 150)
def star_off(p):
    p.add(big_star(p, False))


def praise_backdrop(p, cy=130):
    return [
        el("ellipse", cx=180, cy=cy, rx=175, ry=128, fill=p.radial([
            (0, "#ffe7a8", 0.55), (45, "#ffb43c", 0.22), (100, "#ffb43c", 0)])),
        el("ellipse", cx=180, cy=236, rx=110, ry=14, fill=BLACK, fill_opacity=0.25),
    ]


def twinkles(points):
    return [el("path", d=sparkle_path(x, y, r), fill=WHITE, fill_opacity=op)
            for x, y, r, op in points]


@picture("praise_0", 360, 260)
def praise_trophy(p):
    p.add(praise_backdrop(p))
    gold = p.linear([(0, GOLD_PALE), (30, GOLD_LIGHT), (70, GOLD), (100, GOLD_DEEP)], 0, 0, 1, 0)
    # Handles behind the cup.
    for sx in (1, -1):
        x0 = 180 - sx * 62
        p.add(stroked("M%d 52 H%d Q%d 52 %d 66 Q%d 112 %d 124" % (
            x0, x0 - sx * 34, x0 - sx * 48, x0 - sx * 48, x0 - sx * 44, x0 - sx * 4),
            GOLD_DEEP, w=14))
        p.add(stroked("M%d 52 H%d Q%d 52 %d 66 Q%d 112 %d 124" % (
            x0, x0 - sx * 34, x0 - sx * 48, x0 - sx * 48, x0 - sx * 44, x0 - sx * 4),
            GOLD_LIGHT, w=6))
    # Bowl.
    bowl = "M112 38 H248 V78 C248 124 218 150 180 150 C142 150 112 124 112 78 Z"
    p.add(el("path", d=bowl, fill=gold, stroke=GOLD_DARK, stroke_width=4, stroke_linejoin="round"))
    p.add(rrect(106, 30, 148, 16, 8, fill=p.linear([(0, GOLD_PALE), (100, GOLD)]), stroke=GOLD_DARK,
                stroke_width=3))
    p.add(el("path", d="M128 54 C128 96 140 124 160 138", fill="none", stroke=WHITE,
             stroke_opacity=0.55, stroke_width=8, stroke_linecap="round"))
    p.add(filled(poly_path(star_points(180, 88, 26, 11)), ORANGE, round_edge=4))
    # Stem, knot and plinth.
    p.add(el("path", d="M170 148 H190 L194 184 H166 Z", fill=gold, stroke=GOLD_DARK,
             stroke_width=3, stroke_linejoin="round"))
    p.add(rrect(150, 180, 60, 14, 7, fill=p.linear([(0, GOLD_LIGHT), (100, GOLD_DEEP)]),
                stroke=GOLD_DARK, stroke_width=3))
    p.add(rrect(128, 194, 104, 40, 10, fill=p.linear([(0, "#5b4a8a"), (100, "#2d2450")]),
                stroke="#1a1430", stroke_width=3))
    p.add(rrect(150, 204, 60, 18, 5, fill=p.linear([(0, GOLD_PALE), (100, GOLD_DEEP)])))
    p.add(twinkles([(84, 60, 14, 0.9), (282, 40, 11, 0.8), (290, 150, 9, 0.7),
                    (68, 150, 8, 0.6)]))


@picture("praise_1", 360, 260)
def praise_medal(p):
    p.add(praise_backdrop(p))
    # Ribbon: two straps meeting behind the medal, stripes for a little life.
    for sx, colour, dark in ((-1, BLUE, BLUE_LIP), (1, ORANGE, ORANGE_LIP)):
        top_out, top_in = 180 + sx * 86, 180 + sx * 30
        strap = poly_path([(top_out, 8), (top_in, 8), (180 - sx * 18, 132), (180 + sx * 40, 132)])
        p.add(el("path", d=strap, fill=colour, stroke=dark, stroke_width=3,
                 stroke_linejoin="round"))
        mid_top = (top_out + top_in) / 2
        p.add(el("line", x1=mid_top, y1=10, x2=180 + sx * 11, y2=130, stroke=WHITE,
                 stroke_opacity=0.35, stroke_width=8))
    # Medal.
    cx, cy = 180, 160
    p.add(el("circle", cx=cx + 3, cy=cy + 5, r=66, fill=BLACK, fill_opacity=0.25))
    p.add(el("circle", cx=cx, cy=cy, r=66, fill=p.linear([(0, GOLD_PALE), (40, GOLD_LIGHT),
                                                          (100, GOLD_DEEP)], 0, 0, 1, 1),
             stroke=GOLD_DARK, stroke_width=4))
    p.add(el("circle", cx=cx, cy=cy, r=50, fill=p.linear([(0, GOLD_DEEP), (60, GOLD),
                                                          (100, GOLD_LIGHT)], 0, 0, 1, 1),
             stroke=GOLD_DARK, stroke_opacity=0.6, stroke_width=3))
    p.add(el("circle", cx=cx, cy=cy, r=58, fill="none", stroke=GOLD_DARK, stroke_opacity=0.35,
             stroke_width=2, stroke_dasharray="4 6"))
    p.add(filled(poly_path(star_points(cx + 1, cy + 3, 32, 14)), GOLD_DARK, round_edge=5))
    p.add(filled(poly_path(star_points(cx, cy, 32, 14)), GOLD_PALE, round_edge=5))
    p.add(el("ellipse", cx=cx - 30, cy=cy - 34, rx=18, ry=9, fill=WHITE, fill_opacity=0.6,
             transform="rotate(-40 %d %d)" % (cx - 30, cy - 34)))
    p.add(twinkles([(70, 92, 13, 0.85), (292, 70, 11, 0.8), (282, 196, 9, 0.7),
                    (80, 206, 7, 0.6)]))


@picture("praise_2", 360, 260)
def praise_crown(p):
    p.add(praise_backdrop(p, cy=140))
    gold = p.linear([(0, GOLD_PALE), (35, GOLD_LIGHT), (75, GOLD), (100, GOLD_DEEP)], 0, 0, 1, 1)
    base_y, top_y = 190, 58
    crown = poly_path([(84, base_y), (74, 86), (128, 130), (180, top_y + 10), (232, 130),
                       (286, 86), (276, base_y)])
    p.add(el("path", d=crown, fill=BLACK, fill_opacity=0.22, transform="translate(3 6)"))
    p.add(el("path", d=crown, fill=gold, stroke=GOLD_DARK, stroke_width=5,
             stroke_linejoin="round"))
    # Pearls on the points.
    for x, y in ((74, 84), (180, top_y + 6), (286, 84)):
        p.add(el("circle", cx=x, cy=y, r=13, fill=p.linear([(0, WHITE), (100, "#e8d7b0")],
                                                           0, 0, 1, 1),
                 stroke=GOLD_DARK, stroke_width=3))
    # Band.
    p.add(rrect(80, 176, 200, 36, 10, fill=p.linear([(0, GOLD_LIGHT), (100, GOLD_DEEP)]),
                stroke=GOLD_DARK, stroke_width=4))
    # Gems: each its own shape as well as its own colour.
    gem_red = p.linear([(0, "#ff8a9a"), (100, "#c21f3e")], 0, 0, 1, 1)
    gem_blue = p.linear([(0, "#9ad0ff"), (100, "#1f5fc2")], 0, 0, 1, 1)
    gem_green = p.linear([(0, "#9cf0b0"), (100, "#1f8a48")], 0, 0, 1, 1)
    p.add(el("circle", cx=124, cy=194, r=11, fill=gem_blue, stroke="#143c80", stroke_width=2))
    p.add(el("path", d=poly_path([(180, 178), (196, 194), (180, 210), (164, 194)]), fill=gem_red,
             stroke="#7c1228", stroke_width=2, stroke_linejoin="round"))
    p.add(el("circle", cx=236, cy=194, r=11, fill=gem_green, stroke="#135a2e", stroke_width=2))
    p.add(el("path", d=poly_path([(180, 110), (196, 132), (180, 154), (164, 132)]), fill=gem_red,
             stroke="#7c1228", stroke_width=2, stroke_linejoin="round"))
    for x, y in ((176, 126), (121, 190), (233, 190), (176, 190)):
        p.add(el("circle", cx=x, cy=y, r=3.5, fill=WHITE, fill_opacity=0.8))
    p.add(el("path", d="M96 178 L90 106", stroke=WHITE, stroke_opacity=0.5, stroke_width=7,
             stroke_linecap="round"))
    p.add(twinkles([(48, 130, 13, 0.85), (312, 128, 12, 0.8), (130, 40, 9, 0.7),
                    (240, 36, 8, 0.6)]))


@picture("rays", 1400, 1400)
def rays(p):
    c, n = 700, 14
    fill = p.radial([(0, "#fff4cc", 0.6), (40, "#ffd98a", 0.3), (100, "#ffd98a", 0)],
                    cx=c, cy=c, r=700, user=True)
    wedges = []
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n  # wedges and gaps of equal width
        far = 1000
        wedges.append(poly_path([(c, c), (c + far * math.cos(a0), c + far * math.sin(a0)),
                                 (c + far * math.cos(a1), c + far * math.sin(a1))]))
    p.add(el("path", d="".join(wedges), fill=fill))
    p.add(el("circle", cx=c, cy=c, r=420, fill=p.radial([(0, "#fff4cc", 0.35),
                                                         (100, "#fff4cc", 0)])))


@picture("img_level_unlock", 180, 180)
def level_unlock(p):
    p.add(level_square(p, ORANGE_LIGHT, ORANGE, ORANGE_DEEP, ORANGE_LIP, "#ffd08a"))


@picture("img_level_pass", 180, 180)
def level_pass(p):
    p.add(level_square(p, GREEN_LIGHT, GREEN, GREEN_DARK, "#174a27", GOLD_LIGHT))
    # A gold check badge in the top right corner, clear of the number in the middle.
    bx, by = 146, 36
    p.add(el("circle", cx=bx + 1, cy=by + 3, r=24, fill=BLACK, fill_opacity=0.3))
    p.add(el("circle", cx=bx, cy=by, r=24, fill=p.linear([(0, GOLD_PALE), (50, GOLD_LIGHT),
                                                          (100, GOLD_DEEP)], 0, 0, 1, 1),
             stroke=GOLD_DARK, stroke_width=3))
    p.add(stroked("M%d %d L%d %d L%d %d" % (bx - 11, by + 1, bx - 3, by + 9, bx + 12, by - 8),
                  WHITE, w=7))


@picture("img_level_lock", 180, 180)
def level_lock(p):
    p.add(level_square(p, GREY_LIGHT, GREY, GREY_DARK, GREY_LIP, "#80849a"))
    p.add(group(padlock(BLACK, 90, 98, 64), opacity=0.3, transform="translate(0 3)"))
    p.add(padlock("#c3c6d4", 90, 98, 64, shackle_w=11))


@picture("bar_track", 860, 180)
def bar_track(p):
    r = 90
    # The slot is sunk into the surface: dark at the top where the lip shades it, with a
    # lit lower lip, as light comes from above.
    p.add(rrect(0, 0, 860, 180, r, fill=p.linear([(0, "#0b0c16"), (100, "#4a5078")])))
    p.add(rrect(6, 6, 848, 166, r - 6, fill=p.linear([(0, "#0e0f1c"), (30, "#171a2c"),
                                                      (100, "#23273f")])))
    p.add(rrect(6, 6, 848, 166, r - 6, fill=p.linear([(0, BLACK, 0.5), (35, BLACK, 0),
                                                      (100, BLACK, 0)])))
    # A trail of chevrons pointing where the handle must go, brightening to the right.
    for i, x in enumerate((420, 530, 640)):
        op = 0.18 + 0.16 * i
        p.add(stroked("M%d 56 L%d 90 L%d 124" % (x, x + 34, x), CREAM, w=16, stroke_opacity=op))
    # The end of the run: a faint socket the handle settles into.
    p.add(rrect(700, 24, 136, 132, 60, fill="none", stroke=CREAM, stroke_opacity=0.12,
                stroke_width=4, stroke_dasharray="14 10"))


@picture("bar_handle", 200, 170)
def bar_handle(p):
    p.add(rrect(6, 20, 188, 150, 62, fill=BLACK, fill_opacity=0.3))
    p.add(rrect(0, 12, 200, 150, 62, fill=ORANGE_LIP))
    p.add(rrect(0, 0, 200, 150, 62, fill=p.linear([(0, ORANGE_LIGHT), (55, ORANGE),
                                                   (100, ORANGE_DEEP)])))
    p.add(rrect(1.5, 1.5, 197, 147, 60, fill="none", stroke=WHITE, stroke_opacity=0.3,
                stroke_width=3))
    p.add(gloss(p, 18, 8, 164, 60, 30, 0.42))
    def arrow_in(colour):
        return [stroked("M56 75 H136", colour, w=18),
                stroked("M108 45 L140 75 L108 105", colour, w=18)]
    p.add(group(arrow_in(BLACK), opacity=0.22, transform="translate(0 5)"))
    p.add(arrow_in(CREAM))


@picture("fx_spark", 48, 48)
def fx_spark(p):
    p.add(el("circle", cx=24, cy=24, r=24, fill=p.radial([
        (0, WHITE, 1), (22, WHITE, 0.95), (45, "#fff0c8", 0.5), (100, "#ffd27a", 0)])))


@picture("fx_star", 64, 64)
def fx_star(p):
    p.add(el("circle", cx=32, cy=32, r=20, fill=p.radial([(0, WHITE, 0.7), (100, WHITE, 0)])))
    p.add(el("path", d=sparkle_path(32, 32, 31, 0.14), fill=p.radial([
        (0, WHITE), (60, "#fff4d2"), (100, "#ffd27a")])))
    p.add(el("path", d=sparkle_path(32, 32, 14, 0.2), fill=WHITE,
             transform="rotate(45 32 32)"))


@picture("fx_touch", 80, 80)
def fx_touch(p):
    p.add(el("circle", cx=40, cy=40, r=34, fill=WHITE, fill_opacity=0.08, stroke=WHITE,
             stroke_opacity=0.7, stroke_width=5))
    p.add(el("circle", cx=40, cy=40, r=26, fill="none", stroke=WHITE, stroke_opacity=0.25,
             stroke_width=3))


@picture("white", 16, 16)
def white(p):
    p.add(el("rect", width=16, height=16, fill=WHITE))


@picture("round", 64, 64)
def round_pic(p):
    p.add(el("circle", cx=32, cy=32, r=32, fill=WHITE))


@picture("title_emblem", 600, 300)
def title_emblem(p):
    cx = 300
    p.add(el("ellipse", cx=cx, cy=150, rx=300, ry=150, fill=p.radial([
        (0, "#ffd08a", 0.45), (50, ORANGE, 0.15), (100, ORANGE, 0)])))
    # Beams of light spreading from the door to either side.
    for sx in (-1, 1):
        for i, (y, op) in enumerate(((118, 0.55), (150, 0.8), (182, 0.55))):
            x0 = cx + sx * 110
            x1 = cx + sx * (270 - 30 * abs(i - 1))
            p.add(el("line", x1=x0, y1=y, x2=x1, y2=y, stroke=CREAM, stroke_opacity=op * 0.6,
                     stroke_width=10 - 3 * abs(i - 1), stroke_linecap="round"))
        p.add(el("path", d=poly_path([(cx + sx * 236, 150), (cx + sx * 252, 134),
                                      (cx + sx * 268, 150), (cx + sx * 252, 166)]),
                 fill=ORANGE_LIGHT))
    p.add(twinkles([(cx - 170, 70, 14, 0.9), (cx + 178, 236, 12, 0.8), (cx + 150, 60, 8, 0.6),
                    (cx - 150, 240, 7, 0.5)]))
    p.add(*title_door(p, cx))


def title_door(p, cx):
    """The emblem's door, an arched slab in a gold frame with two panels and a keyhole, centred
    on x = cx, from y = 20 (the frame's top) to 294 (its shadow's foot): the title emblem and
    the home-screen icon draw the same one."""
    w, top, bottom = 150, 34, 280
    r = w / 2
    arch = "M%s %s V%s A%s %s 0 0 1 %s %s V%s Z" % tuple(num(v) for v in (
        cx - r, bottom, top + r, r, r, cx + r, top + r, bottom))
    fw = w + 28
    fr = fw / 2
    frame = "M%s %s V%s A%s %s 0 0 1 %s %s V%s Z" % tuple(num(v) for v in (
        cx - fr, bottom + 8, top - 14 + fr, fr, fr, cx + fr, top - 14 + fr, bottom + 8))
    out = [el("path", d=frame, fill=BLACK, fill_opacity=0.3, transform="translate(4 6)")]
    out.append(el("path", d=frame, fill=p.linear([(0, GOLD_PALE), (40, GOLD_LIGHT), (100, GOLD_DEEP)],
                                                 0, 0, 1, 1), stroke=GOLD_DARK, stroke_width=4,
                  stroke_linejoin="round"))
    out.append(el("path", d=arch, fill=p.linear([(0, ORANGE_LIGHT), (55, ORANGE), (100, ORANGE_DEEP)],
                                                0, 0, 1, 1), stroke=ORANGE_LIP, stroke_width=4))
    # Two panels on the door.
    out.append(rrect(cx - 48, 104, 96, 64, 12, fill="none", stroke=ORANGE_LIP, stroke_opacity=0.45,
                     stroke_width=5))
    out.append(rrect(cx - 48, 196, 96, 66, 12, fill="none", stroke=ORANGE_LIP, stroke_opacity=0.45,
                     stroke_width=5))
    out.append(el("path", d="M%s %s V%s A%s %s 0 0 1 %s %s" % tuple(num(v) for v in (
        cx - r + 12, bottom - 8, top + r, r - 12, r - 12, cx, top + 12)),
        fill="none", stroke=WHITE, stroke_opacity=0.45, stroke_width=6, stroke_linecap="round"))
    # Keyhole: gold escutcheon and a dark hole.
    out.append(el("ellipse", cx=cx, cy=176, rx=30, ry=40, fill=p.linear([(0, GOLD_PALE), (100, GOLD_DEEP)],
                                                                        0, 0, 1, 1),
                  stroke=GOLD_DARK, stroke_width=3))
    out.append(el("path", d=keyhole_path(cx, 166, 26), fill=INK))
    return out


# ---------------------------------------------------------------------------------------


def pictures():
    return SHEET.render()
