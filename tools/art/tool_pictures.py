"""Spa tools and make-up painting tools.

Each tool's working point (the place where the scene erases, tests hits or
emits steam) sits where the scene computes it from the finger, given the
sprite's anchor; the numbers are noted beside each drawing.
"""

import math
from svgkit import Doc, g, path, circle, ellipse, rect, shade, star, heart

OUT = dict(stroke_linejoin="round", stroke_linecap="round")


def bottle(colour, label_colour):
    doc = Doc(110, 150)
    doc.add(rect(22, 36, 66, 108, rx=18, fill=doc.lin([(0, shade(colour, 0.4)), (1, colour)], 0, 0, 1, 0),
                 stroke=shade(colour, -0.4), stroke_width=4))
    doc.add(rect(34, 8, 42, 30, rx=6, fill="#fff", stroke=shade(colour, -0.4), stroke_width=4))
    doc.add(rect(30, 74, 50, 40, rx=8, fill=label_colour, opacity=0.9))
    doc.add(path(heart(55, 96, 12), fill="#fff"))
    doc.add(rect(30, 44, 8, 60, rx=4, fill="#fff", opacity=0.5))
    return doc


def sponge():
    doc = Doc(130, 90)
    doc.add(rect(8, 10, 114, 72, rx=26, fill="#ffe082", stroke="#d4a017", stroke_width=4))
    for x, y, r in ((30, 30, 6), (60, 50, 8), (95, 32, 5), (88, 62, 6), (40, 62, 4), (70, 24, 4)):
        doc.add(circle(x, y, r, fill="#e8b923", opacity=0.7))
    return doc


def shower(active):
    """Shower head: nozzle face at the top (about 70 above the centre)."""
    doc = Doc(130, 210)
    hose = "M 70,112 C 72,146 80,168 90,186"
    doc.add(path(hose, fill="none", stroke="#9fb4c7", stroke_width=26, **OUT))
    doc.add(path(hose, fill="none", stroke="#dfe9f2", stroke_width=16, **OUT))
    doc.add(path("M 22,40 C 22,14 108,14 108,40 L 86,112 L 52,112 Z",
                 fill=doc.lin([(0, "#ffffff"), (1, "#b9cde0")]), stroke="#7d97ae", stroke_width=4))
    doc.add(ellipse(65, 36, 43, 16, fill="#e3f2fd", stroke="#7d97ae", stroke_width=4))
    for x in (45, 58, 72, 85):
        doc.add(circle(x, 36, 3, fill="#64b5f6"))
    if active:
        for x, y in ((40, 10), (62, 4), (86, 10), (52, 2), (76, 2)):
            doc.add(ellipse(x, y + 6, 3, 5, fill="#64b5f6", opacity=0.8))
    return doc


def towel(folded):
    doc = Doc(170, 120 if folded else 150)
    if folded:
        # two folded towels on top of each other: square fold edges, a woven
        # stripe near the end and fringe, so it reads as cloth
        for y, w, c in ((58, 150, "#f8bbd0"), (18, 128, "#fce4ec")):
            x = (170 - w) / 2
            doc.add(rect(x, y, w, 44, rx=7, fill=c, stroke="#d9779f", stroke_width=4))
            doc.add(path(f"M {x + 4},{y + 30} C {x + w * 0.3},{y + 38} {x + w * 0.7},{y + 38} {x + w - 4},{y + 30}",
                         fill="none", stroke="#d9779f", stroke_width=3, opacity=0.7))
            for sx in (x + w - 30, x + w - 20):
                doc.add(rect(sx, y + 2, 5, 40, fill="#fff", opacity=0.9))
            doc.add(rect(x + w - 40, y + 2, 4, 40, fill="#e091b0"))
            doc.add("".join(path(f"M {x + 2},{y + 6 + k * 7} l -7,1", stroke="#d9779f", stroke_width=2.5,
                                 stroke_linecap="round") for k in range(5)))
        doc.add(path("M 48,30 C 60,24 80,24 92,30", fill="none", stroke="#fff", stroke_width=4,
                     stroke_linecap="round", opacity=0.8))
    else:
        doc.add(path("M 10,20 C 60,8 110,30 160,16 L 150,130 C 100,144 60,124 20,136 Z",
                     fill="#fce4ec", stroke="#e091b0", stroke_width=4))
        doc.add(path("M 20,110 C 60,100 110,118 150,106", fill="none", stroke="#f8bbd0", stroke_width=10))
    return doc


def mask_brush(colour):
    """Flat brush, bristles up; the stroke point is 59 above and 10 left of the centre."""
    doc = Doc(60, 190)
    doc.add(rect(24, 96, 12, 90, rx=6, fill="#b48ead", stroke="#7d5a7a", stroke_width=3))
    doc.add(rect(18, 78, 24, 22, rx=4, fill="#d9dde6", stroke="#8a93a3", stroke_width=3))
    # the bristles start 16 below the picture's top, so on the 3:4 shelf
    # (page 2 and 3) the brush stands inside the shelf's top edge
    doc.add(path("M 16,80 C 8,52 8,28 15,18 C 24,13 36,13 45,18 C 52,28 52,52 44,80 Z",
                 fill="#fff8e1", stroke="#c9b37e", stroke_width=3))
    doc.add(path("M 13,40 C 15,26 21,18 30,16 C 39,18 45,26 47,40 C 40,34 20,34 13,40 Z", fill=colour))
    return doc


def tweezers(closed):
    """Anchor (0.8, 0.5) is the finger; the tip is 200 left and 25 up from it."""
    doc = Doc(250, 80)
    tip_y = 15
    spread = 0 if closed else 14
    for sgn in (-1, 1):
        doc.add(path(f"M 4,{tip_y} L 200,{40 + sgn * (8 + spread)} L 246,{40 + sgn * (10 + spread)} "
                     f"L 246,{40 + sgn * (2 + spread // 2)} L 200,{40 + sgn * (2)} L 6,{tip_y + 2 * sgn} Z",
                     fill="#cfd8dc", stroke="#78909c", stroke_width=3, **OUT))
    doc.add(rect(170, 28, 60, 24, rx=10, fill="#f48fb1", stroke="#c2185b", stroke_width=3))
    return doc


def tweezers_thumb():
    doc = Doc(200, 70)
    doc.add(g(tweezers(False).body, "translate(0,0) scale(0.8,0.875)"))
    return doc


def pimple_tool(w=60, h=260):
    """Anchor (0.5, 0.1) is the finger; the loop tip is 210 up and 15 left of it."""
    doc = Doc(w, h)
    tipx, tipy = w / 2 - 15, h - (0.1 * h + 210)
    doc.add(path(f"M {w / 2 + 4},{h - 8} L {tipx + 2},{tipy + 20}", stroke="#78909c", stroke_width=12, **OUT))
    doc.add(path(f"M {w / 2 + 4},{h - 8} L {tipx + 2},{tipy + 20}", stroke="#e0e6ea", stroke_width=6, **OUT))
    doc.add(rect(w / 2 - 8, h - 120, 22, 90, rx=10, fill="#ce93d8", stroke="#7b1fa2", stroke_width=3,
                 transform=f"rotate(4 {w / 2} {h - 80})"))
    doc.add(circle(tipx, tipy + 6, 10, fill="none", stroke="#78909c", stroke_width=5))
    return doc


def pimple():
    doc = Doc(26, 26)
    doc.add(circle(13, 13, 11, fill=doc.rad([(0, "#ff8a80"), (0.6, "#ef5350"), (1, "#e57373", 0.2)])))
    doc.add(circle(10, 10, 3, fill="#fff", opacity=0.7))
    return doc


def brow_hair():
    doc = Doc(14, 34)
    doc.add(path("M 4,30 C 6,20 8,12 10,4", fill="none", stroke="#6e4536", stroke_width=3, **OUT))
    return doc


def water_drop():
    doc = Doc(22, 30)
    doc.add(path("M 11,4 C 15,11.5 19,15.5 19,19.5 A 8,8 0 0 1 3,19.5 C 3,15.5 7,11.5 11,4 Z",
                 fill="#bfe6ff", stroke="#5aaee0", stroke_width=2, opacity=0.95))
    doc.add(ellipse(8, 18.5, 2.2, 3.5, fill="#fff"))
    return doc


def plate(top_only):
    doc = Doc(260, 110)
    if not top_only:
        doc.add(ellipse(130, 62, 124, 42, fill="#fff", stroke="#c5cae9", stroke_width=5))
        doc.add(ellipse(130, 58, 96, 28, fill="#eef1fb"))
    else:  # only the front rim, drawn over the slices
        doc.add(path("M 8,62 C 20,100 240,100 252,62 C 230,90 30,90 8,62 Z", fill="#fff",
                     stroke="#c5cae9", stroke_width=4))
    return doc


def cucumber(size):
    doc = Doc(size, size)
    c = size / 2
    doc.add(circle(c, c, c - 3, fill="#5fa84f", stroke="#2e7d32", stroke_width=3))
    doc.add(circle(c, c, c - 11, fill=doc.rad([(0, "#f1f8d6"), (1, "#c5e1a5")])))
    for i in range(10):

        a = i * math.pi / 5
        doc.add(ellipse(c + (c - 26) * 0.55 * math.cos(a), c + (c - 26) * 0.55 * math.sin(a),
                        size / 40 + 1, size / 22, fill="#e8f5c8", stroke="#9ccc65", stroke_width=1,
                        transform=f"rotate({a * 57.3} {c + (c - 26) * 0.55 * math.cos(a)} "
                                  f"{c + (c - 26) * 0.55 * math.sin(a)})"))
    return doc


def steamer(w=140, h=170, thumb=False):
    """Nozzle on top, about 60 above the centre (where the steam comes out)."""
    doc = Doc(w, h)
    sx, sy = w / 140, h / 170
    body = (rect(26, 70, 88, 92, rx=24, fill="#e1f5fe", stroke="#4f9cc9", stroke_width=4)
            + rect(54, 10, 32, 64, rx=12, fill="#b3e5fc", stroke="#4f9cc9", stroke_width=4)
            + ellipse(70, 14, 22, 10, fill="#fff", stroke="#4f9cc9", stroke_width=4)
            + circle(70, 116, 18, fill="#81d4fa") + path(heart(70, 116, 10), fill="#fff"))
    if thumb:
        # a shorter body leaves room above the nozzle for two white puffs
        body += "".join(path(f"M {x},4 C {x - 8},-6 {x + 8},-14 {x},-24", fill="none", stroke="#9ed3ef",
                             stroke_width=9, opacity=0.9, **OUT)
                        + path(f"M {x},4 C {x - 8},-6 {x + 8},-14 {x},-24", fill="none", stroke="#fff",
                               stroke_width=5, **OUT) for x in (60, 80))
        doc.add(g(body, f"translate({w * 0.06},{34 * sy}) scale({sx * 0.88},{sy * 0.78})"))
    else:
        doc.add(g(body, f"scale({sx},{sy})"))
    return doc


def lipstick(colour, w=110, h=236):
    """Anchor (0.5, 0.2) is the finger; the tip is 180 above it (5 left)."""
    doc = Doc(w, h)
    cx = w / 2 - 5
    tip_top = h - (0.2 * h + 180) - 2
    doc.add(rect(cx - 26, h - 96, 52, 90, rx=8, fill=doc.lin([(0, "#f3e1ff"), (1, "#b39ddb")], 0, 0, 1, 0),
                 stroke="#7e57c2", stroke_width=4))
    doc.add(rect(cx - 22, h - 124, 44, 30, rx=4, fill="#ffd54f", stroke="#c79100", stroke_width=4))
    doc.add(path(f"M {cx - 17},{h - 122} L {cx - 17},{tip_top + 30} L {cx + 17},{tip_top} "
                 f"L {cx + 17},{h - 122} Z", fill=colour, stroke=shade(colour, -0.4), stroke_width=4, **OUT))
    doc.add(rect(cx - 12, tip_top + 34, 6, h - 160 - tip_top, fill="#fff", opacity=0.4))
    return doc


def eyeshadow_brush():
    """Anchor (0.5, 0.2) is the finger; the bristle tip is 117 up, 20 left."""
    doc = Doc(90, 170)
    tipx, tipy = 45 - 20, 170 - (0.2 * 170 + 117)
    doc.add(path(f"M 60,158 L {tipx + 12},{tipy + 40}", stroke="#8c6fd1", stroke_width=12, **OUT))
    doc.add(path(f"M 58,120 L {tipx + 14},{tipy + 42}", stroke="#d9dde6", stroke_width=15, **OUT))
    doc.add(path(f"M {tipx - 12},{tipy + 14} C {tipx - 14},{tipy - 6} {tipx + 10},{tipy - 14} {tipx + 16},{tipy + 2} "
                 f"L {tipx + 24},{tipy + 38} L {tipx + 4},{tipy + 46} Z", fill="#5d4037", stroke="#3e2723",
                 stroke_width=3))
    doc.add(circle(tipx, tipy, 6, fill="#f48fb1"))
    return doc


def blush_brush():
    """Anchor (0.5, 0.2) is the finger; the stamp point is 30 above it, 5 right."""
    doc = Doc(90, 150)
    doc.add(rect(38, 8, 16, 70, rx=8, fill="#f48fb1", stroke="#c2185b", stroke_width=3))
    doc.add(rect(33, 70, 26, 18, rx=4, fill="#ffd54f", stroke="#c79100", stroke_width=3))
    doc.add(path("M 30,86 C 6,100 8,146 46,146 C 84,146 86,100 62,86 Z", fill="#fff3e0",
                 stroke="#d7b08a", stroke_width=3))
    doc.add(path("M 20,120 C 26,140 66,140 72,120 C 72,136 60,146 46,146 C 32,146 20,136 20,120 Z",
                 fill="#ff8fb1", opacity=0.8))
    return doc
