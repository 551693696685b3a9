"""Strip thumbnails and category icons.

A thumbnail is a rounded card (its picture width is the strip's width, its
height below the strip's button step) showing the very item it chooses,
drawn by the same functions as the item on the girl.
"""

from svgkit import Doc, g, path, circle, ellipse, rect, shade, star, heart, fmt
import girl
import hair as hairkit
import jewellery as jw
import dress as dresskit
import faces

CARD = "#fffafc"
CARD_EDGE = "#f3a6c6"


def card(w, h, colour=CARD, edge=CARD_EDGE, x0=3, x1=None):
    x1 = w - 3 if x1 is None else x1
    doc = Doc(w, h)
    doc.add(rect(x0, 5, x1 - x0, h - 8, rx=18, fill=shade(edge, -0.15), opacity=0.6))
    doc.add(rect(x0, 3, x1 - x0, h - 8, rx=18, fill=doc.lin([(0, "#ffffff"), (1, colour)]),
                 stroke=edge, stroke_width=4))
    return doc


# The strips of hair, necklaces, dresses, earrings and hand items sit 12.5
# points right of the side panel's centre in dress-up (6 in make-up), so their
# cards are drawn narrower and left of the picture's centre: inside the
# panel's border in both scenes.
STRIP_CARD_X = (4, 94)


def strip_card(w, h, colour=CARD, edge=CARD_EDGE, strip=True):
    """A card for a strip thumbnail (or, strip=False, a centred category
    icon); returns the document and the card's centre x."""
    if not strip:
        return card(w, h, colour, edge), w / 2
    x0, x1 = STRIP_CARD_X
    return card(w, h, colour, edge, x0, x1), (x0 + x1) / 2


def _put(doc, content, cx, cy, s):
    doc.add(g(content, f"translate({fmt(float(cx))},{fmt(float(cy))}) scale({fmt(float(s))})"))
    return doc


def eye_thumb(n_iris=1, lash=2, w=110, h=110, s=0.92):
    doc = card(w, h)
    eye = girl.full_eye(doc, faces.IRIS[n_iris], lash)
    return _put(doc, eye, w / 2 - 6, h / 2 + 6, s)


def lash_thumb(n, w=110, h=120):
    doc = card(w, h, "#f6f0ff", "#c3a9f0")
    eye = girl.full_eye(doc, faces.IRIS[1], n)
    # one scale for every style, small enough that the longest lashes stay on the card
    return _put(doc, eye, w / 2 - 6, h / 2 + 12, min(0.72, (w - 16) / 130))


def hair_thumb(n, w=110, h=160, strip=True):
    doc, cx = strip_card(w, h, "#fff4ea", "#f0b98f", strip)
    x0, x1 = STRIP_CARD_X if strip else (3, w - 3)
    L = hairkit.STYLES[n][1]
    top, bottom = -320, max(L + 40, 300)
    s = min((h - 16) / (bottom - top), (x1 - x0 - 6) / 470)
    head = (girl.bust(doc, "#f7a8c4") + girl.ears(doc) + girl.head(doc)
            + girl.face_features(doc, faces.IRIS[1], 2, True))
    content = head + hairkit.hair(doc, n, girl.BUST_D)
    clip = doc.clip(rect(x0 + 2, 5, x1 - x0 - 4, h - 12, rx=16))
    doc.add(g(g(content, f"translate({cx},{8 - top * s}) scale({fmt(s)})"), clip_path=clip))
    return doc


def pan_thumb(colour, shimmer, w=110, h=120, kind="shadow"):
    doc = card(w, h, "#fdf1f7")
    cx, cy = w / 2, h / 2 + 2
    if kind == "shadow":
        doc.add(circle(cx, cy, 40, fill="#e9e3ee", stroke="#b9a7c9", stroke_width=4))
        doc.add(circle(cx, cy, 32, fill=doc.rad([(0, shade(colour, 0.3)), (1, colour)])))
        if shimmer:
            for x, y in ((-10, -12), (8, -4), (-4, 12), (14, 10), (-16, 4)):
                doc.add(path(star(cx + x, cy + y, 5, 2, 4), fill="#fff"))
        doc.add(ellipse(cx - 10, cy - 14, 12, 6, fill="#fff", opacity=0.5))
    else:  # blush compact
        doc.add(ellipse(cx, cy + 4, 44, 40, fill="#ffd54f", stroke="#c79100", stroke_width=4))
        doc.add(ellipse(cx, cy + 4, 34, 30, fill=doc.rad([(0, shade(colour, 0.35)), (1, colour)])))
        doc.add(path(heart(cx, cy + 6, 14), fill="#fff", opacity=0.5))
    return doc


# Height of each earring below its hook, to centre it in the card.
EARRING_DROP = {1: 0, 2: 52, 3: 70, 4: 56, 5: 60, 6: 52, 7: 60, 8: 16, 9: 64, 10: 56}


def earring_thumb(n, w=110, h=120):
    doc, cx = strip_card(w, h)
    drop = EARRING_DROP[n]
    s = 1.3 if drop > 30 else 2.4
    return _put(doc, jw.earring_one(n), cx, h / 2 - 2 - drop * s / 2, s)


def necklace_thumb(n, w=110, h=110):
    doc, cx = strip_card(w, h, "#f1fbf7", "#9bd7bf")
    return _put(doc, g(jw.necklace(n), "translate(0,-318)"), cx, h / 2 - 2, 0.66)


def dress_thumb(n, w=110, h=130, strip=True):
    doc, cx = strip_card(w, h, "#f6f0ff", "#c3a9f0", strip)
    _, hem, hem_w, *_ = dresskit.DRESSES[n]
    s = min((w - 24) / (2 * girl.BODY_SX * max(hem_w, 260)), (h - 20) / (hem + 40 - 320))
    return _put(doc, dresskit.dress(doc, n), cx, 10 - 320 * s, s)


HAND_VIEW = {1: (575, 1545, 0.25), 2: (545, 1850, 0.11), 3: (545, 1300, 0.26),
             4: (570, 1570, 0.26), 5: (590, 1590, 0.27)}


def hand_item_thumb(n, w=110, h=130, strip=True):
    doc, mid = strip_card(w, h, "#fff4ea", "#f0b98f", strip)
    x0, x1 = STRIP_CARD_X if strip else (3, w - 3)
    cx, cy, s = HAND_VIEW[n]
    clip = doc.clip(rect(x0 + 2, 5, x1 - x0 - 4, h - 12, rx=16))
    doc.add(g(g(dresskit.hand_item(n), f"translate({mid - cx * s},{h / 2 - cy * s}) scale({s})"),
              clip_path=clip))
    return doc


def bindi_thumb(n, w=90, h=100):
    doc = card(w, h, "#fff0f3", "#f48fb1")
    return _put(doc, jw.bindi(n, 28), w / 2, h / 2, 1)


def tika_thumb(n, w=90, h=100):
    doc = card(w, h, "#fff8e1", "#e6b84c")
    return _put(doc, jw.tika(n, 120), w / 2, h - 30, 0.55)


# ------------------------------------------------------------ category icons

def eye_icon():
    doc = card(150, 120, "#eef7ff", "#90c2ee")
    _put(doc, girl.full_eye(doc, faces.IRIS[2], 3), 60, 62, 1.0)
    for i, n in enumerate((3, 8, 4)):
        doc.add(circle(120, 30 + i * 30, 11, fill=faces.IRIS[n], stroke="#fff", stroke_width=3))
    return doc


def hair_icon():
    doc = card(150, 120, "#fff4ea", "#f0b98f")
    head = girl.ears(doc) + girl.head(doc) + girl.face_features(doc, faces.IRIS[1], 2, True)
    clip = doc.clip(rect(5, 5, 140, 108, rx=16))
    doc.add(g(g(head + hairkit.hair(doc, 2, girl.BUST_D), "translate(75,66) scale(0.2)"),
              clip_path=clip))
    doc.add(g(path("M 0,-30 L 0,30", stroke="#8c6fd1", stroke_width=8, stroke_linecap="round")
              + "".join(path(f"M -14,{y} L 0,{y}", stroke="#8c6fd1", stroke_width=4) for y in range(-26, 30, 8)),
              "translate(130,60) rotate(20)"))
    return doc


def palette_icon():
    doc = card(150, 110, "#fdf1f7")
    for i, n in enumerate((1, 2, 3, 4, 5, 6)):
        x, y = 36 + (i % 3) * 38, 38 + (i // 3) * 36
        doc.add(circle(x, y, 15, fill=faces.SHADOW[n][0], stroke="#fff", stroke_width=3))
    return doc


def blush_icon():
    return pan_thumb(faces.BLUSH[1], False, 130, 110, kind="blush")


def earring_icon(w=130, h=110):
    doc = card(w, h)
    _put(doc, jw.earring_one(4), w / 2 - 24, 24, 1.15)
    return _put(doc, jw.earring_one(3), w / 2 + 24, 24, 1.15)


def necklace_icon(w=130, h=110):
    doc = card(w, h, "#f1fbf7", "#9bd7bf")
    return _put(doc, g(jw.necklace(2), "translate(0,-318)"), w / 2, h / 2 - 4, 0.7)


def hair_cat_icon():
    return hair_thumb(2, 110, 110, strip=False)
