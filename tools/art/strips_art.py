"""Pictures for taking things off and starting over: the strips' "none" tile,
the make-up's cotton pad that wipes the face clean, the selection screen's
"new look" button and its hold-to-confirm card, and the eye-shadow and blush
swatches, each with a mark of its own (dots, stripes, hearts, stars...) so two
close hues still look different to a child.

register(R) adds them to the registry of generate.py (and replaces the plain
swatches drawn by thumbs.py).
"""

import math

from svgkit import Doc, g, path, circle, ellipse, rect, shade, star, heart, fmt
import faces
import thumbs
from layout import MAKEUP, DRESSUP

NO_GREY = "#b7aebf"
TICK_GREEN = "#43a047"
CROSS_RED = "#e57373"


def none_tile(size=96):
    """A white round tile with a soft grey ring and slash: "nothing here"."""
    doc = Doc(size, size)
    c = size / 2
    doc.add(circle(c, c + 3, c - 4, fill="#e4dce9"))
    doc.add(circle(c, c, c - 5, fill=doc.rad([(0, "#ffffff"), (1, "#f6f2f8")], cy=0.35),
                   stroke="#d9cfe0", stroke_width=3))
    r = c - 20
    doc.add(circle(c, c, r, fill="none", stroke=NO_GREY, stroke_width=9))
    dx = r * math.cos(math.radians(45))
    doc.add(path(f"M {fmt(c - dx)},{fmt(c - dx)} L {fmt(c + dx)},{fmt(c + dx)}", stroke=NO_GREY,
                 stroke_width=9, stroke_linecap="round"))
    return doc


def cotton_pad(size=96):
    """A round cotton pad with a pink smudge wiped off and two sparkles."""
    doc = Doc(size, size)
    c = size / 2
    doc.add(circle(c, c + 3, c - 6, fill="#e9d7e4"))
    doc.add(circle(c, c, c - 7, fill=doc.rad([(0, "#ffffff"), (1, "#f3ecf3")], cy=0.35),
                   stroke="#e2c9dc", stroke_width=3))
    # the quilted dots of the pad
    for ring, n in ((14, 6), (26, 10)):
        for k in range(n):
            a = math.radians(360 * k / n + ring)
            doc.add(circle(c + ring * math.cos(a), c + ring * math.sin(a), 2.2, fill="#e6d8e6"))
    doc.add(path(f"M {fmt(c - 22)},{fmt(c + 14)} C {fmt(c - 10)},{fmt(c + 2)} {fmt(c + 4)},{fmt(c + 22)} "
                 f"{fmt(c + 20)},{fmt(c + 8)}", fill="none", stroke="#f48fb1", stroke_width=7,
                 stroke_linecap="round", opacity=0.75))
    for x, y, r in ((c + 22, c - 22, 9), (c - 18, c - 20, 6)):
        doc.add(path(star(x, y, r, r * 0.4, 4), fill="#fff59d", stroke="#f9a825", stroke_width=1.5))
    return doc


def new_look_button(size=96):
    """The selection's "new look": a round button with a fresh sparkle over a curl arrow."""
    doc = Doc(size, size)
    c = size / 2
    colour = "#9575cd"
    doc.add(circle(c, c + 3, c - 4, fill=shade(colour, -0.35)))
    doc.add(circle(c, c, c - 5, fill=doc.rad([(0, shade(colour, 0.35)), (1, colour)], cy=0.35),
                   stroke="#fff", stroke_width=5))
    doc.add(ellipse(c, c * 0.55, c * 0.55, c * 0.22, fill="#fff", opacity=0.3))
    r = c - 22
    a0, a1 = math.radians(-60), math.radians(230)
    x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
    x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
    doc.add(path(f"M {fmt(x0)},{fmt(y0)} A {fmt(r)},{fmt(r)} 0 1 1 {fmt(x1)},{fmt(y1)}", fill="none",
                 stroke="#fff", stroke_width=8, stroke_linecap="round"))
    doc.add(path(f"M {fmt(x0 - 12)},{fmt(y0 - 4)} L {fmt(x0 + 3)},{fmt(y0 - 2)} L {fmt(x0 + 2)},{fmt(y0 + 13)} Z",
                 fill="#fff", stroke="#fff", stroke_width=3, stroke_linejoin="round"))
    doc.add(path(star(c, c, 11, 4.5, 4), fill="#fff59d"))
    return doc


def confirm_card(w=420, h=240):
    doc = Doc(w, h)
    doc.add(rect(6, 10, w - 12, h - 14, rx=40, fill="#b79fd6", opacity=0.6))
    doc.add(rect(6, 4, w - 12, h - 14, rx=40, fill=doc.lin([(0, "#ffffff"), (1, "#f3ecff")]),
                 stroke="#b39ddb", stroke_width=6))
    return doc


def big_round(colour, mark, size=150):
    doc = Doc(size, size)
    c = size / 2
    doc.add(circle(c, c + 4, c - 6, fill=shade(colour, -0.35)))
    doc.add(circle(c, c, c - 7, fill=doc.rad([(0, shade(colour, 0.35)), (1, colour)], cy=0.35),
                   stroke="#fff", stroke_width=6))
    s = size / 150
    if mark == "tick":
        d = f"M {fmt(c - 34 * s)},{fmt(c + 2 * s)} L {fmt(c - 8 * s)},{fmt(c + 28 * s)} L {fmt(c + 38 * s)},{fmt(c - 26 * s)}"
    else:
        k = 26 * s
        d = f"M {fmt(c - k)},{fmt(c - k)} L {fmt(c + k)},{fmt(c + k)} M {fmt(c + k)},{fmt(c - k)} L {fmt(c - k)},{fmt(c + k)}"
    doc.add(path(d, fill="none", stroke="#fff", stroke_width=15 * s, stroke_linecap="round",
                 stroke_linejoin="round"))
    return doc


def hold_ring(size=170):
    """The ring that fills round the tick while it is held (drawn whole; the game grows it)."""
    doc = Doc(size, size)
    c = size / 2
    doc.add(circle(c, c, c - 8, fill="none", stroke="#fff176", stroke_width=12))
    doc.add(circle(c, c, c - 8, fill="none", stroke="#fbc02d", stroke_width=4, opacity=0.8))
    return doc


# One mark per swatch, 1 to 10, drawn in white over the colour.
MARKS = ("dots", "stripes", "heart", "star", "plus", "zigzag", "flower", "diamond", "rings", "sparkles")


def _mark(kind, cx, cy, r):
    w = dict(fill="#fff", opacity=0.85)
    line = dict(fill="none", stroke="#fff", stroke_width=r * 0.16, stroke_linecap="round", opacity=0.85)
    if kind == "dots":
        return "".join(circle(cx + dx * r, cy + dy * r, r * 0.13, **w)
                       for dx, dy in ((-0.4, -0.3), (0.15, -0.45), (0.45, 0.05), (-0.1, 0.15), (-0.45, 0.35),
                                      (0.25, 0.45)))
    if kind == "stripes":
        return "".join(path(f"M {fmt(cx - r * 0.6)},{fmt(cy + o * r)} L {fmt(cx + r * 0.6)},{fmt(cy + (o - 0.5) * r)}",
                            **line) for o in (-0.2, 0.15, 0.5))
    if kind == "heart":
        return path(heart(cx, cy + r * 0.12, r * 0.85), **w)
    if kind == "star":
        return path(star(cx, cy, r * 0.62, r * 0.26), **w)
    if kind == "plus":
        k = r * 0.45
        return path(f"M {fmt(cx - k)},{fmt(cy)} L {fmt(cx + k)},{fmt(cy)} M {fmt(cx)},{fmt(cy - k)} L {fmt(cx)},{fmt(cy + k)}",
                    **dict(line, stroke_width=r * 0.24))
    if kind == "zigzag":
        pts = " L ".join(f"{fmt(cx + (k / 3 - 1) * r * 0.6)},{fmt(cy + (0.22 if k % 2 else -0.22) * r)}"
                         for k in range(7))
        return path("M " + pts, **line)
    if kind == "flower":
        petals = "".join(circle(cx + r * 0.3 * math.cos(math.radians(a)), cy + r * 0.3 * math.sin(math.radians(a)),
                                r * 0.2, **w) for a in range(0, 360, 72))
        return petals + circle(cx, cy, r * 0.15, fill="#ffeb3b", opacity=0.9)
    if kind == "diamond":
        return path(f"M {fmt(cx)},{fmt(cy - r * 0.55)} L {fmt(cx + r * 0.38)},{fmt(cy)} L {fmt(cx)},{fmt(cy + r * 0.55)} "
                    f"L {fmt(cx - r * 0.38)},{fmt(cy)} Z", **w)
    if kind == "rings":
        return circle(cx, cy, r * 0.5, **line) + circle(cx, cy, r * 0.22, **line)
    return "".join(path(star(cx + dx * r, cy + dy * r, r * s, r * s * 0.35, 4), **w)
                   for dx, dy, s in ((-0.3, -0.25, 0.32), (0.3, 0.1, 0.26), (-0.15, 0.4, 0.2)))


def marked_pan(n, kind):
    """The swatch thumbnail of thumbs.py with swatch n's own mark on the colour."""
    if kind == "shadow":
        colour, shimmer = faces.SHADOW[n]
        doc = thumbs.pan_thumb(colour, False)
        cx, cy, r = doc.w / 2, doc.h / 2 + 2, 30
    else:
        doc = thumbs.pan_thumb(faces.BLUSH[n], False, kind="blush")
        cx, cy, r = doc.w / 2, doc.h / 2 + 5, 28
        doc.body = doc.body[:-1]  # the compact's own heart gives way to the mark
    doc.add(_mark(MARKS[n - 1], cx, cy, r))
    return doc


def register(R):
    R["item_none.png"] = none_tile
    R["clean_face.png"] = cotton_pad
    R["new_look.png"] = new_look_button
    R["new_look_card.png"] = confirm_card
    R["new_look_yes.png"] = lambda: big_round(TICK_GREEN, "tick")
    R["new_look_no.png"] = lambda: big_round(CROSS_RED, "cross", 110)
    R["new_look_ring.png"] = hold_ring
    # no lashes at all: the "none" of the lash strip
    R["eyelesh_makeup_11.png"] = lambda: faces.placed(MAKEUP["eyelesh_makeup"], lambda doc: "")
    R["eyelesh_dressup_11.png"] = lambda: faces.placed(DRESSUP["eyelesh_dressup"], lambda doc: "")
    # no dress over her slip: the "none" of the dress strip
    R["dress_11.png"] = lambda: faces.placed(DRESSUP["dress"], lambda doc: "")
    for n in range(1, 11):
        R[f"eyesadow_thumb_{n}.png"] = (lambda n=n: marked_pan(n, "shadow"))
        R[f"blush_thumb_{n}.png"] = (lambda n=n: marked_pan(n, "blush"))
