"""A girl like me: five skin tones and three textures of her own hair.

Each tone is a palette of its own (skin base, highlight, shade, line, brows,
natural lips, the lower lid line), drawn, not tinted. Tone 1 and texture 1
are the plain pictures; the others are variants named
NAME_toneN.png, NAME_wavy.png, NAME_curly.png or NAME_toneN_wavy.png, which
the game swaps in by name (TextureCache::setSubstitute).

Pictures draw on several threads at once, so the tone and texture being drawn
are kept per thread.
"""

import threading
from collections import namedtuple

Palette = namedtuple("Palette", "base hi shade line brow lip lower_lid")

TONES = {
    1: Palette("#fddcc8", "#fff0e6", "#f3c3a9", "#dc9f86", "#6e4536", "#e99a94", "#c98a7c"),  # fair peach
    2: Palette("#f1c6a0", "#fbe2cb", "#e0a87e", "#c6855d", "#5c3627", "#dc8880", "#b8775c"),  # warm beige
    3: Palette("#d6a079", "#ecc49f", "#bf855c", "#a0633f", "#432719", "#c06b66", "#955c40"),  # golden tan
    4: Palette("#a9714c", "#c8946c", "#8e5a39", "#6c3f26", "#2d1a11", "#9c4f4c", "#6a3d27"),  # brown
    5: Palette("#7b4a31", "#9d6a4b", "#633923", "#482716", "#1c110b", "#853f3f", "#4b2a1b"),  # deep brown
}
HAIR_TEXTURES = {1: "", 2: "wavy", 3: "curly"}

# Pictures that show her skin; pictures of her own hair alone (style 2, what
# she wears before a pick), in each texture.
TONE_PICTURES = (["spa_character.png", "biyan_mask.png", "spa_smile.png", "makeup_character.png",
                  "dressup_character.png", "spa.png", "hairbox_makeup.png", "hair_thumb.png",
                  "glenvary_girl.png"]
                 + [f"hair_thumb_{n}.png" for n in range(1, 11)]
                 + [f"makeup_earring_{n}.png" for n in range(1, 11)]
                 + [f"dressup_earring_{n}.png" for n in range(1, 11)])
OWN_HAIR_PICTURES = ["main_hair_2.png", "dressup_hair_2.png"]
# The title's girl has her hair drawn in: 5 x 3 variants of that big
# picture would weigh some 18 MB, so she comes in the tones only.
TONE_AND_HAIR_PICTURES = []
OWN_HAIR_STYLE = 2

_now = threading.local()


def skin():
    return TONES[getattr(_now, "tone", 1)]


def hair_texture():
    return getattr(_now, "hair", 1)


def variant_name(name, tone=1, hair=1):
    stem = name[:-4]
    if tone > 1:
        stem += f"_tone{tone}"
    if hair > 1:
        stem += "_" + HAIR_TEXTURES[hair]
    return stem + ".png"


def drawn_as(build, tone=1, hair=1):
    """`build` drawn in a tone and texture (on this thread)."""
    def run():
        _now.tone, _now.hair = tone, hair
        try:
            return build()
        finally:
            _now.tone, _now.hair = 1, 1
    return run


def variants():
    """(base name, tone, texture) of every variant picture."""
    out = [(n, t, 1) for n in TONE_PICTURES for t in TONES if t > 1]
    out += [(n, 1, h) for n in OWN_HAIR_PICTURES for h in HAIR_TEXTURES if h > 1]
    out += [(n, t, h) for n in TONE_AND_HAIR_PICTURES for t in TONES for h in HAIR_TEXTURES if t > 1 or h > 1]
    return out


# ------------------------------------------------ the choice on the selection screen

BUTTON = 78  # the faces and swatches; neighbours sit 82 points apart


def _round_button(content, edge):
    from svgkit import Doc, circle, g
    doc = Doc(BUTTON, BUTTON)
    c, r = BUTTON / 2, BUTTON / 2 - 4
    doc.add(circle(c, c + 2, r, fill="#b48bb8", opacity=0.5))
    doc.add(circle(c, c, r, fill=doc.lin([(0, "#ffffff"), (1, "#fff1e4")]), stroke=edge, stroke_width=3))
    clip = doc.clip(circle(c, c, r - 2))
    doc.add(g(content(doc), clip_path=clip))
    return doc


def tone_face(tone):
    """A small round face in `tone`, smiling, with her own straight hair."""
    import girl
    import hair as hairkit
    from svgkit import g

    def head(doc):
        face = (girl.ears(doc) + girl.head(doc) + girl.face_features(doc, "#8d5a3b", 2, True)
                + hairkit.hair(doc, OWN_HAIR_STYLE, girl.BUST_D))
        return g(face, f"translate({BUTTON / 2},{BUTTON / 2 + 6}) scale(0.135)")
    return drawn_as(lambda: _round_button(head, skin().shade), tone)()


def hair_swatch(texture):
    """Her own hair in `texture` around a middle-tone head."""
    import girl
    import hair as hairkit
    from svgkit import g

    def head(doc):
        face = (girl.ears(doc) + girl.head(doc) + girl.face_features(doc, "#8d5a3b", 2, True)
                + hairkit.hair(doc, OWN_HAIR_STYLE, girl.BUST_D))
        return g(face, f"translate({BUTTON / 2},{BUTTON / 2 + 4}) scale(0.115)")
    return drawn_as(lambda: _round_button(head, "#c9a0dc"), 3, texture)()


def chosen_ring():
    from svgkit import Doc, circle
    doc = Doc(92, 92)
    doc.add(circle(46, 46, 41, fill="none", stroke="#ffb300", stroke_width=7))
    doc.add(circle(46, 46, 41, fill="none", stroke="#fff59d", stroke_width=2.5))
    return doc


def register(R):
    for name, tone, hair in variants():
        R[variant_name(name, tone, hair)] = drawn_as(R[name], tone, hair)
    for t in TONES:
        R[f"tone_face_{t}.png"] = (lambda t=t: tone_face(t))
    for h in HAIR_TEXTURES:
        R[f"hair_texture_{h}.png"] = (lambda h=h: hair_swatch(h))
    R["look_ring.png"] = chosen_ring
