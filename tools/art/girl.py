"""The girl: one set of drawing functions for every picture of her.

Everything here is drawn in face units (see layout.py): origin between the
two eye centres, y down, eyes at x = +-EYE_X. The right eye (screen right)
is drawn at +EYE_X; the left eye is its mirror image. A scene picture wraps
these drawings in `face_tf(frame)` to put the face where the scene needs it.
"""

import math
from svgkit import path, circle, ellipse, g, fmt, shade, DESIGN_H
from layout import EYE_X, LIPS_Y
import look
import tones

LINE = "#5b3341"
WHITE_EYE = "#fffdfd"
# Skin, brows and natural lips come from the palette of the tone being drawn
# (tones.skin()).

# A soft, round jaw: full cheeks and a small rounded chin.
HEAD_D = ("M 0,-205 C -85,-205 -152,-150 -152,-60 C -154,50 -148,134 -116,190 "
          "C -84,240 -38,254 0,254 C 38,254 84,240 116,190 C 148,134 154,50 152,-60 "
          "C 152,-150 85,-205 0,-205 Z")

# Neck and shoulders down to the chest (head-and-shoulders pictures).
BUST_D = ("M -46,180 C -46,240 -48,272 -56,292 C -120,312 -200,326 -232,368 "
          "C -255,398 -264,450 -264,520 L -270,1000 L 270,1000 L 264,520 "
          "C 264,450 255,398 232,368 C 200,326 120,312 56,292 C 48,272 46,240 46,180 Z")

# Full figure for the dress-up scene.
TORSO_D = ("M -46,180 C -46,240 -48,272 -56,292 C -120,312 -196,326 -222,366 "
           "C -214,480 -196,560 -190,640 C -175,800 -136,900 -130,1000 "
           "C -140,1100 -185,1200 -190,1320 C -190,1420 -172,1480 -150,1530 L 150,1530 "
           "C 172,1480 190,1420 190,1320 C 185,1200 140,1100 130,1000 "
           "C 136,900 175,800 190,640 C 196,560 214,480 222,366 "
           "C 196,326 120,312 56,292 C 48,272 46,240 46,180 Z")
# Limbs with the soft, rounded shapes of the face pictures: a full thigh, a
# slim knee, a curved calf and a fine ankle; the arm rounds over the shoulder,
# narrows at the elbow and ends in a small mitten hand.
LEG_R_D = ("M 150,1460 C 176,1640 164,1900 126,2130 C 120,2210 144,2330 134,2450 "
           "C 124,2600 98,2720 92,2826 L 36,2826 C 32,2720 22,2600 24,2450 "
           "C 24,2330 40,2220 34,2140 C 22,1950 4,1720 4,1500 Z")
ARM_R_D = ("M 196,344 C 254,336 292,390 294,470 C 298,600 302,760 306,880 "
           "C 314,1020 334,1170 344,1316 C 334,1336 300,1340 288,1328 "
           "C 276,1190 256,1040 246,900 C 238,780 228,650 218,540 C 212,480 206,420 196,344 Z")
HAND_R_D = ("M 290,1318 C 268,1352 270,1424 296,1454 C 314,1472 342,1466 350,1440 "
            "C 358,1410 354,1360 344,1316 Z")
FEET_Y = 2915  # under the soles, where her floor shadow is centred
# The dress-up figure is drawn from these outlines widened by BODY_SX, so a
# fashion-tall figure does not look thin next to the face.
BODY_SX = 1.22
HAND_R = (314 * BODY_SX, 1394)  # centre of the right hand (screen right), face units

EYE_D = "M -40,4 C -34,-26 26,-34 41,-8 C 33,18 -22,28 -40,4 Z"
LID_D = "M -40,4 C -34,-26 26,-34 41,-8"
EAR_R = (150, 28)
LOBE = (150, 58)  # centre of the right ear lobe, where an earring hangs


def face_tf(frame):
    ox, oy, s = frame
    return f"translate({fmt(float(ox))},{fmt(float(DESIGN_H - oy))}) scale({fmt(float(s))})"


def both_eyes(fn):
    """Draw `fn()` (right eye at the origin) at both eye positions."""
    part = fn()
    return (g(part, transform=f"translate({fmt(EYE_X)},0)")
            + g(part, transform=f"translate({fmt(-EYE_X)},0) scale(-1,1)"))


def eye_openings(fill="#000"):
    return both_eyes(lambda: path(EYE_D, fill=fill))


def mirror_pair(part):
    return part + g(part, transform="scale(-1,1)")


# ---------------------------------------------------------------- skin parts

# Right ear (screen right) with a round lobe at its foot, where earrings hang.
EAR_D = ("M 138,-8 C 150,-14 170,-10 172,16 C 174,40 166,56 160,64 "
         "C 154,72 142,72 140,62 Z")


def ear_one(doc):
    ex, ey = EAR_R
    return (path(EAR_D, fill=look.lit(doc, tones.skin().base, 0.3, -0.12), stroke=tones.skin().line, stroke_width=2.5)
            + path(f"M {ex + 4},{ey - 22} C {ex + 16},{ey - 10} {ex + 14},{ey + 10} {ex + 4},{ey + 18}",
                   fill="none", stroke=tones.skin().line, stroke_width=2.5, stroke_linecap="round")
            + ellipse(ex + 3, ey - 2, 5, 10, fill=tones.skin().shade, opacity=0.8))


def lobe(doc):
    """The right ear lobe alone, for the earring pictures that hang over hair."""
    lx, ly = LOBE
    return (ellipse(lx, ly - 2, 10, 12, fill=look.round_lit(doc, tones.skin().base, 0.3, -0.15), stroke=tones.skin().line,
                    stroke_width=2))


def ears(doc):
    return mirror_pair(ear_one(doc))


def head(doc):
    fill = doc.rad([(0, tones.skin().hi), (0.5, tones.skin().base), (0.86, tones.skin().base), (1, tones.skin().shade)],
                   cx=0.46, cy=0.42, r=0.66, fx=0.36, fy=0.3)
    rim = doc.clip(path(HEAD_D))
    return (path(HEAD_D, fill=fill, stroke=tones.skin().line, stroke_width=2.5)
            # the far side of the face and under the jaw in shade, the near cheek lit
            + g(path(HEAD_D, fill=look.far_side(doc, tones.skin().base, 0.28)), clip_path=rim)
            + ellipse(-96, 64, 34, 22, fill=look.sheen(doc, 0.45))
            + ellipse(-40, -130, 60, 30, fill=look.sheen(doc, 0.35)))


def bust(doc, top_colour="#f6a5c0"):
    """Neck, shoulders and a strap top (make-up scene and title)."""
    skin = (path(BUST_D, fill=look.lit(doc, tones.skin().base, 0.25, -0.1), stroke=tones.skin().line, stroke_width=2.5)
            + path(BUST_D, fill=look.far_side(doc, tones.skin().base, 0.25)))
    neck_shadow = path("M -46,200 C -20,236 20,236 46,200 L 46,230 C 20,262 -20,262 -46,230 Z",
                       fill=tones.skin().shade, opacity=0.8)
    collar = path("M -60,330 C -20,350 20,350 60,330", fill="none",
                  stroke=tones.skin().line, stroke_width=2, opacity=0.6)
    top_d = "M -250,470 C -150,440 -70,470 0,500 C 70,470 150,440 250,470 L 268,1000 L -268,1000 Z"
    top = (path(top_d, fill=look.lit(doc, top_colour), stroke=shade(top_colour, -0.3), stroke_width=3)
           + path(top_d, fill=look.far_side(doc, top_colour, 0.3))
           + path("M -150,520 C -160,640 -150,760 -170,900", fill="none", stroke=shade(top_colour, 0.4),
                  stroke_width=14, opacity=0.45, stroke_linecap="round"))
    straps = mirror_pair(path("M -170,462 L -150,330", stroke=top_colour, stroke_width=16,
                              stroke_linecap="round"))
    return skin + neck_shadow + collar + straps + top


def body_full(doc):
    """Whole figure for the dress-up scene, in a simple slip and flats."""
    skin = dict(fill=doc.lin([(0, tones.skin().hi), (0.35, tones.skin().base), (0.75, tones.skin().base), (1, tones.skin().shade)], 0, 0, 1, 0),
                stroke=tones.skin().line, stroke_width=6, stroke_linejoin="round")
    soft = dict(fill="none", stroke=tones.skin().line, stroke_width=4, stroke_linecap="round", opacity=0.55)
    legs = mirror_pair(path(LEG_R_D, **skin)
                       + path("M 60,2140 C 80,2160 100,2160 116,2146", **soft))
    arms = mirror_pair(path(ARM_R_D, **skin) + path(HAND_R_D, **skin)
                       + path("M 252,900 C 268,910 288,910 300,898", **soft)
                       + path("M 292,1352 C 278,1368 278,1392 290,1402", **soft))
    torso = path(TORSO_D, **skin)
    neck_shadow = path("M -46,200 C -20,236 20,236 46,200 L 46,230 C 20,262 -20,262 -46,230 Z",
                       fill=tones.skin().shade, opacity=0.8)
    slip_d = ("M -175,520 C -100,490 100,490 175,520 C 165,800 130,900 130,1000 "
              "C 140,1100 190,1250 195,1560 L -195,1560 C -190,1250 -140,1100 -130,1000 "
              "C -130,900 -165,800 -175,520 Z")
    slip = (path(slip_d, fill=look.lit(doc, "#fff1f6", 0.5, -0.06), stroke="#f0b7cb", stroke_width=6)
            + path(slip_d, fill=look.far_side(doc, "#fff1f6", 0.3)))
    shoes = mirror_pair(path("M 28,2826 C 28,2800 98,2800 106,2836 C 114,2880 102,2915 66,2915 "
                             "C 34,2915 22,2880 28,2826 Z", fill=look.round_lit(doc, "#f48fb1"),
                             stroke="#c2185b", stroke_width=6)
                        + circle(66, 2832, 12, fill="#ffd1e3", stroke="#c2185b", stroke_width=3))
    return g(legs + shoes + arms + torso + neck_shadow + slip, transform=f"scale({BODY_SX},1)")


# ---------------------------------------------------------------- features

def brows():
    one = path("M 32,-44 C 60,-62 100,-64 134,-49", fill="none", stroke=tones.skin().brow,
               stroke_width=9, stroke_linecap="round")
    return mirror_pair(one)


def nose():
    return (path("M -5,58 C -2,72 8,76 14,68", fill="none", stroke=tones.skin().line,
                 stroke_width=3.5, stroke_linecap="round")
            + ellipse(-6, 74, 3, 2, fill=tones.skin().line, opacity=0.6))


def lips_shape(colour, gloss=True):
    y = LIPS_Y
    upper = (f"M -36,{y} C -24,{y - 11} -10,{y - 15} 0,{y - 9} C 10,{y - 15} 24,{y - 11} 36,{y} "
             f"C 20,{y + 5} -20,{y + 5} -36,{y} Z")
    lower = f"M -36,{y} C -24,{y + 25} 24,{y + 25} 36,{y} C 20,{y + 7} -20,{y + 7} -36,{y} Z"
    out = (path(upper, fill=shade(colour, -0.08)) + path(lower, fill=shade(colour, 0.1))
           + ellipse(-10, y + 12, 16, 5, fill=shade(colour, 0.3), opacity=0.5)
           + path(f"M -36,{y} C -18,{y + 6} 18,{y + 6} 36,{y}", fill="none",
                  stroke=shade(colour, -0.35), stroke_width=2.5, stroke_linecap="round"))
    if gloss:
        out += ellipse(8, y + 13, 10, 3.5, fill="#fff", opacity=0.45)
    return out


def smile(doc):
    """An open happy smile over the natural lips (it covers them whole), with
    rosy touches at the raised corners; centred on the lips' centre."""
    y = LIPS_Y
    mouth = (f"M -46,{y - 17} C -22,{y - 9} 22,{y - 9} 46,{y - 17} "
             f"C 42,{y + 36} -42,{y + 36} -46,{y - 17} Z")
    inside = doc.clip(path(mouth))
    rosy = doc.rad([(0, "#ff8fa3", 0.55), (1, "#ff8fa3", 0)])
    return (mirror_pair(ellipse(50, y - 6, 18, 12, fill=rosy))
            + path(mouth, fill="#8a2f45")
            + g(ellipse(0, y - 14, 40, 11, fill="#fffaf8")          # upper teeth
                + ellipse(4, y + 24, 26, 14, fill=look.round_lit(doc, "#f2727f")),  # tongue
                clip_path=inside)
            + path(mouth, fill="none", stroke="#d8576c", stroke_width=5, stroke_linejoin="round")
            + mirror_pair(path(f"M 44,{y - 22} C 50,{y - 18} 52,{y - 12} 50,{y - 7}", fill="none",
                               stroke=tones.skin().line, stroke_width=2.5, stroke_linecap="round"))
            + ellipse(-14, y + 20, 9, 3, fill="#fff", opacity=0.4))


def cheeks_blush(doc, colour, strength=0.75):
    fill = doc.rad([(0, colour, strength), (0.6, colour, strength * 0.55), (1, colour, 0)])
    return mirror_pair(ellipse(98, 104, 44, 27, fill=fill))


def iris(doc, colour, pupil="#2a1a24"):
    fill = doc.rad([(0, shade(colour, 0.35)), (0.65, colour), (1, shade(colour, -0.45))])
    return (circle(2, -3, 23, fill=fill, stroke=shade(colour, -0.55), stroke_width=2)
            + circle(2, -3, 10.5, fill=pupil)
            + circle(-7, -12, 6, fill="#fff") + circle(9, 5, 3, fill="#fff", opacity=0.85))


def eye_white(doc, scale=1.0):
    # the upper lid shades the top of the white
    fill = doc.lin([(0, "#e9dbe6"), (0.45, WHITE_EYE), (1, WHITE_EYE)], 0, 0, 0, 1)
    return path(EYE_D, fill=fill, transform=f"scale({fmt(scale)})" if scale != 1 else None)


LASH_STYLES = {
    # count, length, line width, curl, lower lashes
    1: (3, 12, 4.5, 0.2, False),
    2: (4, 16, 5.5, 0.35, False),
    3: (5, 20, 6.0, 0.45, False),
    4: (6, 18, 5.0, 0.3, True),
    5: (7, 24, 6.5, 0.55, False),
    6: (4, 26, 7.5, 0.6, True),
    7: (8, 14, 5.0, 0.2, True),
    8: (5, 30, 6.0, 0.7, False),
    9: (9, 22, 7.0, 0.5, True),
    10: (6, 34, 8.0, 0.8, True),
}


def _bez(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def lashes(style, colour="#2b1620"):
    """Upper lash line and lashes for one (right) eye."""
    count, length, width, curl, lower = LASH_STYLES[style]
    p = ((-40, 4), (-34, -26), (26, -34), (41, -8))
    out = [path(LID_D, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round")]
    for i in range(count):
        t = 0.42 + 0.58 * (i + 0.5) / count
        x, y = _bez(*p, t)
        # lashes point up and outwards, more outward near the corner
        ang = -1.25 + 1.1 * t

        ex = x + length * math.cos(ang)
        ey = y + length * math.sin(ang)
        cx = x + length * 0.5 * math.cos(ang - curl)
        cy = y + length * 0.5 * math.sin(ang - curl)
        out.append(path(f"M {fmt(x)},{fmt(y)} Q {fmt(cx)},{fmt(cy)} {fmt(ex)},{fmt(ey)}",
                        fill="none", stroke=colour, stroke_width=max(2.0, width * 0.55),
                        stroke_linecap="round"))
    if lower:
        for i in range(3):
            t = 0.55 + 0.13 * i
            q = ((-40, 4), (-22, 28), (33, 18), (41, -8))
            x, y = _bez(*q, t)
            out.append(path(f"M {fmt(x)},{fmt(y)} l {fmt(2 + i)},{fmt(7 + i)}", stroke=colour,
                            stroke_width=2, stroke_linecap="round"))
    return "".join(out)


def lower_lid():
    return path("M -40,4 C -22,28 33,18 41,-8", fill="none", stroke=tones.skin().lower_lid,
                stroke_width=2, opacity=0.8)


def full_eye(doc, iris_colour, lash_style=2):
    """A complete open eye (pictures where the eye is part of the girl)."""
    clip = doc.clip(path(EYE_D))
    return (eye_white(doc) + g(iris(doc, iris_colour), clip_path=clip)
            + lower_lid() + lashes(lash_style))


def closed_eye():
    """Skin lid over the whole eye with the closed lash curve."""
    # wide enough to hide the open eye's longest lash tips (up to x 57, y -42)
    lid = path("M -52,4 C -52,-52 44,-62 60,-12 C 56,28 -30,38 -52,4 Z", fill=tones.skin().base)
    crease = path("M -40,0 C -20,16 22,16 42,-4", fill="none", stroke=LINE,
                  stroke_width=5, stroke_linecap="round")
    lash = "".join(path(f"M {x},{y} l {dx},{dy}", stroke=LINE, stroke_width=3,
                        stroke_linecap="round")
                   for x, y, dx, dy in ((18, 10, 3, 9), (30, 5, 6, 8), (39, -2, 8, 5)))
    return lid + crease + lash


def eye_shadow(doc, colour, shimmer=False):
    fill = doc.lin([(0, colour, 0.45), (0.5, colour, 0.88), (1, colour, 1)], 0, 0, 0, 1)
    out = path("M -46,8 C -48,-50 38,-62 54,-12 C 42,-18 30,-36 0,-33 C -28,-31 -38,-20 -46,8 Z",
               fill=fill)
    if shimmer:
        out += "".join(circle(x, y, 1.8, fill="#fff", opacity=0.8)
                       for x, y in ((-20, -36), (5, -42), (25, -36), (-5, -34), (15, -45)))
    return out


# ---------------------------------------------------------------- whole face

def face_features(doc, iris_colour="#8d5a3b", lash_style=2, open_eyes=True,
                  lip_colour=None):
    """Brows, eyes, nose and lips on top of the head skin (natural lips
    unless a lipstick colour is given)."""
    out = brows() + nose() + lips_shape(lip_colour or tones.skin().lip, gloss=lip_colour is not None)
    if open_eyes == "holes":
        out += both_eyes(lambda: lower_lid() + path(LID_D, fill="none", stroke=LINE,
                                                     stroke_width=3))
    elif open_eyes:
        out += both_eyes(lambda: full_eye(doc, iris_colour, lash_style))
    return out
