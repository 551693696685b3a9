"""Dresses and hand items of the dress-up scene, in the girl's face units.

The dress-up girl stands in one pose (body in girl.py); every dress is a
parameter variant of one bodice-and-skirt shape, and every hand item hangs
from her right hand (screen right) at girl.HAND_R.
"""

import math
from svgkit import path, circle, ellipse, rect, g, shade, star, heart, fmt
import girl
import look

# colour, hem y, hem half width, hip half width, pattern, sleeves, extra
DRESSES = {
    1: ("#f48fb1", 1900, 390, 215, "dots", None, "bow"),
    2: ("#b39ddb", 2880, 560, 220, "sparkle", None, "belt"),
    3: ("#80cbc4", 1950, 400, 210, "flowers", None, None),
    4: ("#ef5350", 1800, 380, 215, None, "puff", "belt"),
    5: ("#81b4f0", 2900, 620, 240, "sparkle", "puff", "bow"),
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
    fill = look.lit(doc, colour, 0.3, -0.16)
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
    # the far side in shade, soft folds falling from the waist, a shine on
    # the bodice's lit side
    pat.append(path(outline, fill=look.far_side(doc, colour, 0.4)))
    for x in (-0.55, -0.2, 0.2, 0.55):
        pat.append(path(f"M {fmt(x * 150)},1060 C {fmt(x * 200)},1300 {fmt(x * hem_w * 0.8)},{hem - 300} "
                        f"{fmt(x * hem_w)},{hem}", fill="none", stroke=dark, stroke_width=8, opacity=0.16,
                        stroke_linecap="round"))
    pat.append(path("M -120,560 C -100,700 -90,850 -80,960", fill="none", stroke="#fff",
                    stroke_width=14, opacity=0.35, stroke_linecap="round"))
    pat.append(path(f"M -150,1080 C -190,1300 {fmt(-hem_w * 0.7)},{hem - 400} {fmt(-hem_w * 0.8)},{hem - 60}",
                    fill="none", stroke="#fff", stroke_width=18, opacity=0.18, stroke_linecap="round"))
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


# Hand items are drawn under the dress, so each one is held out to the side of
# the right hand: to the right of the widest skirt (dress 5 reaches x 330 at the
# hand, 460 at y 1740, 520 at y 2000) and inside the picture (x < 735, y > 1150).
def hand_item(n):
    hx, hy = girl.HAND_R
    if n == 1:  # handbag swinging from the hand
        bx, by = 590, 1480
        return (path(f"M {hx - 6},{hy + 6} C {hx + 30},{hy - 60} {bx - 80},{by - 110} {bx - 70},{by + 6}",
                     fill="none", stroke="#8d4a5c", stroke_width=12, stroke_linecap="round")
                + path(f"M {hx - 6},{hy + 6} C {hx + 60},{hy - 90} {bx + 90},{by - 120} {bx + 80},{by + 6}",
                       fill="none", stroke="#8d4a5c", stroke_width=12, stroke_linecap="round")
                + path(f"M {bx - 100},{by} L {bx + 100},{by} C {bx + 118},{by + 90} {bx + 124},{by + 160} "
                       f"{bx + 110},{by + 210} L {bx - 110},{by + 210} C {bx - 124},{by + 160} {bx - 118},{by + 90} "
                       f"{bx - 100},{by} Z", fill="#f06292", stroke="#ad1457", stroke_width=8)
                + path(f"M {bx - 100},{by} L {bx + 100},{by} L {bx + 88},{by + 64} C {bx + 30},{by + 80} "
                       f"{bx - 30},{by + 80} {bx - 88},{by + 64} Z", fill="#f8bbd0", stroke="#ad1457", stroke_width=6)
                + circle(bx, by + 72, 15, fill="#ffd54f", stroke="#c79100", stroke_width=4)
                + path(heart(bx, by + 150, 30), fill="#fff", opacity=0.8))
    if n == 2:  # closed parasol held out like a cane
        tip = (700, 2330)
        dx, dy = tip[0] - hx, tip[1] - hy
        ln = math.hypot(dx, dy)
        ux, uy = dx / ln, dy / ln
        nx, ny = -uy, ux

        def at(t, off=0.0):
            return f"{fmt(hx + ux * t + nx * off)},{fmt(hy + uy * t + ny * off)}"
        canopy = (f"M {at(240)} C {at(300, -62)} {at(620, -52)} {at(ln - 90, -6)} "
                  f"L {at(ln - 90, 6)} C {at(620, 52)} {at(300, 62)} {at(240)} Z")
        return (path(f"M {at(0)} C {at(-40, 0)} {at(-50, 60)} {at(-10, 70)}", fill="none",
                     stroke="#795548", stroke_width=16, stroke_linecap="round")
                + path(f"M {at(0)} L {at(ln)}", stroke="#795548", stroke_width=12, stroke_linecap="round")
                + path(canopy, fill="#ce93d8", stroke="#7b1fa2", stroke_width=8, stroke_linejoin="round")
                + path(f"M {at(300, -20)} L {at(ln - 120, -2)} M {at(300, 20)} L {at(ln - 120, 2)}",
                       stroke="#7b1fa2", stroke_width=4, opacity=0.6)
                + path(f"M {at(380, -50)} C {at(400, -10)} {at(400, 10)} {at(380, 50)}", fill="none",
                       stroke="#f8bbd0", stroke_width=12, stroke_linecap="round"))
    if n == 3:  # bouquet held out, flowers up and away from the body
        fx, fy = 560, 1290
        stems = "".join(path(f"M {hx + 20},{hy + 10} L {fx + dx},{fy + dy}", stroke="#4caf50",
                             stroke_width=9) for dx, dy in ((-60, -20), (0, -60), (60, -20), (40, 40)))
        cols = ["#ff80ab", "#ffd54f", "#ce93d8", "#ff8a65", "#f06292", "#fff176", "#ba68c8"]
        flowers = "".join(
            "".join(circle(fx + x + 20 * math.cos(a), fy + y + 20 * math.sin(a), 18, fill=c,
                           stroke=shade(c, -0.3), stroke_width=3) for a in (0, 1.26, 2.51, 3.77, 5.03))
            + circle(fx + x, fy + y, 13, fill="#fff59d")
            for (x, y), c in zip(((-70, -30), (-10, -70), (60, -40), (100, 20), (20, 10), (-50, 40),
                                  (60, 70)), cols))
        leaves = "".join(ellipse(fx + x, fy + y, 30, 12, fill="#66bb6a", stroke="#2e7d32", stroke_width=3,
                                 transform=f"rotate({r} {fx + x} {fy + y})")
                         for x, y, r in ((-110, 20, -30), (130, -20, 40), (0, 110, 70)))
        wrap = path(f"M {hx - 10},{hy + 30} L {fx - 70},{fy + 40} L {fx + 70},{fy + 110} L {hx + 30},{hy + 50} Z",
                    fill="#fff3e0", stroke="#e0a96d", stroke_width=6, stroke_linejoin="round")
        return (stems + leaves + flowers + wrap
                + path(f"M {hx + 40},{hy - 6} L {hx + 70},{hy + 50}", stroke="#f06292", stroke_width=14,
                       stroke_linecap="round"))
    if n == 4:  # teddy bear held by the paw, dangling beside the skirt
        bx, by = 575, 1600
        fur, dk = "#c8a27a", "#8d6e4f"
        arm = path(f"M {bx - 50},{by - 60} C {bx - 90},{by - 140} {hx + 30},{hy + 20} {hx + 10},{hy + 10}",
                   fill="none", stroke=fur, stroke_width=40, stroke_linecap="round")
        body = (ellipse(bx - 45, by + 110, 28, 40, fill=fur, stroke=dk, stroke_width=5)
                + ellipse(bx + 45, by + 110, 28, 40, fill=fur, stroke=dk, stroke_width=5)
                + ellipse(bx, by + 30, 72, 88, fill=fur, stroke=dk, stroke_width=6)
                + ellipse(bx, by + 45, 42, 50, fill="#efd9bd")
                + circle(bx - 56, by - 150, 26, fill=fur, stroke=dk, stroke_width=6)
                + circle(bx + 56, by - 150, 26, fill=fur, stroke=dk, stroke_width=6)
                + circle(bx, by - 100, 76, fill=fur, stroke=dk, stroke_width=6)
                + ellipse(bx, by - 76, 32, 24, fill="#efd9bd")
                + circle(bx - 27, by - 116, 8, fill="#3e2723") + circle(bx + 27, by - 116, 8, fill="#3e2723")
                + ellipse(bx, by - 86, 11, 8, fill="#3e2723")
                + path(heart(bx, by + 40, 26), fill="#ff6f91"))
        return arm + body
    if n == 5:  # puppy peeking out of a basket carried in the hand
        px, py = 590, 1540
        wh, dk = "#fffaf5", "#8d6e63"
        handle = path(f"M {hx - 4},{hy + 4} C {hx + 40},{hy - 40} {px - 80},{py - 60} {px - 100},{py + 40}"
                      f" M {hx - 4},{hy + 4} C {hx + 80},{hy - 70} {px + 120},{py - 60} {px + 100},{py + 40}",
                      fill="none", stroke="#a1887f", stroke_width=12, stroke_linecap="round")
        dog = (ellipse(px - 64, py - 10, 22, 46, fill="#bcaaa4", stroke=dk, stroke_width=5,
                       transform=f"rotate(20 {px - 64} {py - 10})")
               + ellipse(px + 64, py - 10, 22, 46, fill="#bcaaa4", stroke=dk, stroke_width=5,
                         transform=f"rotate(-20 {px + 64} {py - 10})")
               + circle(px, py - 20, 62, fill=wh, stroke=dk, stroke_width=6)
               + circle(px - 22, py - 34, 8, fill="#3e2723") + circle(px + 22, py - 34, 8, fill="#3e2723")
               + ellipse(px, py - 6, 13, 9, fill="#3e2723")
               + path(f"M {px - 14},{py + 10} C {px - 6},{py + 20} {px + 6},{py + 20} {px + 14},{py + 10}",
                      fill="none", stroke=dk, stroke_width=4, stroke_linecap="round")
               + ellipse(px + 30, py + 26, 9, 6, fill="#ff8fa3"))
        basket = (path(f"M {px - 120},{py + 30} L {px + 120},{py + 30} L {px + 96},{py + 190} "
                       f"L {px - 96},{py + 190} Z", fill="#d7a86e", stroke="#8d6e4f", stroke_width=7,
                       stroke_linejoin="round")
                  + "".join(path(f"M {px - 112 + 4 * k},{py + 30 + 40 * k} L {px + 112 - 4 * k},{py + 30 + 40 * k}",
                                 stroke="#8d6e4f", stroke_width=4, opacity=0.6) for k in (1, 2, 3))
                  + rect(px - 128, py + 18, 256, 26, rx=12, fill="#e9c08a", stroke="#8d6e4f", stroke_width=6)
                  + path(heart(px + 70, py + 120, 22), fill="#e91e63"))
        return handle + dog + basket
    return ""
