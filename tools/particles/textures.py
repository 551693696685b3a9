"""Particle textures drawn in code and written as PNG (zlib + struct only).

Every texture is white; its alpha gives the shape and the particle colours
of the effect tint it. Drawings are in -1..1 units, so a texture drawn at
n times the pixels (for the 2x and 3x sets) shows the same shape, sharper. Shapes are antialiased by supersampling or by soft
distance falloffs, so they stay smooth when a particle is drawn small.
"""

import math
import random
import struct
import zlib


def png_bytes(width, height, pixels):
    """RGBA8 PNG. pixels: rows top to bottom of (r, g, b, a) floats in 0..1."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    def byte(v):
        return max(0, min(255, int(round(v * 255.0))))

    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type 0 (none) for every row
        for r, g, b, a in row:
            raw += bytes((byte(r), byte(g), byte(b), byte(a)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def render(size, alpha_at, shade_at=None):
    """Samples alpha_at(x, y) over a size x size image, coordinates -1..1, y up."""
    rows = []
    for j in range(size):
        row = []
        y = 1.0 - 2.0 * (j + 0.5) / size
        for i in range(size):
            x = 2.0 * (i + 0.5) / size - 1.0
            a = max(0.0, min(1.0, alpha_at(x, y)))
            v = 1.0 if shade_at is None else max(0.0, min(1.0, shade_at(x, y)))
            row.append((v, v, v, a))
        rows.append(row)
    return rows


def supersample(fn, size, n=4):
    """Averages an inside/outside test over n x n points of each pixel."""
    step = 2.0 / size / n

    def alpha(x, y):
        total = 0.0
        for a in range(n):
            for b in range(n):
                total += fn(x + (a - (n - 1) / 2.0) * step, y + (b - (n - 1) / 2.0) * step)
        return total / (n * n)
    return alpha


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


# --- shapes --------------------------------------------------------------------

def snowflake(size=32):
    """Six arms with two small branches each, over a faint glow."""
    segs = []
    for k in range(6):
        a = math.pi / 2 + k * math.pi / 3
        ca, sa = math.cos(a), math.sin(a)
        segs.append((0.0, 0.0, 0.86 * ca, 0.86 * sa))
        for side in (-1, 1):
            bx, by = 0.5 * ca, 0.5 * sa
            b = a + side * math.pi / 4
            segs.append((bx, by, bx + 0.28 * math.cos(b), by + 0.28 * math.sin(b)))
    width = 2.2 / 32  # line half-width: a little over one pixel of the 1x flake

    def alpha(x, y):
        d = min(seg_dist(x, y, *s) for s in segs)
        line = max(0.0, min(1.0, (width * 1.6 - d) / width))
        glow = 0.35 * math.exp(-(x * x + y * y) / 0.12)
        return max(line, glow)
    return size, render(size, alpha)


def water_drop(size=32):
    """A drop with its point up (as it falls), a bright rim and a highlight."""
    cy, r, tip = -0.3, 0.5, 0.85

    def half_width(y):
        if y <= cy:
            return math.sqrt(max(0.0, r * r - (y - cy) ** 2))
        if y >= tip:
            return 0.0
        t = (tip - y) / (tip - cy)
        return r * t ** 1.3

    inside = supersample(lambda x, y: 1.0 if abs(x) <= half_width(y) else 0.0, size)

    def shade(x, y):
        hx, hy = x + 0.18, y + 0.12
        return 0.86 + 0.14 * math.exp(-(hx * hx + hy * hy) / 0.03)

    def alpha(x, y):
        w = half_width(y)
        rim = 0.0 if w <= 0 else (abs(x) / w) ** 4
        hx, hy = x + 0.18, y + 0.12
        spot = math.exp(-(hx * hx + hy * hy) / 0.03)
        return inside(x, y) * min(1.0, 0.62 + 0.38 * rim + 0.4 * spot)
    return size, render(size, alpha, shade)


def star(size=64):
    """A plump five-pointed star with a soft halo."""
    outer, inner = 0.78, 0.36
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        rad = outer if k % 2 == 0 else inner
        pts.append((rad * math.cos(a), rad * math.sin(a)))

    def inside_star(x, y):
        # Even-odd rule over the ten edges.
        hit = False
        for k in range(10):
            (x1, y1), (x2, y2) = pts[k], pts[(k + 1) % 10]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return 1.0 if hit else 0.0

    body = supersample(inside_star, size)

    def alpha(x, y):
        halo = 0.3 * math.exp(-(x * x + y * y) / 0.25)
        return max(body(x, y), halo)

    def shade(x, y):
        return 1.0 - 0.12 * math.hypot(x, y)
    return size, render(size, alpha, shade)


def steam_puff(size=64, seed=7):
    """A soft lumpy cloud: overlapping blobs under a round window."""
    r = random.Random(seed)
    blobs = [(0.0, 0.0, 0.35)]
    for _ in range(7):
        a = r.uniform(0, 2 * math.pi)
        d = r.uniform(0.15, 0.4)
        blobs.append((d * math.cos(a), d * math.sin(a), r.uniform(0.12, 0.22)))

    def alpha(x, y):
        dens = sum(math.exp(-((x - bx) ** 2 + (y - by) ** 2) / (2 * s * s)) for bx, by, s in blobs)
        rr = math.hypot(x, y)
        window = max(0.0, 1.0 - rr) ** 1.5
        return 0.85 * (1.0 - math.exp(-1.4 * dens)) * window
    return size, render(size, alpha)


def sparkle(size=64):
    """A four-pointed twinkle: two thin crossed rays and a round core."""
    def alpha(x, y):
        ray_h = math.exp(-abs(y) / 0.035) * max(0.0, 1.0 - abs(x)) ** 2
        ray_v = math.exp(-abs(x) / 0.035) * max(0.0, 1.0 - abs(y)) ** 2
        core = math.exp(-(x * x + y * y) / 0.02)
        glow = 0.35 * math.exp(-(x * x + y * y) / 0.12)
        return ray_h + ray_v + core + glow
    return size, render(size, alpha)


def confetti(size=32):
    """A paper strip twice as tall as wide, with rounded corners, lit from the
    left: a bright edge, a soft fold down the middle and a darker rim, so a
    pale piece still shows its shape over a pale room."""
    half_w, half_h, corner = 0.42, 0.84, 0.14

    def edge_dist(x, y):
        # Signed distance to the rounded rectangle, negative inside.
        qx, qy = abs(x) - (half_w - corner), abs(y) - (half_h - corner)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - corner

    px = 2.0 / size  # one pixel in drawing units

    def alpha(x, y):
        return max(0.0, min(1.0, 0.5 - edge_dist(x, y) / px))

    def shade(x, y):
        d = -edge_dist(x, y)
        light = 1.0 - 0.16 * (x + half_w) / (2 * half_w)  # light from the left
        fold = 0.06 * math.exp(-((x - 0.05) / 0.09) ** 2)
        rim = 0.72 if d < max(0.07, 1.2 * px) else 1.0
        shine = 0.08 * math.exp(-((x + 0.26) / 0.07) ** 2)
        return (light - fold + shine) * rim
    return size, render(size, alpha, shade)


def encode(shape):
    size, rows = shape
    return png_bytes(size, size, rows)
