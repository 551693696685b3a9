"""Ten hair styles, drawn in face units over the girl's head.

A style is a back part (masked by the girl's silhouette, so it appears to
lie behind head and shoulders), a cap over the skull, a fringe, side locks
that fall in front of the shoulders, and extras (bun, pigtails, braid...).
The same style function serves the make-up hair, the dress-up hair and the
thumbnails, so a thumbnail always shows the hair that it puts on.
"""

import math

from svgkit import path, circle, ellipse, g, fmt, shade
import girl
import look
import tones

# number: (colour, length, fringe, back width, extras)
STYLES = {
    1: ("#4a2c23", 620, "side", 190, ("straight",)),
    2: ("#8a4b2d", 600, "part", 200, ("wavy",)),
    3: ("#1f1a24", 235, "bangs", 185, ()),
    4: ("#e8c068", 380, "swoop", 180, ("ponytail",)),
    5: ("#f28db2", 300, "bangs", 180, ("pigtails",)),
    6: ("#b5532f", 420, "part", 215, ("curls",)),
    7: ("#3d2a4f", 250, "swoop", 175, ("bun",)),
    8: ("#f3e2b5", 640, "bangs", 195, ("straight", "bow")),
    9: ("#c7702f", 560, "side", 185, ("braid",)),
    10: ("#b79be8", 460, "part", 205, ("wavy", "flower")),
}


def _back(W, L, wavy, a=1):
    # a: how deep the waves swing (her own hair's wavy texture swings more)
    if wavy:
        side = (f"C {-W - 20 * a},{L * 0.25} {-W + 20 * a},{L * 0.45} {-W - 10 * a},{L * 0.65} "
                f"C {-W - 25 * a},{L * 0.85} {-W + 10 * a},{L * 0.95} {-W + 20},{L} ")
    else:
        side = f"C {-W - 10},{L * 0.4} {-W + 5},{L * 0.75} {-W + 15},{L} "
    d = (f"M 0,-242 C {-W * 0.62},-244 {-W},-190 {-W},-80 " + side
         + f"C {-W * 0.5},{L + 30} {W * 0.5},{L + 30} {W - 15},{L} ")
    if wavy:
        d += (f"C {W - 10 * a},{L * 0.95} {W + 25 * a},{L * 0.85} {W + 10 * a},{L * 0.65} "
              f"C {W - 20 * a},{L * 0.45} {W + 20 * a},{L * 0.25} {W},-80 ")
    else:
        d += f"C {W - 5},{L * 0.75} {W + 10},{L * 0.4} {W},-80 "
    d += f"C {W},-190 {W * 0.62},-244 0,-242 Z"
    return d


CAP_D = ("M -170,-10 C -178,-170 -96,-244 0,-244 C 96,-244 178,-170 170,-10 "
         "L 150,-10 C 142,-100 100,-132 0,-134 C -100,-132 -142,-100 -150,-10 Z")

FRINGES = {
    "bangs": ("M -152,-40 C -152,-150 -92,-204 0,-204 C 92,-204 152,-150 152,-40 "
              "L 142,-72 Q 124,-84 106,-72 Q 88,-86 70,-70 Q 52,-86 35,-72 Q 18,-86 0,-72 "
              "Q -18,-86 -35,-72 Q -52,-86 -70,-70 Q -88,-86 -106,-72 Q -124,-84 -142,-72 Z"),
    "side": ("M -154,-30 C -166,-160 -70,-222 40,-212 C 112,-204 160,-150 156,-50 "
             "C 136,-116 70,-138 0,-118 C -60,-100 -112,-70 -154,-30 Z"),
    "swoop": ("M 154,-30 C 166,-160 70,-222 -40,-212 C -112,-204 -160,-150 -156,-50 "
              "C -140,-120 -80,-150 -20,-120 C 40,-92 100,-70 154,-30 Z"),
    "part": ("M 0,-214 C -46,-180 -120,-160 -154,-40 L -168,-70 C -156,-180 -70,-222 0,-214 Z "
             "M 0,-214 C 46,-180 120,-160 154,-40 L 168,-70 C 156,-180 70,-222 0,-214 Z"),
}


def _side_lock(L, wavy, a=1):
    """Left side lock (mirrored for the right) from the temple down to L."""
    end = max(L, 200)
    if a > 1:  # deep waves: three full swings down to the tip
        return (f"M -150,-60 C -118,{end * 0.05} -196,{end * 0.15} -166,{end * 0.27} "
                f"C -136,{end * 0.39} -212,{end * 0.5} -180,{end * 0.62} "
                f"C -150,{end * 0.74} -206,{end * 0.86} -170,{end} "
                f"C -204,{end - 8} -246,{end - 46} -230,{end * 0.78} "
                f"C -196,{end * 0.68} -266,{end * 0.58} -228,{end * 0.46} "
                f"C -196,{end * 0.34} -256,{end * 0.22} -214,{end * 0.1} "
                f"C -196,{end * 0.02} -198,-40 -184,-70 Z")
    if wavy:
        return (f"M -150,-60 C -138,40 -162,140 -150,220 C -140,{end * 0.7} -186,{end * 0.85} "
                f"-170,{end} C -200,{end - 8} -236,{end - 50} -214,{end * 0.72} "
                f"C -196,{end * 0.5} -222,160 -206,60 C -196,0 -196,-40 -184,-70 Z")
    return (f"M -150,-60 C -140,40 -150,140 -158,220 C -166,{end * 0.6} -182,{end * 0.85} "
            f"-172,{end} C -196,{end - 6} -222,{end - 40} -214,{end * 0.72} "
            f"C -212,200 -204,40 -184,-70 Z")


def _strands(colour, L):
    dark = shade(colour, -0.3)
    out = []
    for x0, x1 in ((-120, -150), (-70, -120), (-20, -40), (40, 30), (90, 110), (130, 160)):
        out.append(path(f"M {x0 * 0.5},-230 Q {x0},-170 {x1},-40", fill="none", stroke=dark,
                        stroke_width=3, opacity=0.35, stroke_linecap="round"))
    return "".join(out)


def _shine(colour):
    # a band of light across the crown, brightest on the side of the light
    return (path("M -126,-150 C -84,-206 40,-216 100,-180", fill="none", stroke=shade(colour, 0.4),
                 stroke_width=22, opacity=0.35, stroke_linecap="round")
            + path("M -116,-160 C -80,-200 -20,-210 30,-204", fill="none", stroke=shade(colour, 0.7),
                   stroke_width=8, opacity=0.7, stroke_linecap="round"))


def _lock_lines(colour, L, wavy, a=1):
    """Darker lock lines and a few light strands down the side locks."""
    end = max(L, 200)
    dark, light = shade(colour, -0.32), shade(colour, 0.35)
    out = []
    for x0, x1, col, w, op in ((-166, -188, dark, 4, 0.5), (-190, -200, dark, 3, 0.4),
                               (-160, -172, light, 3, 0.55)):
        bend = 24 * a if wavy else 8
        out.append(path(f"M {x0},-30 C {x0 - bend},{end * 0.3} {x1 + bend},{end * 0.6} {x1},{end - 20}",
                        fill="none", stroke=col, stroke_width=w, opacity=op, stroke_linecap="round"))
    return "".join(out)


def _braid(doc, colour, fill, line, x0, y0, length):
    """A plait: segments leaning alternately left and right, each lying over
    the one below it, narrowing to a tie and a tuft."""
    rows = 9
    step = length / rows
    dark = shade(colour, -0.35)
    seg = (f"M 0,{-step * 0.75} C {step * 0.55},{-step * 0.55} {step * 0.5},{step * 0.35} 0,{step * 0.7} "
           f"C {-step * 0.3},{step * 0.3} {-step * 0.25},{-step * 0.4} 0,{-step * 0.75} Z")
    out = []
    for i in reversed(range(rows)):  # the upper segment overlaps the lower one
        x, y = x0 - i * 2.5, y0 + i * step
        w = 1 - i * 0.035
        for side in (1, -1):
            dx = side * 9 * w
            out.append(g(path(seg, fill=fill, **line)
                         + path(f"M 0,{-step * 0.5} C {step * 0.25},{-step * 0.2} {step * 0.2},{step * 0.2} 0,{step * 0.45}",
                                fill="none", stroke=dark, stroke_width=2.5, opacity=0.5)
                         + path(f"M {-step * 0.05},{-step * 0.45} C {step * 0.2},{-step * 0.35} {step * 0.3},{-step * 0.1} "
                                f"{step * 0.25},{step * 0.1}", fill="none", stroke=shade(colour, 0.55),
                                stroke_width=3, opacity=0.6, stroke_linecap="round"),
                         f"translate({fmt(float(x + dx))},{fmt(float(y + (step * 0.5 if side < 0 else 0)))}) "
                         f"scale({fmt(float(side * w))},{fmt(float(w))}) rotate(-28)"))
    ty = y0 + rows * step + step * 0.2
    tx = x0 - rows * 2.5
    out.append(path(f"M {tx - 12},{ty} C {tx - 24},{ty + 30} {tx - 20},{ty + 52} {tx - 2},{ty + 64} "
                    f"C {tx + 6},{ty + 50} {tx + 16},{ty + 30} {tx + 12},{ty} Z", fill=fill, **line))
    out.append(ellipse(tx, ty, 20, 11, fill=look.lit(doc, "#7ec8a9"), stroke="#3f8f6f", stroke_width=3))
    return "".join(out)


def _wave_lines(colour, W, L):
    """S-shaped light and dark lines down the back hair of the deep waves."""
    out = []
    for x, col, op in ((-W + 40, shade(colour, -0.3), 0.45), (-W + 80, shade(colour, 0.35), 0.5)):
        for sx in (-1, 1):
            out.append(path(f"M {sx * x},40 C {sx * (x - 40)},{L * 0.3} {sx * (x + 40)},{L * 0.5} {sx * x},{L * 0.7} "
                            f"S {sx * (x - 30)},{L * 0.9} {sx * (x + 10)},{L - 10}", fill="none", stroke=col,
                            stroke_width=5, opacity=op, stroke_linecap="round"))
    return "".join(out)


def _coils(doc, colour, silhouette):
    """Her own hair as coils: a round cloud of springy curls about the head,
    shorter than the loose hair (coils draw up), with a curly hairline."""
    dark, light = shade(colour, -0.3), shade(colour, 0.35)
    fill = look.lit(doc, colour, 0.2, -0.22, 0.4)
    line = dict(stroke=dark, stroke_width=3, stroke_linejoin="round")
    sil = silhouette if silhouette.startswith("<") else path(silhouette)
    behind = doc.mask('<rect x="-5000" y="-5000" width="10000" height="10000" fill="#fff"/>'
                      + g(sil, fill="#000") + path(girl.HEAD_D, fill="#000"))
    cloud = [ellipse(0, 10, 230, 246, fill=fill, **line)]
    # two rings of coils of uneven size, so the edge reads as springy curls
    for ring, (rx, ry, n, r0) in enumerate(((236, 226, 30, 40), (206, 200, 24, 34))):
        for i in range(n):
            t = math.pi * (0.625 + 1.75 * (i + 0.5 * ring) / (n - 1))
            r = r0 + (i * 7 + ring * 3) % 11
            # under the make-up hair picture's top, 256 face units above the eyes
            x, y = rx * math.cos(t), max(10 + ry * math.sin(t), -250 + r)
            cloud.append(circle(x, y, r, fill=fill, **line))
            cloud.append(path(f"M {x - r * 0.3:.1f},{y:.1f} a {r * 0.3:.1f},{r * 0.3:.1f} 0 1 1 {r * 0.3:.1f},"
                              f"{r * 0.3:.1f}", fill="none", stroke=dark if (i + ring) % 2 else light,
                              stroke_width=3, opacity=0.55, stroke_linecap="round"))
    front = [path(CAP_D, fill=fill, **line)]
    spirals = "".join(path(f"M {x - 7},{y} a 7,7 0 1 1 7,7 a 4,4 0 1 1 -4,-4", fill="none", stroke=dark,
                           stroke_width=2.5, opacity=0.5, stroke_linecap="round")
                      for x, y in ((-120, -150), (-60, -200), (0, -215), (60, -200), (120, -150),
                                   (-150, -70), (150, -70), (-90, -170), (90, -170), (-30, -180), (30, -180)))
    front.append(g(spirals, clip_path=doc.clip(path(CAP_D))))
    for sx in (-1, 1):  # springy coils at the temples
        for y in (-60, -20, 20):
            front.append(circle(sx * 168, y, 20, fill=fill, **line))
            front.append(path(f"M {sx * 168 - 6},{y} a 6,6 0 1 1 6,6", fill="none", stroke=dark,
                              stroke_width=2.5, opacity=0.6, stroke_linecap="round"))
    front.append(_shine(colour))
    return g("".join(cloud), mask=behind) + "".join(front)


def hair(doc, number, silhouette_d, lock_outline=True):
    colour, L, fringe, W, extras = STYLES[number]
    wavy = "wavy" in extras or "curls" in extras
    # her own hair comes in the texture being drawn; a picked style keeps its own
    texture = tones.hair_texture() if number == tones.OWN_HAIR_STYLE else 1
    if texture == 3:
        return _coils(doc, colour, silhouette_d)
    a = 2.2 if texture == 2 else 1
    dark = shade(colour, -0.28)
    fill = look.lit(doc, colour, 0.2, -0.22, 0.4)
    line = dict(stroke=dark, stroke_width=3, stroke_linejoin="round")
    # silhouette: an outline path in face units, or an element already placed
    sil = silhouette_d if silhouette_d.startswith("<") else path(silhouette_d)
    behind = doc.mask('<rect x="-5000" y="-5000" width="10000" height="10000" fill="#fff"/>'
                      + g(sil, fill="#000") + path(girl.HEAD_D, fill="#000"))
    back = [path(_back(W, L, wavy, a), fill=fill, **line)]
    if texture == 2:
        back.append(_wave_lines(colour, W, L))
    front = []
    if "curls" in extras:
        for i in range(9):
            y = -40 + i * (L + 20) / 8
            for sx in (-1, 1):
                back.append(circle(sx * (W + 4), y, 30, fill=colour, **line))
    if "ponytail" in extras:
        back.append(path("M 60,-230 C 240,-260 300,-60 250,200 C 236,300 200,380 214,430 "
                         "C 150,380 170,260 180,160 C 196,20 170,-120 60,-200 Z",
                         fill=fill, **line))
    if "pigtails" in extras:
        for sx in (-1, 1):
            back.append(g(path(
                "M 150,-150 C 250,-170 290,-40 270,120 C 262,200 290,260 262,330 "
                "C 230,290 200,230 206,140 C 212,40 196,-60 150,-100 Z", fill=fill, **line),
                transform=f"scale({sx},1)"))
            front.append(g(circle(170, -130, 20, fill="#ff6fa3", stroke="#c2185b",
                                  stroke_width=3), transform=f"scale({sx},1)"))
    if "bun" in extras:
        # two buns high on the sides: the make-up hair picture ends 256 face
        # units above the eyes, too low for a bun on the crown
        for sx in (-1, 1):
            back.append(g(circle(128, -186, 56, fill=fill, **line)
                          + path("M 92,-206 C 112,-232 150,-232 168,-204", fill="none", stroke=dark,
                                 stroke_width=3, opacity=0.5), transform=f"scale({sx},1)"))
    front.append(path(CAP_D, fill=fill, **line))
    # strand lines stay on the cap, off the forehead and the brows
    front.append(g(_strands(colour, L), clip_path=doc.clip(path(CAP_D))))
    if L > 150:
        lock = _side_lock(L, wavy, a)
        front.append(path(lock, fill=fill, **(line if lock_outline else {})))
        front.append(g(path(lock, fill=fill, **(line if lock_outline else {})),
                       transform="scale(-1,1)"))
        locks = _lock_lines(colour, L, wavy, a)
        front.append(g(locks, clip_path=doc.clip(path(lock))))
        front.append(g(g(locks, transform="scale(-1,1)"), clip_path=doc.clip(path(lock, transform="scale(-1,1)"))))
    front.append(path(FRINGES[fringe], fill=fill, **line))
    front.append(_shine(colour))
    if "braid" in extras:
        # over the left shoulder, outside the ear lobe (x -150) so the
        # earring hanging there stays in sight
        front.append(_braid(doc, colour, fill, line, -212, 10, L - 40))
    if "bow" in extras:
        front.append(g(path("M 0,0 L -60,-34 L -60,34 Z M 0,0 L 60,-34 L 60,34 Z",
                            fill="#ff8fb7", stroke="#c2185b", stroke_width=4)
                       + circle(0, 0, 14, fill="#ff6fa3", stroke="#c2185b", stroke_width=4),
                       transform="translate(96,-186) rotate(24)"))
    if "flower" in extras:
        petals = "".join(circle(22 * c, 22 * s, 18, fill="#fff3fa", stroke="#e07bb0",
                                stroke_width=3)
                         for c, s in ((1, 0), (0.31, 0.95), (-0.81, 0.59), (-0.81, -0.59),
                                      (0.31, -0.95)))
        front.append(g(petals + circle(0, 0, 12, fill="#ffd35c"),
                       transform="translate(-110,-190)"))
    return g(back, mask=behind) + "".join(front)
