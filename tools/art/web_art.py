"""The browser page's own pictures: the home-screen icons (any and maskable,
as PNG for phones and SVG for the tab), the picture shown when the browser
has no WebGL, and the "turn me" picture for a phone held sideways.

    python3 tools/art/web_art.py      # writes them into platform/web/page/

They are not game assets (the asset list does not name them); generate.py
writes them too after a full 1x run.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svgkit import Doc, g, path, ellipse, rect, heart, star, shade  # noqa: E402
import girl  # noqa: E402
import faces  # noqa: E402
import hair as hairkit  # noqa: E402
import look  # noqa: E402

PAGE = os.path.normpath(os.path.join(HERE, "..", "..", "platform", "web", "page"))
PINK = "#f7b6d2"
PLUM = "#2b1830"


def _girl(doc, eyes=True):
    """Her head and hair in face units (about -330..330 wide, -330..300 high)."""
    face = (girl.bust(doc, "#f48fb1") + girl.ears(doc) + girl.head(doc) + girl.cheeks_blush(doc, faces.BLUSH[1], 0.6)
            + girl.face_features(doc, faces.IRIS[2], 5, True if eyes else False, faces.LIPS[2]))
    if not eyes:
        face += girl.both_eyes(girl.closed_eye)
    return face + hairkit.hair(doc, 2, girl.BUST_D)


def _backdrop(doc, size, rounded):
    fill = doc.rad([(0, "#ffe4f0"), (0.7, PINK), (1, shade(PINK, -0.12))], cx=0.4, cy=0.35, r=0.75)
    return rect(0, 0, size, size, rx=size * 0.19 if rounded else 0, fill=fill)


def icon(maskable=False):
    """The home-screen icon: her smiling face on the salon's pink. The
    maskable one fills the square and keeps her inside the safe circle
    (80 % of the side), as launchers crop it to their own shape."""
    s = 512
    doc = Doc(s, s)
    back = _backdrop(doc, s, rounded=not maskable)
    scale = 0.5 if maskable else 0.62
    doc.add(back, g(g(_girl(doc), f"translate({s / 2},{s * 0.47}) scale({scale})"), clip_path=doc.clip(back)))
    at = (0.75, 0.27) if maskable else (0.82, 0.2)
    doc.add(path(heart(s * at[0], s * at[1], 44), fill="#ff5c9a", stroke="#fff", stroke_width=4))
    return doc


def no_webgl():
    """For a browser without WebGL: she rests her eyes beside a closed
    paint box, a few stars about her; nothing alarming."""
    w, h = 480, 360
    doc = Doc(w, h)
    doc.add(ellipse(w / 2, h - 40, 190, 26, fill=PLUM, opacity=0.35))
    doc.add(g(g(_girl(doc, eyes=False), f"translate({w * 0.38},{h * 0.44}) scale(0.4)"),
                  clip_path=doc.clip(rect(0, 0, w, h - 40))))
    box = look.lit(doc, "#d77fa8", 0.25, -0.2)
    doc.add(rect(w * 0.62, h * 0.58, 130, 84, rx=14, fill=box, stroke=shade("#d77fa8", -0.3), stroke_width=3))
    doc.add(rect(w * 0.62 + 50, h * 0.58 + 30, 30, 16, rx=6, fill="#fff4fa"))
    for x, y, r in ((w * 0.72, h * 0.2, 16), (w * 0.86, h * 0.34, 10), (w * 0.1, h * 0.16, 12), (w * 0.9, h * 0.12, 8)):
        doc.add(path(star(x, y, r, r * 0.45), fill="#ffe08a"))
    return doc


def turn_me():
    """A phone turning upright with a round arrow, her face on its screen."""
    w, h = 360, 360
    doc = Doc(w, h)
    body = look.lit(doc, "#5a3a60", 0.2, -0.2)
    phone = (rect(-70, -125, 140, 250, rx=22, fill=body, stroke="#fde", stroke_width=5)
             + rect(-56, -104, 112, 206, rx=8, fill=doc.lin([(0, "#ffe4f0"), (1, PINK)]))
             + g(g(_girl(doc), "translate(0,-10) scale(0.17)"), clip_path=doc.clip(rect(-56, -104, 112, 206, rx=8))))
    doc.add(g(phone, f"translate({w / 2},{h / 2}) rotate(-12)"))
    arrow = dict(fill="none", stroke="#ffe08a", stroke_width=14, stroke_linecap="round")
    doc.add(path(f"M {w * 0.2},{h * 0.22} A 150 150 0 0 1 {w * 0.78},{h * 0.16}", **arrow))
    tip = w * 0.78, h * 0.16
    doc.add(path(f"M {tip[0] - 26},{tip[1] - 22} L {tip[0] + 6},{tip[1] + 2} L {tip[0] - 30},{tip[1] + 20} Z",
                 fill="#ffe08a", stroke="#ffe08a", stroke_width=6, stroke_linejoin="round"))
    return doc


# name -> (drawing, PNG side or None for the SVG itself)
PICTURES = {
    "icon.svg": (icon, None),
    "icon-192.png": (icon, 192),
    "icon-512.png": (icon, 512),
    "apple-touch-icon.png": (lambda: icon(maskable=True), 180),  # iOS rounds the corners itself
    "icon-maskable-512.png": (lambda: icon(maskable=True), 512),
    "no_webgl.svg": (no_webgl, None),
    "turn_me.svg": (turn_me, None),
}


def write_all(out=PAGE):
    """Writes every page picture; returns the error lines (none when drawn)."""
    errors = []
    for name, (build, side) in PICTURES.items():
        svg = build().svg()
        target = os.path.join(out, name)
        if side is None:
            with open(target, "w") as f:
                f.write(svg)
            continue
        r = subprocess.run(["rsvg-convert", "-f", "png", "-w", str(side), "-h", str(side), "-o", target],
                           input=svg, capture_output=True, text=True)
        if r.returncode != 0:
            errors.append(f"{name}: rsvg-convert failed: {r.stderr.strip()}")
    return errors


if __name__ == "__main__":
    problems = write_all()
    for p in problems:
        print(p, file=sys.stderr)
    print(f"wrote {len(PICTURES) - len(problems)} of {len(PICTURES)} page pictures into {PAGE}")
    sys.exit(1 if problems else 0)
