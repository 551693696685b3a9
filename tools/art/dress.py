"""Dresses and hand items of the dress-up scene, in the girl's face units.

The dress-up girl stands in one pose (body in girl.py); every dress is a
parameter variant of one bodice-and-skirt shape, and every hand item hangs
from her right hand (screen right) at girl.HAND_R.
"""

import math
from svgkit import path, circle, ellipse, rect, g, shade, star, heart, fmt
import girl

# colour, hem y, hem half width, hip half width, pattern, sleeves, extra
DRESSES = {
    1: ("#f48fb1", 1900, 390, 215, "dots", None, "bow"),
    2: ("#b39ddb", 2880, 560, 220, "sparkle", None, "belt"),
    3: ("#80cbc4", 1950, 400, 210, "flowers", None, None),
    4: ("#ef5350", 1800, 380, 215, None, "puff", "belt"),
    5: ("#81b4f0", 2900, 660, 240, "sparkle", "puff", "bow"),
    6: ("#ffd54f", 2000, 430, 220, "tiers", None, None),
    7: ("#ffab91", 2100, 440, 215, "ruffle", "off", None),
    8: ("#ce93d8", 2880, 420, 205, "stars", None, "belt"),
}


def dress_outline(hem, hem_w, hip_w):
    wave = "".join(
        f"Q {fmt(hem_w - (i + 0.5) * 2 * hem_w / 8)},{hem + 34} "
        f"{fmt(hem_w - (i + 1) * 2 * hem_w / 8)},{hem} " for i in range(8))
    return (f"M -182,470 C -120,440 -60,500 0,500 C 60,500 120,440 182,470 "
            f"C 196,600 178,800 134,1000 C {hip_w},1180 {hem_w * 0.9},{hem - 300} {hem_w},{hem} "
            + wave + f"C {-hem_w * 0.9},{hem - 300} {-hip_w},1180 -134,1000 "
            f"C -178,800 -196,600 -182,470 Z")


def dress(doc, n):
    colour, hem, hem_w, hip_w, pattern, sleeves, extra = DRESSES[n]
    outline = dress_outline(hem, hem_w, hip_w)
    dark = shade(colour, -0.3)
    fill = doc.lin([(0, shade(colour, 0.2)), (0.6, colour), (1, shade(colour, -0.12))], 0, 0, 0, 1)
    out = []
    if sleeves == "off":
        out.append(path("M -250,430 C -150,400 150,400 250,430 L 230,500 C 150,470 -150,470 -230,500 Z",
                        fill=colour, stroke=dark, stroke_width=6))
    else:
        out.append(girl.mirror_pair(path("M 166,474 L 150,332", stroke=colour, stroke_width=26,
                                         stroke_linecap="round")))
    out.append(path(outline, fill=fill, stroke=dark, stroke_width=7, stroke_linejoin="round"))
    clip = doc.clip(path(outline))
    pat = []
    if pattern == "dots":
        for y in range(560, hem, 110):
            for x in range(-500, 520, 110):
                pat.append(circle(x + (y // 110 % 2) * 55, y, 16, fill="#fff", opacity=0.75))
    elif pattern == "sparkle":
        for i in range(60):
            x = -600 + (i * 137) % 1200
            y = 520 + (i * 211) % (hem - 500)
            pat.append(path(star(x, y, 14, 5, 4), fill="#fff", opacity=0.8))
    elif pattern == "flowers":
        for i in range(24):
            x = -420 + (i * 173) % 840
            y = 1050 + (i * 97) % (hem - 1050)
            pat.append("".join(circle(x + 14 * math.cos(a), y + 14 * math.sin(a), 11,
                                      fill="#fff3fa") for a in (0, 1.26, 2.51, 3.77, 5.03))
                       + circle(x, y, 8, fill="#ffd35c"))
    elif pattern == "tiers":
        for y in (1350, 1650):
            pat.append(path(f"M -700,{y} " + "".join(f"Q {-700 + 50 + 100 * i},{y + 30} {-600 + 100 * i},{y} "
                                                         for i in range(14)),
                            fill="none", stroke=dark, stroke_width=7))
    elif pattern == "ruffle":
        for y in (1500, 1800):
            pat.append(path(f"M -700,{y} " + "".join(f"Q {-700 + 40 + 80 * i},{y + 40} {-620 + 80 * i},{y} "
                                                         for i in range(18)),
                            fill="none", stroke="#fff", stroke_width=10, opacity=0.8))
    elif pattern == "stars":
        for i in range(26):
            x = -420 + (i * 151) % 840
            y = 1100 + (i * 263) % (hem - 1100)
            pat.append(path(star(x, y, 26, 11), fill="#fff59d", opacity=0.9))
    # bodice shine
    pat.append(path("M -120,560 C -100,700 -90,850 -80,960", fill="none", stroke="#fff",
                    stroke_width=14, opacity=0.35, stroke_linecap="round"))
    out.append(g(pat, clip_path=clip))
    if sleeves == "puff":
        out.append(girl.mirror_pair(ellipse(232, 420, 64, 56, fill=fill, stroke=dark,
                                            stroke_width=6)))
    if extra == "bow":
        out.append(path("M 0,1000 L -90,950 L -90,1050 Z M 0,1000 L 90,950 L 90,1050 Z",
                        fill=shade(colour, 0.45), stroke=dark, stroke_width=6)
                   + circle(0, 1000, 24, fill=shade(colour, 0.3), stroke=dark, stroke_width=6))
    elif extra == "belt":
        out.append(path("M -134,980 C -60,1000 60,1000 134,980 L 134,1030 C 60,1050 -60,1050 -134,1030 Z",
                        fill=shade(colour, -0.35)) + _gem(0, 1010, 18))
    return g("".join(out), transform=f"scale({girl.BODY_SX},1)")


def _gem(x, y, r):
    return (circle(x, y, r, fill="#fff59d", stroke="#c79100", stroke_width=4)
            + circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill="#fff"))


def hand_item(n):
    hx, hy = girl.HAND_R
    if n == 1:  # handbag
        return (path(f"M {hx - 10},{hy + 10} C {hx + 10},{hy + 120} {hx + 160},{hy + 120} {hx + 170},{hy + 60}",
                     fill="none", stroke="#8d4a5c", stroke_width=10)
                + path(f"M {hx + 20},{hy + 90} L {hx + 200},{hy + 90} L {hx + 230},{hy + 280} "
                       f"L {hx - 10},{hy + 280} Z", fill="#f06292", stroke="#ad1457", stroke_width=8)
                + path(f"M {hx + 20},{hy + 90} L {hx + 200},{hy + 90} L {hx + 190},{hy + 150} "
                       f"L {hx + 30},{hy + 150} Z", fill="#f8bbd0", stroke="#ad1457", stroke_width=6)
                + circle(hx + 110, hy + 150, 14, fill="#ffd54f", stroke="#c79100", stroke_width=4))
    if n == 2:  # parasol used as a cane
        tip = (hx + 200, 2900)
        return (path(f"M {hx},{hy - 40} C {hx - 60},{hy - 40} {hx - 60},{hy + 40} {hx - 10},{hy + 40}",
                     fill="none", stroke="#795548", stroke_width=14, stroke_linecap="round")
                + path(f"M {hx},{hy - 40} L {tip[0]},{tip[1]}", stroke="#795548", stroke_width=12)
                + path(f"M {hx + 40},{hy + 300} C {hx + 150},{hy + 700} {hx + 190},{hy + 1100} "
                       f"{tip[0] - 10},{tip[1] - 120} C {hx + 110},{hy + 1100} {hx + 20},{hy + 700} "
                       f"{hx + 40},{hy + 300} Z", fill="#ce93d8", stroke="#7b1fa2", stroke_width=8)
                + path(f"M {hx + 40},{hy + 300} C {hx + 80},{hy + 340} {hx + 40},{hy + 380} {hx + 60},{hy + 420}",
                       fill="none", stroke="#7b1fa2", stroke_width=6))
    if n == 3:  # bouquet
        stems = "".join(path(f"M {hx + dx * 0.3},{hy + 40} L {hx + dx},{hy - 120}", stroke="#4caf50",
                             stroke_width=9) for dx in (-20, 20, 60, 100, 140))
        cols = ["#ff80ab", "#ffd54f", "#ce93d8", "#ff8a65", "#f06292", "#fff176", "#ba68c8"]
        flowers = "".join(
            "".join(circle(hx + x + 22 * math.cos(a), hy + y + 22 * math.sin(a), 20, fill=c,
                           stroke=shade(c, -0.3), stroke_width=3) for a in (0, 1.26, 2.51, 3.77, 5.03))
            + circle(hx + x, hy + y, 14, fill="#fff59d")
            for (x, y), c in zip(((-20, -150), (40, -200), (110, -160), (70, -110), (10, -90),
                                  (150, -100), (-40, -80)), cols))
        wrap = path(f"M {hx - 50},{hy - 60} L {hx + 150},{hy - 60} L {hx + 50},{hy + 120} L {hx + 10},{hy + 120} Z",
                    fill="#fff3e0", stroke="#e0a96d", stroke_width=6)
        return stems + flowers + wrap + path(f"M {hx - 40},{hy + 20} L {hx + 60},{hy + 20}",
                                             stroke="#f06292", stroke_width=14)
    if n == 4:  # teddy bear held by the paw
        bx, by = hx + 90, hy + 260
        fur, dk = "#c8a27a", "#8d6e4f"
        body = (ellipse(bx, by + 40, 95, 115, fill=fur, stroke=dk, stroke_width=6)
                + ellipse(bx, by + 60, 55, 65, fill="#efd9bd")
                + circle(bx - 70, by - 170, 34, fill=fur, stroke=dk, stroke_width=6)
                + circle(bx + 70, by - 170, 34, fill=fur, stroke=dk, stroke_width=6)
                + circle(bx, by - 110, 95, fill=fur, stroke=dk, stroke_width=6)
                + ellipse(bx, by - 80, 40, 30, fill="#efd9bd")
                + circle(bx - 34, by - 128, 10, fill="#3e2723") + circle(bx + 34, by - 128, 10, fill="#3e2723")
                + ellipse(bx, by - 92, 14, 10, fill="#3e2723")
                + path(heart(bx, by + 50, 34), fill="#ff6f91"))
        arm = path(f"M {bx - 60},{by - 30} C {bx - 100},{by - 120} {hx - 10},{hy + 10} {hx},{hy + 20}",
                   fill="none", stroke=fur, stroke_width=46, stroke_linecap="round")
        return body + arm
    if n == 5:  # puppy on a lead
        px, py = hx + 300, 2760
        wh, dk = "#fffaf5", "#8d6e63"
        dog = (ellipse(px + 40, py + 40, 120, 70, fill=wh, stroke=dk, stroke_width=6)
               + "".join(rect(px + dx, py + 70, 34, 90, rx=14, fill=wh, stroke=dk, stroke_width=5)
                         for dx in (-50, 0, 70, 110))
               + path(f"M {px + 150},{py + 20} C {px + 210},{py - 20} {px + 200},{py - 70} {px + 180},{py - 80}",
                      fill="none", stroke=dk, stroke_width=10, stroke_linecap="round")
               + circle(px - 70, py - 40, 72, fill=wh, stroke=dk, stroke_width=6)
               + ellipse(px - 130, py - 40, 26, 52, fill="#bcaaa4", stroke=dk, stroke_width=5)
               + ellipse(px - 10, py - 50, 26, 52, fill="#bcaaa4", stroke=dk, stroke_width=5)
               + circle(px - 90, py - 55, 9, fill="#3e2723") + circle(px - 50, py - 55, 9, fill="#3e2723")
               + ellipse(px - 70, py - 22, 14, 10, fill="#3e2723")
               + path(f"M {px - 110},{py + 12} C {px - 80},{py + 28} {px - 60},{py + 28} {px - 30},{py + 12}",
                      fill="none", stroke="#e91e63", stroke_width=12))
        lead = path(f"M {hx},{hy + 30} C {hx + 60},{hy + 600} {px - 150},{py - 400} {px - 70},{py + 20}",
                    fill="none", stroke="#e91e63", stroke_width=8)
        return lead + dog
    return ""
