"""The look of every picture: follow this when drawing a new one.

Light
    One light, from the upper left (towards -x, -y in SVG space). Every
    rounded form is lighter on its upper-left side and shaded on its lower
    right; highlights sit upper left of the middle, cast shadows fall down
    and to the right.

Shading
    A fill is never flat: each one has three tones, made from its base
    colour with `shade` (highlight +0.25..+0.35, base, shade -0.15..-0.25),
    as a gradient along the light (`lit`, or `round_lit` for domes such as
    the head, buns and gems). A form that needs more weight gets a soft
    shadow band inside its edge on the far side (`far_side`). Highlights
    are soft white ovals or strokes at 0.3..0.6 opacity, never hard dots,
    except the eyes' catch-lights: one big and one small white dot, upper
    left and lower right of the pupil.

Hair
    Drawn in locks: the mass in its lit gradient, then darker lock lines
    that follow the fall of the hair, a few lighter strands, and one shine
    band across the crown (`hair.py`). A braid is plaited: segments that
    lean alternately left and right, each overlapping the one below.

Lines
    Outlines are a darker shade of their own fill (about -0.3), never
    black: 2.5..3 face units on facial parts, 6..7 body units on the body
    and clothes (a full figure is drawn 4 times smaller), 3..4 px on
    buttons and thumbnails, 2 px on small jewellery.

Proportions
    Round, soft shapes. Big eyes (an opening 80 units wide on a head 304
    wide) with a big iris; a small nose; a mouth that can smile. On the
    dress-up figure the head is about a quarter of her height.

Palette
    Skin: a warm peach in three tones (girl.SKIN_HI, SKIN, SKIN_SHADE) with
    the line SKIN_LINE. Rooms keep a small palette each: mint and cream in
    the spa, pink and gold at the vanity, lilac and rose in the boutique.
    Text on a coloured card is a deep shade of that card with a white
    outline, at least 3:1 against what is behind it.
"""

from svgkit import shade


def lit(doc, colour, hi=0.28, lo=-0.18, mid=0.45):
    """Linear fill lit from the upper left of the shape's box."""
    return doc.lin([(0, shade(colour, hi)), (mid, colour), (1, shade(colour, lo))], 0, 0, 0.7, 1)


def round_lit(doc, colour, hi=0.32, lo=-0.2):
    """Radial fill for a dome: the bright spot upper left, the rim shaded."""
    return doc.rad([(0, shade(colour, hi)), (0.55, colour), (1, shade(colour, lo))],
                   cx=0.45, cy=0.42, r=0.62, fx=0.34, fy=0.28)


def far_side(doc, colour, strength=0.35):
    """Overlay fill that darkens the lower-right side of a shape."""
    dark = shade(colour, -0.35)
    return doc.lin([(0, dark, 0), (0.6, dark, 0), (1, dark, strength)], 0, 0, 1, 0.6)


def sheen(doc, opacity=0.5):
    """Radial white fading out: a soft highlight oval."""
    return doc.rad([(0, "#fff", opacity), (1, "#fff", 0)])
