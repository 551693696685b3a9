"""Backgrounds, panels, buttons and the menu screen pictures."""

import math
import random
from svgkit import (Doc, g, path, circle, ellipse, rect, text, shade, star, heart, fmt,
                    DESIGN_W as W, DESIGN_H as H)

PINK = "#f7a8c4"
PINK_D = "#d6608f"
LILAC = "#c8b6ef"
LILAC_D = "#8c6fd1"
MINT = "#a8e6cf"
MINT_D = "#4fae8c"
CREAM = "#fff6f9"


def _snow(doc, rnd, n, top=0, bottom=H):
    return "".join(circle(rnd.uniform(0, W), rnd.uniform(top, bottom), rnd.uniform(2, 5),
                          fill="#fff", opacity=rnd.uniform(0.5, 0.95)) for _ in range(n))


def _bokeh(rnd, n, colours):
    # Soft four-point twinkles and hearts instead of round dots: tall screens
    # stretch the backdrop 1.35 upwards, which turns circles into ovals but
    # leaves a twinkle a twinkle.
    out = []
    for i in range(n):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H * 0.7), rnd.uniform(14, 40)
        colour, op = rnd.choice(colours), rnd.uniform(0.35, 0.7)
        if i % 3 == 2:
            out.append(path(heart(x, y, r * 0.8), fill=colour, opacity=op * 0.7))
        else:
            out.append(path(f"M {fmt(x)},{fmt(y - r)} Q {fmt(x)},{fmt(y)} {fmt(x + r)},{fmt(y)} "
                            f"Q {fmt(x)},{fmt(y)} {fmt(x)},{fmt(y + r)} Q {fmt(x)},{fmt(y)} {fmt(x - r)},{fmt(y)} "
                            f"Q {fmt(x)},{fmt(y)} {fmt(x)},{fmt(y - r)} Z", fill=colour, opacity=op))
    return "".join(out)


def pine_tree():
    """A snow-tipped pine, its trunk's foot at the origin."""
    return (path("M 0,-90 L 40,0 L -40,0 Z M 0,-130 L 32,-50 L -32,-50 Z", fill="#7fc8b0")
            + path("M 0,-130 L 32,-50 L 18,-50 Z", fill="#fff", opacity=0.7)
            + rect(-8, 0, 16, 20, fill="#a1887f"))


def menu_background(kind):
    doc = Doc(W, H)
    rnd = random.Random(3 if kind == "main" else 5)
    top, bottom = ("#c9b8f5", "#ffd1e3") if kind == "main" else ("#b8e3f5", "#e6d6ff")
    doc.add(rect(0, 0, W, H, fill=doc.lin([(0, top), (1, bottom)])))
    doc.add(_bokeh(rnd, 18, ["#fff", "#ffe3f0", "#e8ddff"]))
    # snowy hills
    doc.add(path(f"M 0,800 C 200,730 400,790 560,760 C 650,745 720,760 {W},740 L {W},{H} L 0,{H} Z",
                 fill="#f3f0ff"))
    doc.add(path(f"M 0,880 C 180,840 380,900 560,860 C 660,840 720,850 {W},830 L {W},{H} L 0,{H} Z",
                 fill="#ffffff"))
    # soft lavender drifts across the near snow, so the ground reads as
    # rolling snow and not as a blank band; the last rows stay white
    for top, low in ((918, 946), (972, 994)):
        doc.add(path(f"M 0,{top} C 160,{top - 22} 360,{top + 14} 540,{top - 8} C 640,{top - 20} 720,{top - 6} {W},{top - 16} "
                     f"L {W},{low - 4} C 700,{low + 8} 560,{low - 10} 400,{low + 6} C 240,{low + 18} 100,{low - 4} 0,{low + 6} Z",
                     fill="#f4f1ff"))
    # little pine trees
    for x, y, s in ((70, 800, 1.0), (690, 770, 1.2), (620, 800, 0.8)):
        doc.add(g(pine_tree(), f"translate({x},{y}) scale({s})"))
    doc.add(_snow(doc, rnd, 80))
    return doc


def _mirror(doc, x, y, w, h):
    """Oval wall mirror: a golden frame, blue-grey glass with shine streaks and
    a soft reflection of the room's tiles."""
    r = w / 2
    glass = doc.lin([(0, "#f4f9fc"), (0.55, "#d6e6f0"), (1, "#b9d0df")], 0, 0, 1, 1)
    clip = doc.clip(rect(x + 8, y + 8, w - 16, h - 16, rx=r - 8))
    shine = "".join(path(f"M {x + a},{y + h} L {x + a + 120},{y - 20}", stroke="#fff",
                         stroke_width=sw, opacity=0.7) for a, sw in ((10, 22), (52, 8), (120, 14)))
    tiles = "".join(path(f"M {x},{y + k} L {x + w},{y + k}", stroke="#a9c9bb", stroke_width=2,
                         opacity=0.5) for k in range(40, h, 56))
    return (rect(x - 6, y - 6, w + 12, h + 12, rx=r + 6, fill="#d7b07a", stroke="#a7834f", stroke_width=3)
            + rect(x, y, w, h, rx=r, fill="#f3dcae", stroke="#c79a5d", stroke_width=3)
            + rect(x + 8, y + 8, w - 16, h - 16, rx=r - 8, fill=glass, stroke="#a7834f", stroke_width=2)
            + g(tiles + shine, clip_path=clip)
            + path(f"M {x + r - 22},{y - 6} C {x + r - 10},{y - 30} {x + r + 10},{y - 30} {x + r + 22},{y - 6}",
                   fill="none", stroke="#a7834f", stroke_width=4)
            + path(heart(x + r, y - 2, 16), fill="#f48fb1", stroke="#d6608f", stroke_width=2))


LIGHT = {"spa": 0.55, "makeup": 0.45, "dressup": 0.5}  # strength of each room's light


def window_light(doc, room, top=0, bottom=H):
    """The room's light, from the upper left: soft beams falling to the
    right, in the 3:4 picture's coordinates, so a tall backdrop carries them
    on (flat shapes: a glow over the whole backdrop would triple its size)."""
    op = LIGHT[room]
    # each beam falls 330 to the right over 900 rows, from above the picture
    beams = "".join(path(f"M {x0 - 147},-400 L {x0 - 57 + w},-400 L {x0 + 420 + w},900 L {x0 + 250},900 Z",
                         fill="#fffbea", opacity=op * a) for x0, w, a in ((40, 30, 0.3), (250, 0, 0.2)))
    corner = path(f"M 0,{top} L 300,{top} L 300,0 C 200,40 80,140 0,260 Z", fill="#fffbea", opacity=op * 0.25)
    return beams + (corner if top < 0 else path("M 0,0 L 300,0 C 200,40 80,140 0,260 Z", fill="#fffbea", opacity=op * 0.25))


def _plant(doc, x, y, s=1.0, pot="#e8a27a"):
    """A potted plant, its pot's foot at (x, y), lit from the upper left."""
    leaves = "".join(
        ellipse(0, -70, 13, 46, fill=doc.lin([(0, "#9fdcb8"), (1, "#4f9c78")], 0, 0, 1, 1),
                transform=f"rotate({a} 0 -20)") for a in (-52, -26, 0, 24, 50))
    pot_d = "M -34,-30 L 34,-30 L 26,20 L -26,20 Z"
    return g(leaves + path(pot_d, fill=doc.lin([(0, shade(pot, 0.25)), (1, shade(pot, -0.2))], 0, 0, 1, 0),
                          stroke=shade(pot, -0.35), stroke_width=3)
             + rect(-38, -38, 76, 12, rx=5, fill=shade(pot, 0.1), stroke=shade(pot, -0.35), stroke_width=3),
             f"translate({x},{y - 20 * s}) scale({s})")


def spa_background():
    doc = Doc(W, H)
    doc.add(rect(0, 0, W, H, fill=doc.lin([(0, "#d9f4ec"), (1, "#bfe9dc")])))
    for y in range(0, H, 64):
        doc.add(path(f"M 0,{y} L {W},{y}", stroke="#fff", stroke_width=3, opacity=0.6))
    for x in range(0, W, 64):
        doc.add(path(f"M {x},0 L {x},{H}", stroke="#fff", stroke_width=3, opacity=0.6))
    # window with soft light and shelves with candles and plants
    doc.add(_mirror(doc, 40, 80, 180, 240))
    doc.add(rect(548, 150, 190, 14, rx=6, fill="#d7b99a"))
    for x, c in ((570, "#f8bbd0"), (620, "#fff59d"), (670, "#e1bee7")):
        doc.add(rect(x, 100, 34, 50, rx=6, fill=c, stroke="#c9a27e", stroke_width=3)
                + path(f"M {x + 17},100 L {x + 17},88", stroke="#6d4c41", stroke_width=3)
                + ellipse(x + 17, 80, 7, 11, fill="#ffb74d"))
    doc.add(g(ellipse(0, 0, 40, 22, fill="#c9a27e") + "".join(
        ellipse(18 * math.cos(a), -40 + 26 * math.sin(a), 14, 34, fill="#7fc8a9",
                transform=f"rotate({math.degrees(a) + 90} {18 * math.cos(a)} {-40 + 26 * math.sin(a)})")
        for a in (-2.6, -2.0, -1.57, -1.1, -0.5)), "translate(90,420)"))
    doc.add(rect(0, 860, W, H - 860, fill="#f3e5f5"))
    # more of the spa round the girl: bamboo at the right wall, a stack of
    # towels on the shelf, pebbles and plants at the wall's foot
    for x, top in ((700, 190), (730, 260), (752, 220)):
        doc.add(rect(x - 7, top, 14, 860 - top, rx=6, fill=doc.lin([(0, "#c5e8a4"), (1, "#7fb66a")], 0, 0, 1, 0))
                + "".join(rect(x - 8, yy, 16, 5, rx=2, fill="#6f9f58") for yy in range(top + 70, 860, 110))
                + ellipse(x + 16, top + 30, 20, 7, fill="#8cc97a", transform=f"rotate(-30 {x + 16} {top + 30})"))
    for i, c in enumerate(("#b9e5d4", "#fff3f8", "#f8bbd0")):
        doc.add(rect(560 + i * 6, 222 - i * 24, 130 - i * 12, 24, rx=11, fill=doc.lin([(0, shade(c, 0.4)), (1, shade(c, -0.1))]),
                     stroke=shade(c, -0.25), stroke_width=2))
    doc.add(rect(548, 246, 190, 14, rx=6, fill="#d7b99a"))
    doc.add(_plant(doc, 40, 860, 0.9))
    for x, r, c in ((110, 16, "#cfd8dc"), (136, 11, "#b0bec5"), (700, 14, "#cfd8dc"), (724, 9, "#eceff1")):
        doc.add(ellipse(x, 860 - r * 0.5, r, r * 0.6, fill=c, stroke="#90a4ae", stroke_width=1.5))
    doc.add(window_light(doc, "spa"))
    return doc


def makeup_background():
    doc = Doc(W, H)
    doc.add(rect(0, 0, W, H, fill=doc.lin([(0, "#ffe0ec"), (1, "#f8c8dc")])))
    for x in range(0, W, 48):
        doc.add(rect(x, 0, 24, H, fill="#fff", opacity=0.18))
    # vanity mirror with bulbs behind the face
    doc.add(ellipse(384, 400, 300, 370, fill="#fff8fb", stroke="#e8b4cc", stroke_width=18))
    doc.add(ellipse(384, 400, 272, 342, fill=doc.lin([(0, "#f2f8ff"), (1, "#e3ecf8")])))
    bulb = doc.rad([(0, "#fffef5"), (0.6, "#fff3a8"), (1, "#f6d55c")], fx=0.35, fy=0.3)
    halo = doc.rad([(0, "#fffbe0", 0.7), (1, "#fffbe0", 0)])
    for i in range(14):
        a = math.pi * (0.1 + 0.8 * i / 13) + math.pi
        x, y = 384 + 300 * math.cos(a), 400 + 370 * math.sin(a)
        doc.add(circle(x, y, 30, fill=halo) + circle(x, y, 14, fill=bulb, stroke="#e0b21c", stroke_width=3))
    # the vanity's side shelves: perfume, a jar of brushes and a little plant
    for x0 in (20, 588):
        doc.add(rect(x0, 700, 160, 16, rx=6, fill=doc.lin([(0, "#fff8fb"), (1, "#e8b4cc")]),
                     stroke="#d99ab8", stroke_width=2))
    for x, c, h in ((46, "#ce93d8", 56), (88, "#80deea", 44), (640, "#f48fb1", 60), (684, "#ffe082", 40)):
        doc.add(rect(x - 16, 700 - h, 32, h, rx=8, fill=doc.lin([(0, shade(c, 0.45)), (0.5, c), (1, shade(c, -0.2))], 0, 0, 1, 0),
                     stroke=shade(c, -0.35), stroke_width=2)
                + rect(x - 7, 700 - h - 12, 14, 12, rx=3, fill="#e6b84c", stroke="#a97b1f", stroke_width=2)
                + rect(x - 9, 700 - h + 8, 5, h - 18, rx=2.5, fill="#fff", opacity=0.5))
    doc.add(rect(120, 660, 36, 40, rx=6, fill="#fff0f6", stroke="#d99ab8", stroke_width=2)
            + "".join(path(f"M {138 + dx},662 L {138 + dx * 2.2},626", stroke="#a1887f", stroke_width=4,
                           stroke_linecap="round") + circle(138 + dx * 2.2, 622, 6, fill=c)
                      for dx, c in ((-8, "#f48fb1"), (0, "#ce93d8"), (8, "#ffcc80"))))
    doc.add(_plant(doc, 730, 700, 0.6, "#f7a8c4"))
    doc.add(window_light(doc, "makeup"))
    return doc


def dressup_background():
    doc = Doc(W, H)
    doc.add(rect(0, 0, W, H, fill=doc.lin([(0, "#e9dcff"), (1, "#f7d9ec")])))
    for x in range(0, W, 60):
        doc.add(path(f"M {x},0 L {x},{H}", stroke="#fff", stroke_width=2, opacity=0.35))
    # The floor starts high (y 780) and the girl brings her own shadow: her
    # feet are at y 920 on 3:4 frames but near y 840 on tall ones, where the
    # layer is squashed and the backdrop is not, and both must stand on it.
    floor = 780
    for sx, x0 in ((1, 0), (-1, W)):
        doc.add(path(f"M {x0},0 L {x0 + sx * 190},0 C {x0 + sx * 120},300 {x0 + sx * 180},560 "
                     f"{x0 + sx * 110},{floor} L {x0},{floor} Z", fill="#f48fb1", opacity=0.55))
    doc.add(rect(0, floor, W, H - floor, fill=doc.lin([(0, "#e6cfee"), (1, "#d9bbe4")])))
    doc.add(path(f"M 0,{floor} L {W},{floor}", stroke="#fff", stroke_width=4, opacity=0.6))
    for k in range(-6, 7):  # floorboards running towards the back wall
        doc.add(path(f"M {384 + k * 60},{floor} L {384 + k * 150},{H}", stroke="#c9a6d6",
                     stroke_width=2, opacity=0.6))
    # the boutique: a skirting board, plants by the wall (no rug: her feet
    # stand at different heights on 3:4 and tall frames), a starry garland and a soft spotlight on her from the upper left
    doc.add(rect(0, floor - 14, W, 14, fill="#fbeffa", stroke="#d9bbe4", stroke_width=2))
    doc.add(_plant(doc, 215, floor, 0.8, "#c8b6ef") + _plant(doc, 560, floor, 0.8, "#c8b6ef"))
    for i, x in enumerate(range(210, 580, 46)):
        y = 40 + 28 * math.sin(math.pi * (x - 210) / 370)
        doc.add(path(star(x, y, 12, 5), fill=("#fff59d", "#ffffff", "#f8bbd0")[i % 3], stroke="#e0b21c",
                     stroke_width=1.5))
    doc.add(path("M 200,30 Q 395,100 590,30", fill="none", stroke="#d6a6c8", stroke_width=2))
    doc.add(window_light(doc, "dressup"))
    return doc


# Tall screens squash the scene layer to 0.75 about the screen centre, so the
# full-screen panel only covers the band 0.125..0.875 of the height. The tall
# shelf is 1024 / 0.75 points high (still anchored at its centre) so that it
# reaches the screen's bottom edge; its top edge lies just under the make-up
# strip panel and above the highest tool of every page.
TALL_PANEL_H = 1366
TALL_SHELF_TOP = 982


def tool_panel(tall):
    """Full-screen picture: a pastel shelf across the bottom of the screen."""
    h = TALL_PANEL_H if tall else H
    doc = Doc(W, h)
    top = TALL_SHELF_TOP if tall else H - 282
    fill = doc.lin([(0, "#fbd3e3"), (1, "#f4a9c6")])
    doc.add(path(f"M 0,{top + 30} C 0,{top} 20,{top} 50,{top} L {W - 50},{top} "
                 f"C {W - 20},{top} {W},{top} {W},{top + 30} L {W},{h} L 0,{h} Z",
                 fill=fill, stroke="#d6608f", stroke_width=6))
    doc.add(rect(16, top + 18, W - 32, h - top - 30, rx=30, fill="#fff4f8", opacity=0.55,
                 stroke="#fff", stroke_width=3))
    for x in range(60, W, 120):
        doc.add(path(heart(x, top + 10, 10), fill="#fff", opacity=0.8))
    return doc


def vertical_panel(w, h):
    doc = Doc(w, h)
    doc.add(rect(4, 4, w - 8, h - 8, rx=34, fill=doc.lin([(0, "#fde4ef"), (1, "#f6bcd4")]),
                 stroke="#d6608f", stroke_width=6))
    doc.add(rect(14, 14, w - 28, h - 28, rx=26, fill="none", stroke="#fff", stroke_width=3,
                 stroke_dasharray="10 8"))
    return doc


def round_button(icon, colour=PINK, size=100):
    doc = Doc(size, size)
    c = size / 2
    doc.add(circle(c, c + 3, c - 4, fill=shade(colour, -0.35)))
    doc.add(circle(c, c, c - 5, fill=doc.rad([(0, shade(colour, 0.35)), (1, colour)], cy=0.35),
                   stroke="#fff", stroke_width=5))
    doc.add(ellipse(c, c * 0.55, c * 0.55, c * 0.22, fill="#fff", opacity=0.35))
    doc.add(g(icon, f"translate({c},{c}) scale({size / 100})"))
    return doc


WHITE = dict(fill="#fff", stroke=None)


def icon(name):
    s = dict(fill="none", stroke="#fff", stroke_width=8, stroke_linecap="round",
             stroke_linejoin="round")
    if name == "gear":
        teeth = "".join(rect(-7, -34, 14, 16, rx=3, fill="#fff", transform=f"rotate({a})")
                        for a in range(0, 360, 45))
        return teeth + circle(0, 0, 22, fill="#fff") + circle(0, 0, 9, fill=PINK_D)
    if name == "level":
        return "".join(rect(x - 11, y - 11, 22, 22, rx=5, fill="#fff")
                       for x in (-14, 14) for y in (-14, 14))
    if name.startswith("sound"):
        out = path("M -26,-10 L -12,-10 L 4,-24 L 4,24 L -12,10 L -26,10 Z", fill="#fff")
        if name == "sound_on":
            out += path("M 14,-12 C 22,-4 22,4 14,12", **s) + path("M 22,-22 C 36,-8 36,8 22,22", **s)
        else:
            out += path("M 14,-12 L 32,12 M 32,-12 L 14,12", **s)
        return out
    if name.startswith("music"):
        out = (ellipse(-12, 18, 11, 8, fill="#fff") + ellipse(16, 12, 11, 8, fill="#fff")
               + path("M -2,18 L -2,-22 L 26,-28 L 26,12", **s))
        if name == "music_off":
            out += path("M -30,-30 L 32,30", stroke=PINK_D, stroke_width=12, stroke_linecap="round") \
                + path("M -30,-30 L 32,30", stroke="#fff", stroke_width=6, stroke_linecap="round")
        return out
    if name == "share":
        return (circle(-18, 0, 9, fill="#fff") + circle(18, -18, 9, fill="#fff")
                + circle(18, 18, 9, fill="#fff") + path("M -18,0 L 18,-18 M -18,0 L 18,18", **s))
    if name == "next":
        return path("M -18,-22 L 10,0 L -18,22 M 2,-22 L 30,0 L 2,22", **s)
    if name == "home":
        return path("M -28,2 L 0,-24 L 28,2", **s) + rect(-18, 0, 36, 26, rx=3, fill="#fff") \
            + rect(-6, 10, 12, 16, fill=PINK_D)
    if name == "up":
        return path("M -20,10 L 0,-12 L 20,10", **s)
    if name == "down":
        return path("M -20,-10 L 0,12 L 20,-10", **s)
    return ""


def pill_button(label, w, h, colour):
    doc = Doc(w, h)
    # outline (5 wide) and drop shadow both stay inside the picture
    doc.add(rect(5, 10, w - 10, h - 14, rx=(h - 14) / 2, fill=shade(colour, -0.35)))
    doc.add(rect(5, 4, w - 10, h - 14, rx=(h - 14) / 2,
                 fill=doc.lin([(0, shade(colour, 0.35)), (1, colour)]), stroke="#fff", stroke_width=5))
    doc.add(text(w / 2, h / 2 + h * 0.13, label, size=h * 0.38, fill="#fff", stroke=shade(colour, -0.4),
                 stroke_width=2))
    return doc


def page_arrow(direction):
    """Tool-panel page arrows: 'left' (previous) and 'right' (next)."""
    doc = Doc(80, 90)
    d = "M 58,12 L 14,45 L 58,78 Z" if direction == "left" else "M 22,12 L 66,45 L 22,78 Z"
    doc.add(path(d, fill=shade(LILAC_D, -0.3), transform="translate(0,4)"))
    doc.add(path(d, fill=doc.lin([(0, "#e3d7ff"), (1, LILAC_D)]), stroke="#fff", stroke_width=5,
                 stroke_linejoin="round"))
    return doc


def title():
    doc = Doc(520, 230)
    doc.add(rect(10, 30, 500, 170, rx=85, fill=doc.lin([(0, "#ffd1e3"), (1, "#f48fb1")]),
                 stroke="#fff", stroke_width=8))
    doc.add(text(260, 110, "Beauty", size=64, fill="#fff", stroke=PINK_D, stroke_width=3,
                 font_style="italic"))
    doc.add(text(260, 175, "SALON", size=58, fill="#8c6fd1", stroke="#fff", stroke_width=3))
    for x, y, s in ((40, 40, 26), (480, 50, 22), (470, 190, 18), (60, 190, 16)):
        doc.add(path(heart(x, y, s), fill="#ff6f91", stroke="#fff", stroke_width=3))
    doc.add(path(star(420, 90, 20, 8), fill="#fff59d", stroke="#fff", stroke_width=2))
    return doc


def cloud():
    doc = Doc(320, 160)
    doc.add(g("".join(circle(x, y, r, fill="#fff") for x, y, r in
                      ((80, 100, 50), (140, 70, 62), (210, 82, 54), (260, 106, 40), (160, 106, 48))),
              opacity=0.92))
    return doc


def activity_card(label, kind):
    doc = Doc(300, 240)
    colour = {"spa": MINT, "makeup": PINK, "dressup": LILAC}[kind]
    doc.add(rect(8, 14, 284, 218, rx=36, fill=shade(colour, -0.3)))
    doc.add(rect(8, 6, 284, 218, rx=36, fill=doc.lin([(0, shade(colour, 0.5)), (1, colour)]),
                 stroke="#fff", stroke_width=7))
    # the label on a cream plaque in a deep shade of the card, so it reads
    # (over 3:1) on every card colour
    doc.add(rect(34, 174, 232, 46, rx=23, fill=shade(colour, -0.35)))
    doc.add(rect(34, 170, 232, 46, rx=23, fill=LABEL_PLAQUE, stroke=shade(colour, -0.2), stroke_width=3))
    doc.add(text(150, 205, label, size=31, fill=label_ink(colour)))
    doc.add(rect(52, 173, 110, 5, rx=2.5, fill="#fff", opacity=0.8))
    return doc


LABEL_PLAQUE = "#fffaf3"


def label_ink(card_colour):
    return shade(card_colour, -0.62)


def brush_stamp():
    """Soft round eraser stamp."""
    doc = Doc(100, 100)
    doc.add(circle(50, 50, 49, fill=doc.rad([(0, "#fff", 1), (0.7, "#fff", 0.9), (1, "#fff", 0)])))
    return doc
