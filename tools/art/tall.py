"""Tall backdrops: each 3:4 room with more of the same room above and below.

A tall backdrop is 768 x 1792: its middle 1024 rows are the 3:4 picture drawn
unchanged (same shapes, same random draws), and the 384 rows at each end
show more wall, sky or floor. 9:16 frames show only the 170 rows next to the
3:4 area, so the extensions keep their detail there; further out they stay
quiet, with just the room's pattern running on for 21:9 phones.

Drawing order: the extension's own background first, then the 3:4 drawing
(whose opaque backdrop covers the middle, and whose shapes that run off the
3:4 edge now finish in the extension), then extension details, clipped to
the extension so no pixel of the middle changes.
"""

import random
from ui import pine_tree, window_light
from svgkit import Doc, g, path, circle, ellipse, rect, heart, fmt, DESIGN_W as W, DESIGN_H as H

EXTRA = 384  # rows above and below the 3:4 picture
SHOWN_ON_9_16 = 170  # of those, the rows a 9:16 frame shows
TOP, BOTTOM = -EXTRA, H + EXTRA


def tall_backdrop(picture, extension):
    """picture: the 3:4 Doc; extension(doc) -> (under, over) SVG strings in
    the 3:4 picture's coordinates (y < 0 above it, y > 1024 below it)."""
    doc = Doc(W, H + 2 * EXTRA)
    doc.defs = picture.defs
    under, over = extension(doc)
    outside = doc.clip(rect(0, TOP, W, EXTRA) + rect(0, H, W, EXTRA))
    doc.add(g([under, *picture.body, g(over, clip_path=outside)], f"translate(0,{EXTRA})"))
    return doc


def _mix(a, b, f):
    """Colour at f along a -> b (f outside 0..1 carries the gradient on)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{max(0, min(255, round(x + (y - x) * f))):02x}" for x, y in zip(ca, cb))


def _carry_on(doc, top, bottom, below=None):
    """Rects above and below that carry the 3:4 picture's vertical gradient
    (top colour at y 0, bottom colour at y 1024) on at the same slope, or
    fill the rows below with `below` where the picture ends in ground."""
    f = EXTRA / H
    above = doc.lin([(0, _mix(top, bottom, -f)), (1, top)])
    below = below or doc.lin([(0, bottom), (1, _mix(top, bottom, 1 + f))])
    return rect(0, TOP, W, EXTRA, fill=above) + rect(0, H, W, EXTRA, fill=below)


def _twinkle(x, y, r, **kw):
    return path(f"M {fmt(x)},{fmt(y - r)} Q {fmt(x)},{fmt(y)} {fmt(x + r)},{fmt(y)} "
                f"Q {fmt(x)},{fmt(y)} {fmt(x)},{fmt(y + r)} Q {fmt(x)},{fmt(y)} {fmt(x - r)},{fmt(y)} "
                f"Q {fmt(x)},{fmt(y)} {fmt(x)},{fmt(y - r)} Z", **kw)


def _near(rnd, lo, hi):
    """A y between lo and hi, mostly in the rows a 9:16 frame shows."""
    if rnd.random() < 0.65:
        if hi <= 0:
            lo = max(lo, -SHOWN_ON_9_16)
        else:
            hi = min(hi, H + SHOWN_ON_9_16)
    return rnd.uniform(lo, hi)


def menu_extension(kind):
    top, bottom = ("#c9b8f5", "#ffd1e3") if kind == "main" else ("#b8e3f5", "#e6d6ff")

    def build(doc):
        rnd = random.Random(13 if kind == "main" else 15)
        under = _carry_on(doc, top, bottom, below="#fff")
        over = []
        # more sky: twinkles, hearts and a few soft clouds near the 3:4 top
        for i in range(9):
            x, y, r = rnd.uniform(0, W), _near(rnd, TOP + 30, -20), rnd.uniform(14, 36)
            colour, op = rnd.choice(["#fff", "#ffe3f0", "#e8ddff"]), rnd.uniform(0.35, 0.7)
            if i % 3 == 2:
                over.append(path(heart(x, y, r * 0.8), fill=colour, opacity=op * 0.7))
            else:
                over.append(_twinkle(x, y, r, fill=colour, opacity=op))
        for cx, cy, s in ((150, -120, 1.0), (600, -70, 0.8), (420, -300, 0.7)):
            over.append(g("".join(ellipse(dx, dy, rx, ry, fill="#fff") for dx, dy, rx, ry in
                                  ((-60, 8, 50, 26), (0, -6, 62, 36), (58, 6, 48, 28), (0, 14, 96, 22))),
                          f"translate({cx},{cy}) scale({s})", opacity=0.55))
        if kind == "main":
            over.append(path("M 640,-250 A 34,34 0 1 0 676,-196 A 26,26 0 1 1 640,-250 Z",
                             fill="#fff8e1", opacity=0.9))
        # more snowy ground: soft drifts, little snowed-in pines and glints
        for y0, dy, colour in ((H + 40, 24, "#f3f0ff"), (H + 150, 36, "#efeaff"), (H + 300, 30, "#f3f0ff")):
            over.append(path(f"M 0,{y0 + dy} C 180,{y0 - dy} 380,{y0 + dy} 560,{y0} "
                             f"C 650,{y0 - dy / 2} 720,{y0} {W},{y0 - dy / 2} L {W},{y0 + 3 * dy} "
                             f"C 560,{y0 + 2 * dy} 300,{y0 + 4 * dy} 0,{y0 + 2.5 * dy} Z", fill=colour))
        for x, y, s in ((56, H + 124, 0.85), (700, H + 100, 0.7)):
            over.append(g(ellipse(0, 18, 56, 12, fill="#ebe6ff") + pine_tree(), f"translate({x},{y}) scale({s})"))
        for _ in range(14):
            x, y = rnd.uniform(20, W - 20), _near(rnd, H + 20, BOTTOM - 20)
            over.append(_twinkle(x, y, rnd.uniform(5, 10), fill="#d9ccff", opacity=rnd.uniform(0.4, 0.8)))
        # falling snow in the new sky and over the ground, as in the 3:4 part
        for _ in range(50):
            y = _near(rnd, TOP, 0) if rnd.random() < 0.7 else _near(rnd, H, BOTTOM)
            over.append(circle(rnd.uniform(0, W), y, rnd.uniform(2, 5), fill="#fff",
                               opacity=rnd.uniform(0.5, 0.95)))
        return under, "".join(over)
    return build


def _tile_lines(y0, y1):
    # rows strictly above y1: the 3:4 picture draws the line on its own edge
    lines = [path(f"M 0,{y} L {W},{y}", stroke="#fff", stroke_width=3, opacity=0.6)
             for y in range(y0, y1, 64)]
    lines += [path(f"M {x},{y0} L {x},{y1}", stroke="#fff", stroke_width=3, opacity=0.6)
              for x in range(0, W, 64)]
    return "".join(lines)


def spa_extension(doc):
    ceiling = -128  # a cornice two tiles above the 3:4 top, then the ceiling
    under = _carry_on(doc, "#d9f4ec", "#bfe9dc")
    over = [_tile_lines(ceiling, 0)]
    over.append(rect(0, TOP, W, ceiling - TOP, fill=doc.lin([(0, "#f7fbf9"), (1, "#eef8f4")])))
    over.append(rect(0, ceiling - 22, W, 22, fill="#e8d5bd") + rect(0, ceiling - 8, W, 8, fill="#d7b99a")
                + rect(0, ceiling - 26, W, 6, fill="#fff", opacity=0.7))
    # a paper lamp hanging from the ceiling between the mirror and the shelf
    lamp = ceiling + 58
    over.append(path(f"M 470,{TOP} L 470,{lamp - 40}", stroke="#c9a27e", stroke_width=3)
                + ellipse(470, lamp, 34, 40, fill="#fff3e0", stroke="#f2c98e", stroke_width=3)
                + "".join(path(f"M 436,{lamp + d} Q 470,{lamp + 8 + d} 504,{lamp + d}",
                               fill="none", stroke="#f2c98e", stroke_width=2) for d in (-18, 0, 18)))
    # the floor runs on: a striped bath mat, rolled towels and slippers
    floor = "#f3e5f5"
    over.append(rect(0, H, W, EXTRA, fill=floor))
    over.append("".join(path(f"M 0,{y} L {W},{y}", stroke="#e6d0ea", stroke_width=2)
                        for y in range(H + 96, BOTTOM, 96)))
    mat = rect(200, H + 40, 368, 96, rx=40, fill="#b9e5d4", stroke="#fff", stroke_width=6)
    mat += "".join(rect(200 + 40 + k * 48, H + 46, 22, 84, fill="#fff", opacity=0.45) for k in range(6))
    over.append(mat)
    for i, c in enumerate(("#f8bbd0", "#fff59d", "#c8e6c9")):  # towel rolls in a basket
        over.append(circle(64 + i * 44, H + 70, 22, fill=c, stroke="#fff", stroke_width=3)
                    + circle(64 + i * 44, H + 70, 8, fill="none", stroke="#fff", stroke_width=2))
    over.append(path(f"M 30,{H + 80} L 180,{H + 80} L 168,{H + 140} L 42,{H + 140} Z",
                     fill="#d7b99a", stroke="#b89372", stroke_width=3))
    for x in (640, 690):
        over.append(ellipse(x, H + 100, 20, 40, fill="#f48fb1") + ellipse(x, H + 86, 16, 16, fill="#fff",
                                                                          opacity=0.8))
    over.append(window_light(doc, "spa", TOP, BOTTOM))
    return under, "".join(over)


def makeup_extension(doc):
    under = _carry_on(doc, "#ffe0ec", "#f8c8dc")
    stripes = "".join(rect(x, TOP, 24, EXTRA, fill="#fff", opacity=0.18)
                      + rect(x, H, 24, EXTRA, fill="#fff", opacity=0.18) for x in range(0, W, 48))
    over = [stripes]
    # above the mirror: a moulding and a garland of little hearts
    over.append(rect(0, -150, W, 18, fill="#fff8fb") + rect(0, -132, W, 6, fill="#e8b4cc")
                + rect(0, TOP, W, -150 - TOP, fill="#fff0f5"))
    swags = (((40, -110), (212, -20), (384, -96)), ((384, -96), (556, -20), (728, -110)))
    garland = "".join(path(f"M {a[0]},{a[1]} Q {c[0]},{c[1]} {b[0]},{b[1]}", fill="none", stroke="#e8b4cc",
                           stroke_width=3) for a, c, b in swags)
    for i, (a, c, b) in enumerate(swags):
        for k, t in enumerate((0.2, 0.4, 0.6, 0.8)):
            x, y = ((1 - t) ** 2 * a[j] + 2 * t * (1 - t) * c[j] + t * t * b[j] for j in (0, 1))
            garland += path(heart(x, y + 11, 20), fill=("#f48fb1", "#fff9c4", "#ce93d8")[(i + k) % 3],
                            stroke="#fff", stroke_width=2)
    over.append(garland)
    # below: a chair rail and panelled wainscot down to the skirting and floor
    rail = H + 70
    over.append(rect(0, rail, W, 14, rx=4, fill="#fff8fb", stroke="#e8b4cc", stroke_width=3))
    over.append(rect(0, rail + 14, W, BOTTOM - rail - 14, fill=doc.lin([(0, "#f8c8dc"), (1, "#f2b6cf")])))
    for x in range(24, W, 186):
        over.append(rect(x, rail + 44, 162, 190, rx=14, fill="#fbd5e4", stroke="#fff", stroke_width=4,
                         opacity=0.9))
    skirting = rail + 264
    over.append(rect(0, skirting, W, 20, fill="#fff8fb") + rect(0, skirting + 20, W, BOTTOM - skirting - 20,
                                                                 fill="#e7b3c9"))
    over.append(window_light(doc, "makeup", TOP, BOTTOM))
    return under, "".join(over)


def dressup_extension(doc):
    floor_y = 780  # the 3:4 floor line, where the floorboards start
    under = _carry_on(doc, "#e9dcff", "#f7d9ec")
    over = ["".join(path(f"M {x},{TOP} L {x},0", stroke="#fff", stroke_width=2, opacity=0.35)
                    for x in range(0, W, 60))]
    # the curtains hang on from the 3:4 top, along the line their edge
    # leaves y 0 on (70 out per 300 rows), up to a rod and a scalloped pelmet
    pelmet = -110
    for sx, x0 in ((1, 0), (-1, W)):
        edge = 190 + 70 * -pelmet / 300
        over.append(path(f"M {x0},{pelmet} L {fmt(x0 + sx * edge)},{pelmet} L {x0 + sx * 190},0 L {x0},0 Z",
                         fill="#f48fb1", opacity=0.55))
    over.append(rect(0, TOP, W, pelmet - 40 - TOP, fill="#f1e6ff"))
    over.append(rect(0, pelmet - 48, W, 10, rx=5, fill="#c9a27e"))
    scallops = "".join(f"A 32,24 0 0 1 {W - x - 64},{pelmet} " for x in range(0, W, 64))
    over.append(path(f"M 0,{pelmet - 40} L {W},{pelmet - 40} L {W},{pelmet} {scallops}Z",
                     fill="#ec7fa6", stroke="#d6608f", stroke_width=3))
    for x in range(32, W, 64):
        over.append(path(heart(x, pelmet - 14, 12), fill="#fff", opacity=0.8))
    # more floor: the boards run on towards the front, with a round rug
    # the 3:4 floor darkens from #e6cfee to #d9bbe4 over 244 rows; half that slope on
    front = _mix("#e6cfee", "#d9bbe4", 1 + 0.5 * EXTRA / (H - floor_y))
    over.append(rect(0, H, W, EXTRA, fill=doc.lin([(0, "#d9bbe4"), (1, front)])))
    for k in range(-6, 7):
        x1 = 384 + k * 150
        x2 = x1 + k * 90 * EXTRA / (H - floor_y)
        over.append(path(f"M {x1},{H} L {fmt(float(x2))},{BOTTOM}", stroke="#c9a6d6", stroke_width=2,
                         opacity=0.6))
    over.append(ellipse(384, H + 90, 300, 62, fill="#f8bbd0", stroke="#fff", stroke_width=6)
                + ellipse(384, H + 90, 240, 44, fill="none", stroke="#fff", stroke_width=3,
                          stroke_dasharray="12 10"))
    over.append(window_light(doc, "dressup", TOP, BOTTOM))
    return under, "".join(over)
