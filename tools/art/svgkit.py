"""Small SVG building helpers shared by every picture family.

Pictures are built as strings. A `Doc` collects <defs> (gradients, masks,
clip paths) with ids unique inside that document, and the body elements.
Scene-space drawing: most overlays are drawn in *screen* coordinates of the
768 x 1024 design screen (SVG orientation, y down) and mapped into the
picture's own canvas with `scene_to_canvas`, so a picture that is placed by a
scene with a position, anchor and scale shows its features exactly where the
scene needs them.
"""

_UID = 0
DESIGN_W = 768
DESIGN_H = 1024


def fmt(v):
    """Compact number formatting for path data."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


class Doc:
    def __init__(self, w, h):
        self.w = int(w)
        self.h = int(h)
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix="d"):
        # Ids are unique across documents too, so parts of one picture can be
        # reused inside another (defs merged) without clashes.
        global _UID
        _UID += 1
        return f"{prefix}{_UID}"

    def add(self, *elems):
        for e in elems:
            if e:
                self.body.append(e)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        """Linear gradient; stops is a list of (offset, colour[, opacity])."""
        gid = self.uid("lg")
        u = f' gradientUnits="{units}"' if units else ""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" '
            f'x2="{fmt(x2)}" y2="{fmt(y2)}"{u}>' + _stops(stops) + "</linearGradient>")
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self.uid("rg")
        u = f' gradientUnits="{units}"' if units else ""
        f = ""
        if fx is not None:
            f = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{f}{u}>'
            + _stops(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def clip(self, content, transform=None):
        cid = self.uid("cp")
        # clipPath may hold shapes only (no <g>), so a transform goes on it.
        t = f' transform="{transform}"' if transform else ""
        self.defs.append(f'<clipPath id="{cid}"{t}>{content}</clipPath>')
        return f"url(#{cid})"

    def mask(self, content):
        """Mask in user space; content uses white (keep) and black (cut)."""
        mid = self.uid("mk")
        self.defs.append(
            f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="-5000" y="-5000" '
            f'width="10000" height="10000">{content}</mask>')
        return f"url(#{mid})"

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{fmt(sd)}"/></filter>')
        return f"url(#{fid})"

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" '
                f'height="{self.h}" viewBox="0 0 {self.w} {self.h}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        out.append(f'<stop offset="{fmt(off)}" stop-color="{col}" stop-opacity="{fmt(op)}"/>')
    return "".join(out)


def el(tag, content=None, **kw):
    a = attrs(**kw)
    if content is None:
        return f"<{tag} {a}/>"
    return f"<{tag} {a}>{content}</{tag}>"


def g(content, transform=None, **kw):
    if isinstance(content, (list, tuple)):
        content = "".join(c for c in content if c)
    return el("g", content, transform=transform, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None, **kw)


def text(x, y, s, size=24, fill="#fff", weight="bold", anchor="middle", **kw):
    return (f'<text x="{fmt(x)}" y="{fmt(y)}" font-family="DejaVu Sans, sans-serif" '
            f'font-size="{fmt(size)}" font-weight="{weight}" text-anchor="{anchor}" '
            f'fill="{fill}" {attrs(**kw)}>{s}</text>')


def scene_to_canvas(w, h, pos, scale=(1.0, 1.0), anchor=(0.5, 0.5)):
    """Transform taking screen coordinates (y down) into a picture's canvas.

    pos is the node position in game coordinates (origin bottom left), as the
    scene sets it; the picture is drawn scaled by `scale` around `anchor`.
    """
    px, py = pos
    sx, sy = scale
    ax, ay = anchor
    tx = ax * w - px / sx
    ty = (1 - ay) * h - (DESIGN_H - py) / sy
    return f"translate({fmt(float(tx))},{fmt(float(ty))}) scale({fmt(1 / sx)},{fmt(1 / sy)})"


def star(cx, cy, r1, r2, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def heart(cx, cy, s):
    return (f"M{fmt(cx)},{fmt(cy + 0.35 * s)} "
            f"C{fmt(cx - 0.9 * s)},{fmt(cy - 0.25 * s)} {fmt(cx - 0.45 * s)},{fmt(cy - 0.85 * s)} "
            f"{fmt(cx)},{fmt(cy - 0.4 * s)} "
            f"C{fmt(cx + 0.45 * s)},{fmt(cy - 0.85 * s)} {fmt(cx + 0.9 * s)},{fmt(cy - 0.25 * s)} "
            f"{fmt(cx)},{fmt(cy + 0.35 * s)} Z")


def shade(hex_colour, f):
    """Lighten (f > 0) or darken (f < 0) a #rrggbb colour."""
    h = hex_colour.lstrip("#")
    r, gg, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if f >= 0:
        r, gg, b = (int(c + (255 - c) * f) for c in (r, gg, b))
    else:
        r, gg, b = (int(c * (1 + f)) for c in (r, gg, b))
    return f"#{r:02x}{gg:02x}{b:02x}"
