#!/usr/bin/env python3
"""How each screen sits on frames of every shape: visits every scene at rest
through the driver and prints, per frame, the largest stretch of a round
button (on-screen width over height against its picture's), the tallest band
of one flat colour in the screenshot, and the buttons and tools that the frame
cuts.

    python3 tools/monkey/screen_check.py build/salon [--out DIR] [--frames 768x1024,...]
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from salon_driver import Runner, walk  # noqa: E402

FRAMES = ["720x1280", "768x1024", "1080x1920", "1080x2340", "1440x3200", "1536x2048", "2048x2732"]

# Each stop: the commands that lead there from the previous one, and its name.
TOUR = [
    ("title", ["wait 3"]),
    ("selection", ["tap playButton", "wait 3.3"]),
    ("spa", ["tap spaButton", "wait 1.5"]),
    ("makeup", ["key back", "wait 1.5", "tap makeUpButton", "wait 1.5"]),
    ("dressup", ["key back", "wait 1.5", "tap dressUpButton", "wait 1.5"]),
    ("settings", ["tap settingsItem", "wait 1"]),
]

# Nodes that may reach past the frame by design: what lies behind everything.
BACKDROP_WORDS = ("background", "bg", "cloud", "snow", "canvas", "photo")
FLAT_ROW_SPREAD = 4  # grey levels between a row's darkest and lightest pixel


def is_button(node):
    name = node.get("name", "")
    return name.endswith(("Button", "Item")) or "arrow" in name.lower()


def stretch(node):
    """On-screen width over height, divided by the picture's own."""
    w, h = node["size"]
    sw, sh = node["screen"][2], node["screen"][3]
    if w <= 0 or h <= 0 or sw <= 0 or sh <= 0 or node.get("rotation", 0) != 0:
        return None
    return (sw / sh) / (w / h)


def unclipped(node, visible=True, clipped=False):
    """The nodes of a dump tree with their visibility, leaving out what a
    scroll view clips to its window."""
    visible = visible and node.get("visible", True) and node.get("opacity", 255) > 0
    if not clipped:
        yield node, visible
    for child in node.get("children", []):
        yield from unclipped(child, visible, clipped or node["type"] == "ScrollView")


def cut_nodes(dump, width, height):
    """Visible named pictures that the frame cuts (partly on, partly off);
    the empty pictures of "nothing chosen" (number 11) do not count."""
    out = []
    for node, visible in unclipped(dump["tree"]):
        name = node.get("name", "")
        if not visible or not name or node["type"] not in ("Sprite", "MenuItemImage", "Button"):
            continue
        if node.get("file", "").endswith("_11.png"):
            continue
        if any(word in name.lower() for word in BACKDROP_WORDS):
            continue
        x, y, w, h = node["screen"]
        if w <= 0 or h <= 0 or x >= width or y >= height or x + w <= 0 or y + h <= 0:
            continue  # wholly off the frame: waiting to slide in
        if x < -1 or y < -1 or x + w > width + 1 or y + h > height + 1:
            out.append(name)
    return out


def tallest_flat_band(png, height):
    """Rows of the tallest run of flat rows of about one colour, and where it starts."""
    grey = subprocess.run(["convert", png, "-colorspace", "gray", "-depth", "8", "gray:-"],
                          capture_output=True, check=True).stdout
    width = len(grey) // height
    best, best_at, run, start, level = 0, 0, 0, 0, None
    for row in range(height):
        line = grey[row * width:(row + 1) * width]
        lo, hi = min(line), max(line)
        flat = hi - lo <= FLAT_ROW_SPREAD
        mean = (lo + hi) / 2
        if flat and run and abs(mean - level) <= FLAT_ROW_SPREAD:
            run += 1
        elif flat:
            run, start, level = 1, row, mean
        else:
            run = 0
        if run > best:
            best, best_at = run, start
    return best, best_at


def check_frame(runner_path, frame, out_dir):
    width, height = (int(v) for v in frame.split("x"))
    game = Runner(runner_path, frame)
    rows = []
    try:
        for stop, commands in TOUR:
            for c in commands:
                answer = game.send(c)
                if not answer.get("ok"):
                    raise RuntimeError(f"{frame} {stop}: {c}: {answer}")
            dump = game.send("dump")
            png = os.path.join(out_dir, f"{stop}-{frame}.png")
            game.send("shot " + png)
            ratios = [stretch(n) for n, v in walk(dump["tree"]) if v and is_button(n)]
            ratios = [r for r in ratios if r]
            worst = max(ratios, key=lambda r: abs(r - 1)) if ratios else 1
            band, band_at = tallest_flat_band(png, height)
            rows.append((stop, worst, band / height, band_at, cut_nodes(dump, width, height)))
    finally:
        game.finish()
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("runner")
    ap.add_argument("--out", help="folder for the screenshots (default: a temporary one)")
    ap.add_argument("--frames", default=",".join(FRAMES))
    args = ap.parse_args()
    out_dir = args.out or tempfile.mkdtemp(prefix="screen-check-")
    os.makedirs(out_dir, exist_ok=True)
    print("| frame | screen | round button w/h | tallest flat band | cut by the frame |")
    print("|---|---|---|---|---|")
    for frame in args.frames.split(","):
        for stop, worst, band, band_at, cut in check_frame(args.runner, frame, out_dir):
            print(f"| {frame} | {stop} | {worst:.3f} | {band * 100:.1f} % (from y {band_at}) | "
                  f"{', '.join(cut) or 'none'} |")
    print(f"screenshots in {out_dir}", file=sys.stderr)


if __name__ == "__main__":
    main()
