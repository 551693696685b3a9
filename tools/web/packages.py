#!/usr/bin/env python3
"""The browser's data packages: which asset goes into which, per picture set.

    python3 tools/web/packages.py --assets assets --cmake OUT.cmake   # for the web build
    python3 tools/web/packages.py --assets assets --sizes             # bytes per package and set

The files each screen opened (tools/web/scene_assets.txt, recorded by
salon_tests) go where the list puts them. Every other asset follows the
recorded files of its family (the name with its numbers taken out: dress_7.png
goes with dress_2.png), the small sounds (taps, clicks) come with the title,
and the rest goes into the first activity's package (the spa's), so it is in
before any activity can open it (each waits for every earlier package). A set's package holds each picture's best copy
at or below the set, at that copy's own path, as the game looks them up.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE_ASSETS = os.path.join(HERE, "scene_assets.txt")
SET_DIRS = {1: "images", 2: "2x", 3: "3x"}
SMALL_SOUND = 20 * 1024
SOUNDS = (".mp3", ".m4a", ".ogg", ".wav")
REST = "spa"


def read_scene_assets(path=SCENE_ASSETS):
    order, placed = [], {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                order.append(line[1:-1])
            elif order:
                placed.setdefault(line, order[-1])
    return order, placed


def family(name):
    return re.sub(r"\d+", "#", name)


def plain_assets(root):
    """Bare name -> path under the root, for everything outside the set folders."""
    found = {}
    for entry in sorted(os.listdir(root)):
        full = os.path.join(root, entry)
        if re.fullmatch(r"[0-9]+x", entry):
            continue
        if os.path.isdir(full):
            for dirpath, _, names in os.walk(full):
                for n in sorted(names):
                    found.setdefault(n, os.path.relpath(os.path.join(dirpath, n), root))
        else:
            found.setdefault(entry, entry)
    return found


def assign(root, order, placed):
    """Bare name -> package, for every asset."""
    assets = plain_assets(root)
    by_family = {}
    for name, package in placed.items():
        by_family.setdefault(family(name), set()).add(order.index(package))
    result = {}
    for name, rel in assets.items():
        if name in placed:
            result[name] = placed[name]
        elif family(name) in by_family:
            result[name] = order[min(by_family[family(name)])]
        elif name.endswith(SOUNDS) and os.path.getsize(os.path.join(root, rel)) <= SMALL_SOUND:
            result[name] = order[0]
        else:
            result[name] = REST if REST in order else order[min(1, len(order) - 1)]
    missing = sorted(set(placed) - set(assets))
    return result, assets, missing


def package_files(root, assets, names, scale):
    """(src, dst) pairs of one package at picture set `scale`."""
    pairs = []
    for name in sorted(names):
        rel = assets[name]
        for s in range(scale, 1, -1):
            copy = os.path.join(SET_DIRS[s], name)
            if os.path.isfile(os.path.join(root, copy)):
                rel = copy
                break
        pairs.append((os.path.join(root, rel), "/assets/" + rel.replace(os.sep, "/")))
    return pairs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--cmake")
    ap.add_argument("--sizes", action="store_true")
    args = ap.parse_args()
    root = os.path.abspath(args.assets)
    order, placed = read_scene_assets()
    result, assets, missing = assign(root, order, placed)
    if missing:
        print("scene_assets.txt names files the assets lack: " + ", ".join(missing), file=sys.stderr)
        return 1
    by_package = {p: [n for n, q in result.items() if q == p] for p in order}
    if args.cmake:
        out = ["# Written by tools/web/packages.py: the web build's data packages.",
               "set(WEB_PACKAGE_ORDER " + " ".join(order) + ")"]
        for p in order:
            for s in SET_DIRS:
                pairs = package_files(root, assets, by_package[p], s)
                out.append(f"set(WEB_PACKAGE_{p}_{s}\n  " +
                           "\n  ".join('"' + f"{src}@{dst}" + '"' for src, dst in pairs) + ")")
        text = "\n".join(out) + "\n"
        old = open(args.cmake, encoding="utf-8").read() if os.path.exists(args.cmake) else None
        if old != text:
            with open(args.cmake, "w", encoding="utf-8") as f:
                f.write(text)
    if args.sizes:
        for s in SET_DIRS:
            sizes = [(p, sum(os.path.getsize(src) for src, _ in package_files(root, assets, by_package[p], s)))
                     for p in order]
            print(f"{s}x: " + ", ".join(f"{p} {n / 1e6:.2f} MB ({len(by_package[p])} files)" for p, n in sizes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
