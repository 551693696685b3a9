"""Earrings, necklaces, bindis and tikas, drawn in face units.

The same drawing is used on the make-up face, on the small dress-up face
(scaled through its face frame) and in the thumbnails.
"""

import math
from svgkit import path, circle, ellipse, g, fmt, shade, star, heart
import girl

GOLD = "#e6b84c"
GOLD_D = "#a97b1f"
SILVER = "#d9dde6"

LOBE = girl.LOBE


def _gem(x, y, r, colour):
    # lit from the upper left: a light facet, a shaded rim and one glint
    return (circle(x, y, r, fill=colour, stroke=shade(colour, -0.4), stroke_width=max(1.5, r * 0.18))
            + circle(x + r * 0.15, y + r * 0.15, r * 0.7, fill=shade(colour, -0.15), opacity=0.5)
            + circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill="#fff", opacity=0.75))


def earring_one(n):
    """Right-ear earring, hanging from the lobe at the origin."""
    if n == 1:
        return _gem(0, 0, 9, "#ff5c9a")
    if n == 2:
        return circle(0, 23, 22, fill="none", stroke=GOLD, stroke_width=6) + circle(0, 0, 5, fill=GOLD)
    if n == 3:
        return (path("M 0,0 L 0,26", stroke=GOLD, stroke_width=3)
                + path("M 0,24 C 14,40 14,60 0,70 C -14,60 -14,40 0,24 Z", fill="#64b5f6",
                       stroke="#1e6fb5", stroke_width=3) + circle(0, 0, 5, fill=GOLD))
    if n == 4:
        return (path("M 0,0 L 0,18", stroke=GOLD, stroke_width=3)
                + path(heart(0, 34, 26), fill="#ff4f7d", stroke="#b0123f", stroke_width=3))
    if n == 5:
        return (path("M 0,0 L 0,20", stroke=SILVER, stroke_width=3)
                + path(star(0, 38, 22, 10), fill="#ffd54f", stroke="#c79100", stroke_width=3))
    if n == 6:
        return (circle(0, 4, 10, fill="#fffaf2", stroke="#d6c7b0", stroke_width=2)
                + path("M 0,14 L 0,30", stroke=GOLD, stroke_width=2)
                + circle(0, 40, 12, fill="#fffaf2", stroke="#d6c7b0", stroke_width=2)
                + circle(-3, 36, 4, fill="#fff"))
    if n == 7:
        drops = "".join(path(f"M 0,6 L {dx},{40 + abs(dx)}", stroke=GOLD, stroke_width=2)
                        + _gem(dx, 44 + abs(dx), 6, c)
                        for dx, c in ((-16, "#b388ff"), (0, "#ff5c9a"), (16, "#4db6ac")))
        return path("M -18,6 C -10,16 10,16 18,6 Z", fill=GOLD) + drops + circle(0, 0, 6, fill=GOLD)
    if n == 8:
        petals = "".join(circle(10 * math.cos(a), 10 * math.sin(a) + 8, 8, fill="#fff0f6",
                                stroke="#e07bb0", stroke_width=2)
                         for a in [i * 2 * math.pi / 5 for i in range(5)])
        return petals + circle(0, 8, 6, fill="#ffd35c")
    if n == 9:
        tassel = "".join(path(f"M {dx},18 L {dx * 1.6},64", stroke="#ef5350", stroke_width=3,
                              stroke_linecap="round") for dx in (-6, -3, 0, 3, 6))
        return circle(0, 0, 5, fill=GOLD) + path("M 0,0 L 0,14", stroke=GOLD, stroke_width=3) \
            + rect_cap() + tassel
    if n == 10:
        return (path("M 0,0 C 4,16 10,24 10,36 M 0,0 C -4,16 -12,24 -14,38", fill="none",
                     stroke="#4caf50", stroke_width=3)
                + _gem(11, 44, 10, "#e53935") + _gem(-14, 46, 10, "#e53935"))
    return ""


def rect_cap():
    return path("M -7,12 L 7,12 L 5,22 L -5,22 Z", fill=GOLD, stroke=GOLD_D, stroke_width=1.5)


def earrings(n, doc=None):
    """Both earrings in face units, or nothing for the 'not chosen' number.
    With a doc, each hangs from a drawn ear lobe, so it reads as worn on the
    ear even where the hair covers the ear."""
    if n > 10:
        return ""
    lobe = girl.lobe(doc) if doc else ""
    one = lobe + g(earring_one(n), transform=f"translate({LOBE[0]},{LOBE[1]})")
    return one + g(one, transform="scale(-1,1)")


NECK_ARC = ((-62, 262), (-50, 320), (50, 320), (62, 262))


def _arc_points(k, p=NECK_ARC, t0=0.0, t1=1.0):
    pts = []
    for i in range(k):
        t = t0 + (t1 - t0) * i / (k - 1)
        u = 1 - t
        pts.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                         for a, b, c, d in zip(*p)))
    return pts


def _chain(colour, width=3, p=NECK_ARC):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = p
    return path(f"M {x0},{y0} C {x1},{y1} {x2},{y2} {x3},{y3}", fill="none", stroke=colour,
                stroke_width=width, stroke_linecap="round")


CHAIN_LOW = 305.5  # lowest point of NECK_ARC, where a pendant hangs


def _bail(colour):
    """The small ring that hangs a pendant on the chain's lowest point."""
    return circle(0, CHAIN_LOW + 4, 5, fill="none", stroke=colour, stroke_width=3)


def necklace(n):
    if n > 10:
        return ""
    low = ((-68, 266), (-60, 346), (60, 346), (68, 266))
    if n == 1:
        return "".join(circle(x, y, 7, fill="#fffaf2", stroke="#d6c7b0", stroke_width=1.5)
                       for x, y in _arc_points(15))
    if n == 2:
        return _chain(GOLD) + _bail(GOLD) + path(heart(0, 321, 22), fill="#ff4f7d", stroke="#b0123f",
                                                 stroke_width=3)
    if n == 3:
        return _chain("#8e44ad", 12, ((-56, 262), (-44, 300), (44, 300), (56, 262))) \
            + _gem(0, 298, 8, "#ff5c9a")
    if n == 4:
        cols = ["#ef5350", "#ffb74d", "#ffee58", "#66bb6a", "#42a5f5", "#ab47bc"]
        return "".join(circle(x, y, 7, fill=cols[i % 6], stroke="#fff", stroke_width=1.5)
                       for i, (x, y) in enumerate(_arc_points(15)))
    if n == 5:
        return _chain(SILVER) + _bail(SILVER) + path(star(0, 329, 20, 9), fill="#ffd54f", stroke="#c79100",
                                                     stroke_width=3)
    if n == 6:
        # each gem on its own chain's lowest point (305.5 and 326)
        # the two chains meet in a bead at each end
        return _chain(GOLD, 3) + _chain(GOLD, 3, low) + _gem(0, 311, 7, "#4db6ac") \
            + _gem(0, 334, 9, "#ff5c9a") + circle(-65, 264, 5, fill=GOLD) + circle(65, 264, 5, fill=GOLD)
    if n == 7:
        return _chain(GOLD) + path("M -14,305 L 14,305 L 0,338 Z", fill="#64b5f6",
                                   stroke="#1e6fb5", stroke_width=3)
    if n == 8:
        flowers = "".join(circle(x, y, 9, fill="#fff0f6", stroke="#e07bb0", stroke_width=2)
                          + circle(x, y, 3.5, fill="#ffd35c") for x, y in _arc_points(9))
        return _chain("#7ec8a9") + flowers
    if n == 9:
        return _chain("#f48fb1", 10, ((-56, 262), (-44, 300), (44, 300), (56, 262))) \
            + path("M 0,300 L -22,286 L -22,314 Z M 0,300 L 22,286 L 22,314 Z", fill="#ff6fa3",
                   stroke="#c2185b", stroke_width=3) + circle(0, 300, 6, fill="#c2185b")
    if n == 10:
        return _chain(GOLD) + _bail(GOLD) + ellipse(0, 330, 17, 21, fill=GOLD, stroke=GOLD_D, stroke_width=3) \
            + ellipse(0, 330, 9, 12, fill="#ff8fb7") + ellipse(-5, 322, 5, 4, fill="#fff", opacity=0.6)
    return ""


BINDI_COLOURS = ["#d81b60", "#e53935", "#8e24aa", "#1e88e5", "#43a047", "#fb8c00",
                 "#f06292", "#3949ab", "#00897b", "#c2185b"]


def bindi(n, r=30):
    """Bindi centred at the origin (radius r)."""
    if n > 10:
        return ""
    c = BINDI_COLOURS[n - 1]
    kind = n % 5
    if kind == 1:
        return _gem(0, 0, r, c)
    if kind == 2:
        return path(star(0, 0, r, r * 0.45, 6), fill=c, stroke=shade(c, -0.4), stroke_width=3) \
            + circle(0, 0, r * 0.25, fill=GOLD)
    if kind == 3:
        return path(f"M 0,{-r * 1.3} C {r * 0.7},{-r * 0.3} {r * 0.7},{r * 0.5} 0,{r} "
                    f"C {-r * 0.7},{r * 0.5} {-r * 0.7},{-r * 0.3} 0,{-r * 1.3} Z",
                    fill=c, stroke=shade(c, -0.4), stroke_width=3) + circle(0, r * 0.2, r * 0.2, fill="#fff", opacity=0.6)
    if kind == 4:
        return path(heart(0, 0, r * 1.1), fill=c, stroke=shade(c, -0.4), stroke_width=3)
    return "".join(circle(r * 0.6 * math.cos(a), r * 0.6 * math.sin(a), r * 0.38, fill=c)
                   for a in [i * math.pi / 3 for i in range(6)]) + circle(0, 0, r * 0.4, fill=GOLD)


def tika(n, chain_len=120):
    """Maang tika: a chain from the top down to a pendant at the origin."""
    if n > 10:
        return ""
    c = BINDI_COLOURS[(n + 3) % 10]
    chain = path(f"M 0,{-chain_len} L 0,-18", stroke=GOLD, stroke_width=5)
    beads = "".join(circle(0, -chain_len + i * 24, 5, fill=GOLD) for i in range(chain_len // 24))
    kind = n % 3
    if kind == 1:
        pend = _gem(0, 0, 18, c) + "".join(circle(dx, 26, 4, fill=GOLD) for dx in (-10, 0, 10))
    elif kind == 2:
        pend = path("M 0,-18 L 18,4 L 0,30 L -18,4 Z", fill=c, stroke=GOLD, stroke_width=4)
    else:
        pend = path(f"M -22,-10 C -22,20 22,20 22,-10 Z", fill=GOLD, stroke=GOLD_D,
                    stroke_width=3) + _gem(0, 2, 9, c)
    return chain + beads + pend
