"""Every picture of the girl and the layers that the scenes stack on her.

Each picture is drawn in screen space through its placement (layout.py) and
in face units through the scene's face frame, so the layers of one scene
line up by construction.
"""

from svgkit import Doc, g, path, circle, ellipse, rect, shade, scene_to_canvas
import girl
import hair as hairkit
import jewellery as jw
import look
from layout import (SPA, MAKEUP, DRESSUP, MENUS, FACE_SPA, FACE_MAKEUP,
                    FACE_DRESSUP, BODY_DRESSUP, FACE_TITLE)

IRIS = {1: "#8d5a3b", 2: "#3f8fd2", 3: "#4caf6e", 4: "#9b6ad6", 5: "#7d8fa1",
        6: "#c98b2c", 7: "#2fa3a0", 8: "#e0609a", 9: "#3a5bbf", 10: "#4a2c1f"}
SHADOW = {1: ("#f06292", False), 2: ("#b388ff", False), 3: ("#4db6ac", False),
          4: ("#e6b84c", True), 5: ("#64b5f6", False), 6: ("#ffab91", False),
          7: ("#8e44ad", True), 8: ("#c07a62", True), 9: ("#81c784", False),
          10: ("#a1887f", True)}
BLUSH = {1: "#ff80ab", 2: "#ffab91", 3: "#ff7f6e", 4: "#f06292", 5: "#e68fc6",
         6: "#ffb74d", 7: "#d81b60", 8: "#ef5350", 9: "#f4877c", 10: "#ff4f9a"}
LIPS = {1: "#e53950", 2: "#ff5c9a", 3: "#ff7a5c", 4: "#b0245e", 5: "#d98e7e",
        6: "#8e3a6e", 7: "#ff9e80", 8: "#e0218a", 9: "#e56b8a", 10: "#9c4dcc"}


def placed(place, build):
    w, h = place.size
    doc = Doc(w, h)
    doc.add(g(build(doc), scene_to_canvas(w, h, place.pos, place.scale, place.anchor)))
    return doc


def on_face(frame, content):
    return g(content, girl.face_tf(frame))


# ------------------------------------------------------------- spa pictures

def spa_character():
    def build(doc):
        wrap_d = "M -262,430 C -140,400 140,400 262,430 L 270,1000 L -270,1000 Z"
        towel_wrap = (path(wrap_d, fill=look.lit(doc, "#fbe3ee", 0.5, -0.08), stroke="#e7a9c3", stroke_width=4)
                      + path(wrap_d, fill=look.far_side(doc, "#fbe3ee", 0.3)))
        folds = "".join(path(f"M {x},440 C {x + 10},600 {x - 10},800 {x},1000", fill="none",
                             stroke="#eab5cb", stroke_width=4) for x in (-160, -60, 60, 160))
        face = (girl.bust(doc, "#fbe3ee") + towel_wrap + folds + girl.ears(doc) + girl.head(doc)
                + girl.face_features(doc, IRIS[1], 2, True))
        return on_face(FACE_SPA, face)
    return placed(SPA["spa_character.png"], build)


def spa_smile():
    return placed(SPA["spa_smile.png"], lambda doc: on_face(FACE_SPA, girl.smile(doc)))


def spa_closed_eyes():
    return placed(SPA["biyan_mask.png"],
                  lambda doc: on_face(FACE_SPA, girl.both_eyes(girl.closed_eye)))


def spa_hair_towel():
    def build(doc):
        c, d = "#fff3f8", "#eab5cb"
        # Turban over the skull: a band over the forehead, a dome and a twist.
        dome_d = ("M -176,-40 C -196,-220 -80,-282 10,-282 C 110,-282 200,-220 178,-40 "
                  "C 150,-70 150,-120 0,-128 C -150,-120 -150,-70 -176,-40 Z")
        dome = (path(dome_d, fill=look.round_lit(doc, c, 0.6, -0.07), stroke=d, stroke_width=5)
                + path(dome_d, fill=look.far_side(doc, c, 0.3)))
        band = path("M -168,-60 C -120,-140 120,-140 168,-60 C 140,-120 100,-146 0,-148 "
                    "C -100,-146 -140,-120 -168,-60 Z", fill=shade(c, -0.04), stroke=d,
                    stroke_width=4)
        twist = path("M -40,-270 C 20,-306 130,-306 150,-250 C 120,-276 60,-276 30,-244 Z",
                     fill=c, stroke=d, stroke_width=5)
        lines = "".join(path(p, fill="none", stroke=d, stroke_width=4) for p in (
            "M -120,-200 C -60,-260 60,-270 130,-210",
            "M -150,-130 C -80,-200 80,-210 156,-140"))
        return on_face(FACE_SPA, dome + band + twist + lines)
    return placed(SPA["hair_towel.png"], build)


def spa_dust(variant):
    key = "spa_dust.png" if variant == 1 else "spa_dust2.png"
    spots = ([(0, -110, 70, 34), (-96, 96, 40, 28), (100, 90, 42, 30), (0, 64, 26, 22),
              (0, 178, 40, 18), (-60, -150, 30, 18)] if variant == 1 else
             [(50, -90, 50, 26), (-110, 40, 30, 40), (112, 30, 28, 40), (-40, 120, 36, 20),
              (60, 190, 34, 18)])

    def build(doc):
        out = []
        for x, y, rx, ry in spots:
            fill = doc.rad([(0, "#8a6a4a", 0.55), (0.7, "#8a6a4a", 0.3), (1, "#8a6a4a", 0)])
            out.append(ellipse(x, y, rx, ry, fill=fill))
            for k in range(4):
                out.append(circle(x + (k - 1.5) * rx * 0.4, y + ((k * 7) % 5 - 2) * ry * 0.2,
                                  2.5, fill="#6d4f36", opacity=0.6))
        return on_face(FACE_SPA, "".join(out))
    return placed(SPA[key], build)


def _face_mask_shape():
    """Face area minus eyes and mouth (the mask layers)."""
    return (path(girl.HEAD_D, transform="scale(0.93,0.95)")
            + girl.both_eyes(lambda: ellipse(0, -3, 52, 40, fill="#000"))
            + ellipse(0, girl.LIPS_Y, 44, 22, fill="#000"))


def spa_layer(kind):
    key = {"foam": "sop_mask.png", "green": "mask1.png", "pink": "mask2.png"}[kind]

    def build(doc):
        holes = doc.mask('<rect x="-5000" y="-5000" width="10000" height="10000" fill="#000"/>'
                         + path(girl.HEAD_D, fill="#fff", transform="scale(0.93,0.95)")
                         + girl.both_eyes(lambda: ellipse(0, -3, 52, 40, fill="#000"))
                         + ellipse(0, girl.LIPS_Y, 46, 24, fill="#000"))
        if kind == "foam":
            base = path(girl.HEAD_D, fill="#ffffff", opacity=0.95, transform="scale(0.93,0.95)")
            bubbles = []
            import random
            rnd = random.Random(7)
            for _ in range(70):
                x, y = rnd.uniform(-140, 140), rnd.uniform(-190, 240)
                r = rnd.uniform(6, 18)
                bubbles.append(circle(x, y, r, fill="#f4fbff", stroke="#b9dff2", stroke_width=2))
                bubbles.append(circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#fff"))
            content = base + "".join(bubbles)
        else:
            colour = "#9fdcb8" if kind == "green" else "#f7b6cf"
            fill = doc.rad([(0, shade(colour, 0.25)), (1, colour)], cy=0.4, r=0.7)
            base = path(girl.HEAD_D, fill=fill, transform="scale(0.93,0.95)")
            dots = "".join(circle(x, y, 4, fill=shade(colour, -0.15), opacity=0.6)
                           for x, y in ((-90, -120), (60, -140), (-110, 60), (104, 80),
                                        (-40, 100), (50, 210), (0, -60), (120, -20)))
            if kind == "green":
                dots += "".join(g(circle(0, 0, 14, fill="#c8e6a0", stroke="#6aa84f",
                                         stroke_width=3), transform=f"translate({x},{y})")
                                for x, y in ((-96, 150), (96, 150)))
            content = base + dots
        return on_face(FACE_SPA, g(content, mask=holes))
    return placed(SPA[key], build)


# ---------------------------------------------------------- make-up pictures

def _cut_eyes(doc, content):
    m = doc.mask('<rect x="-5000" y="-5000" width="10000" height="10000" fill="#fff"/>'
                 + girl.eye_openings("#000"))
    return g(content, mask=m)


def makeup_character():
    def build(doc):
        skin = girl.bust(doc, "#f7a8c4") + girl.ears(doc) + girl.head(doc)
        face = _cut_eyes(doc, skin) + girl.face_features(doc, open_eyes="holes")
        return on_face(FACE_MAKEUP, face)
    return placed(MAKEUP["makeup_character.png"], build)


def eye_white(place, frame):
    return placed(place, lambda doc: on_face(frame, girl.both_eyes(lambda: girl.eye_white(doc, 1.12))))


def eyeballs(place, frame, n):
    return placed(place, lambda doc: on_face(frame, girl.both_eyes(lambda: girl.iris(doc, IRIS[n]))))


def eye_shadow(place, frame, n):
    colour, shimmer = SHADOW[n]
    return placed(place, lambda doc: on_face(frame, girl.both_eyes(
        lambda: girl.eye_shadow(doc, colour, shimmer))))


def eyelashes(place, frame, n):
    return placed(place, lambda doc: on_face(frame, girl.both_eyes(lambda: girl.lashes(n))))


def blush(place, frame, n):
    return placed(place, lambda doc: on_face(frame, girl.cheeks_blush(doc, BLUSH[n])))


def lipstick(place, frame, n):
    if n > 10:
        return placed(place, lambda doc: "")
    return placed(place, lambda doc: on_face(frame, girl.lips_shape(LIPS[n])))


def hair_layer(place, frame, n, silhouette):
    return placed(place, lambda doc: on_face(frame, hairkit.hair(doc, n, silhouette)))


def earrings(place, frame, n):
    return placed(place, lambda doc: on_face(frame, jw.earrings(n, doc)))


def necklace(place, frame, n):
    return placed(place, lambda doc: on_face(frame, jw.necklace(n)))


# ---------------------------------------------------------- dress-up pictures

def body_in_head_units(content):
    """Body-frame drawing (BODY_DRESSUP) placed inside a FACE_DRESSUP drawing:
    the dress-up head is drawn bigger than the body's own scale."""
    (_, hy, hs), (_, by, bs) = FACE_DRESSUP, BODY_DRESSUP
    return g(content, f"translate(0,{(hy - by) / hs:.3f}) scale({bs / hs:.5f})")


# what the dress-up back hair lies behind
DRESSUP_SILHOUETTE = body_in_head_units(path(girl.TORSO_D))


def dressup_character():
    def build(doc):
        # her own floor shadow, so she stands on it whatever the frame shape
        shadow = ellipse(0, girl.FEET_Y, 560, 80, fill=doc.rad([(0, "#a77fba", 0.75), (0.7, "#b995c8", 0.55),
                                                              (1, "#c8a6d6", 0)]))
        body = body_in_head_units(shadow + girl.body_full(doc))
        face = _cut_eyes(doc, body + girl.ears(doc) + girl.head(doc)) + girl.face_features(doc, open_eyes="holes")
        return on_face(FACE_DRESSUP, face)
    return placed(DRESSUP["dressup_character.png"], build)


def bindi_layer(n):
    # Between the brows at the sprite's height (66 face units above the
    # eyes), on the face's middle line, sized for the dress-up face.
    y = DRESSUP["bindi"].pos[1]
    return placed(DRESSUP["bindi"], lambda doc: on_face(FACE_DRESSUP, g(
        jw.bindi(n, 12), f"translate(0,{(FACE_DRESSUP[1] - y) / FACE_DRESSUP[2]:.2f})")))


def tika_layer(n):
    # Pendant at the dress-up hairline (142 face units above the eyes),
    # chain up the parting.
    return placed(DRESSUP["tiko_makeup"], lambda doc: on_face(FACE_DRESSUP, g(jw.tika(n, 130),
                                                                              "translate(0,-142)")))


# ------------------------------------------------------------- title girl

def title_girl():
    def build(doc):
        sil = girl.BUST_D
        face = (girl.bust(doc, "#f48fb1") + girl.ears(doc) + girl.head(doc)
                + girl.cheeks_blush(doc, BLUSH[1], 0.6)
                + girl.both_eyes(lambda: girl.eye_shadow(doc, SHADOW[2][0], False))
                + girl.face_features(doc, IRIS[2], 5, True, LIPS[2])
                + jw.earrings(4, doc) + jw.necklace(2))
        dress_top = path("M -250,470 C -150,440 -70,470 0,500 C 70,470 150,440 250,470 "
                         "L 268,1400 L -268,1400 Z", fill="#f48fb1", stroke="#c2185b",
                         stroke_width=4)
        frills = "".join(circle(x, 478 - abs(x) * 0.06, 16, fill="#fff0f6",
                                stroke="#f06292", stroke_width=3) for x in range(-230, 250, 40))
        return on_face(FACE_TITLE, face + dress_top + frills + jw.necklace(2)
                       + hairkit.hair(doc, 2, sil))
    return placed(MENUS["glenvary_girl.png"], build)
