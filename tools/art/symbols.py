"""Colours that always come with a symbol, for the boards where colour says which piece goes
where (levels 37, 39 and 52): a player who cannot tell the colours apart reads the symbols.
It draws no picture itself (no pictures()); the families import it.

    KINDS[k] = (name, light, mid, dark), the k-th colour; symbol(k, ...) draws its symbol.
"""

from .svg import el, poly_path, polygon_points, star_points

KINDS = [
    ("circle", "#ff8080", "#d94848", "#8f2323"),
    ("triangle", "#ffe07a", "#f0b422", "#9c6a0a"),
    ("square", "#7ab8ff", "#2f74d6", "#1b468f"),
    ("star", "#7fe095", "#34a553", "#1d6a33"),
    ("diamond", "#d2a8ff", "#8a5ad6", "#55308f"),
]


def symbol(k, cx, cy, r, **kw):
    """Symbol k, about r in radius round (cx, cy), with the given fill or stroke."""
    name = KINDS[k][0]
    if name == "circle":
        return el("circle", cx=cx, cy=cy, r=r * 0.8, **kw)
    if name == "triangle":
        return el("path", d=poly_path(polygon_points(cx, cy + r * 0.15, r * 1.05, 3)),
                  stroke_linejoin="round", **kw)
    if name == "square":
        s = r * 1.4
        return el("rect", x=cx - s / 2, y=cy - s / 2, width=s, height=s, rx=r * 0.12, ry=r * 0.12,
                  **kw)
    if name == "star":
        return el("path", d=poly_path(star_points(cx, cy + r * 0.06, r * 1.05, r * 0.45)),
                  stroke_linejoin="round", **kw)
    if name == "diamond":
        return el("path", d=poly_path([(cx, cy - r), (cx + r * 0.75, cy), (cx, cy + r),
                                       (cx - r * 0.75, cy)]), stroke_linejoin="round", **kw)
    raise ValueError(name)
