#!/usr/bin/env python3
"""Composite the generated pictures the way the scenes lay them out.

    python3 tools/art/preview.py [scene ...]

Writes tools/art/out/preview_<scene>.png. Each scene is a list of layers
(picture, game position, scale, anchor) in drawing order, copied from the
scenes' build tables; the debug variants also mark the points that the
pictures must hit (eye rectangles, stray hairs, pimples, cover spots).
"""

import base64
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from layout import (SPA_EYE_RECTS, SPA_BROW_HAIRS, SPA_PIMPLES, SPA_COVER_SPOTS,  # noqa: E402
                    SPA_WATER)

IMAGES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "images"))
OUT = os.path.join(HERE, "out")
H = 1024


def png_size(path_):
    with open(path_, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Scene:
    def __init__(self):
        self.items = []
        self.group = []

    def pic(self, name, x, y, sx=1.0, sy=None, ax=0.5, ay=0.5, opacity=1.0, flip=False):
        sy = sx if sy is None else sy
        p = os.path.join(IMAGES, name)
        w, h = png_size(p)
        with open(p, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        fx = -1 if flip else 1
        t = (f"translate({x},{H - y}) scale({sx * fx},{sy}) "
             f"translate({-ax * w},{-(1 - ay) * h})")
        self.group.append(f'<image width="{w}" height="{h}" transform="{t}" opacity="{opacity}" '
                          f'href="data:image/png;base64,{data}"/>')
        return self

    def raw(self, s):
        self.group.append(s)
        return self

    def begin_group(self, transform):
        self.items.append(("".join(self.group), None))
        self.group = []
        self._gt = transform

    def end_group(self):
        self.items.append(("".join(self.group), self._gt))
        self.group = []

    def strip(self, pattern, count, step, x, y, view_w, view_h, scale=1.0):
        """A scroll strip with its container's bottom at the view's bottom."""
        for i in range(1, count + 1):
            by = step * i
            if by - 20 > view_h:
                break
            self.pic(pattern % i, x + view_w / 2 * scale, y + by * scale, scale)
        self.raw(f'<rect x="{x}" y="{H - y - view_h * scale}" width="{view_w * scale}" '
                 f'height="{view_h * scale}" fill="none" stroke="#00f" stroke-dasharray="6 4"/>')
        return self

    def svg(self):
        body = "".join(s if t is None else f'<g transform="{t}">{s}</g>' for s, t in self.items)
        body += "".join(self.group)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="768" height="1024" '
                f'viewBox="0 0 768 1024"><rect width="768" height="1024" fill="#888"/>{body}</svg>')


def marks(sc, rects=(), points=(), colour="#f00", r=4):
    for x, y, w, h in rects:
        sc.raw(f'<rect x="{x}" y="{H - y - h}" width="{w}" height="{h}" fill="none" '
               f'stroke="{colour}" stroke-width="2"/>')
    for x, y in points:
        sc.raw(f'<circle cx="{x}" cy="{H - y}" r="{r}" fill="none" stroke="{colour}" stroke-width="2"/>')


def settings_button(sc):
    sc.pic("settings.png", 384 - 315, 512 + 440)


def spa(debug=False, layers=False, page=1):
    sc = Scene()
    sc.pic("Spa_bg.png", 384, 512).pic("spa_character.png", 370, 480)
    if layers:
        sc.pic("mask1.png", 380, 610, opacity=0.9)
    sc.pic("hair_towel.png", 375, 720)
    if layers:
        sc.pic("biyan_mask.png", 380, 645)
    for i, (x, y) in enumerate(SPA_BROW_HAIRS, 1):
        sc.pic("brow1_mask.png", x, y, flip=i in (1, 2, 6))
    if not layers:
        sc.pic("spa_dust.png", 384, 640).pic("spa_dust2.png", 400, 610)
        for x, y in SPA_PIMPLES:
            sc.pic("spa_pimple.png", x, y)
    else:
        for x, y in SPA_WATER:
            sc.pic("spa_water.png", x, y)
        sc.pic("spa_use_cuke.png", 480, 630)
    sc.pic("spa_pannel.png", 384, 512)
    sc.pic("arrow_up_copy.png", 738, 240, ax=0.7).pic("arrow_up.png", 30, 240, ax=0.28, opacity=150 / 255)
    if page == 1:
        sc.pic("bottle1_mask.png", 170, 172, 0.9).pic("spone1_mask.png", 170, 230, 0.9)
        sc.pic("shower1_mask.png", 410, 150, 0.9).pic("spa_towel_panel.png", 625, 146, 0.8)
    elif page == 2:
        sc.pic("bottle2_mask.png", 170, 190).pic("Brush2_mask.png", 170, 200)
        sc.pic("shower1_mask.png", 410, 150, 0.9).pic("spa_towel_panel.png", 625, 146, 0.8)
    elif page == 4:
        sc.pic("browclipper3_thumb.png", 330, 150, ax=0.8).pic("spa_pimpletool_thumb.png", 516.87, 130)
        # tools in the hand, at a finger point, to show where they work
        sc.pic("browclipper_3_mask.png", 312 + 200, 690 - 25, ax=0.8)
        sc.pic("spa_pimpletool.png", 450 + 15, 440 - 210, ay=0.1)
    elif page == 5:
        sc.pic("spa_plate.png", 211, 180).pic("spa_panel_cuke.png", 161, 200)
        sc.pic("spa_panel_cuke.png", 261, 200).pic("spa_plate_top.png", 211, 180)
        sc.pic("stream_thumb.png", 440, 210).pic("spa_towel_panel.png", 652, 146, 0.8)
    if layers:
        sc.pic("spa_use_cuke.png", 280, 630)
    sc.pic("Setting_Next.png", 713.97, 950)
    settings_button(sc)
    if debug:
        marks(sc, rects=SPA_EYE_RECTS)
        marks(sc, points=SPA_BROW_HAIRS, colour="#00f", r=6)
        marks(sc, points=SPA_PIMPLES, colour="#0a0", r=8)
        marks(sc, points=SPA_COVER_SPOTS, colour="#f0f", r=3)
        if page == 4:
            marks(sc, points=[(312, 690), (450, 440)], colour="#000", r=15)
    return sc


LOOK = dict(eye=1, lash=2, shadow=0, blush=0, lips=11, hair=2, earring=11, necklace=11)
MADE_UP = dict(eye=3, lash=5, shadow=2, blush=1, lips=2, hair=2, earring=4, necklace=2)


def makeup(look, strip=1, page=1, hair=None):
    sc = Scene()
    sc.pic("makeup_bg.png", 384, 512)
    sc.pic("eye_whit_part1.png", 383, 633.3).pic(f"eyeball_main_{look['eye']}.png", 385, 635.3)
    sc.pic("makeup_character.png", 384, 494)
    if look["shadow"]:
        sc.pic(f"eyesadow_makeup_{look['shadow']}.png", 381, 640)
    sc.pic(f"eyelesh_makeup_{look['lash']}.png", 381, 649)
    if look["blush"]:
        sc.pic(f"blush_makeup_{look['blush']}.png", 384, 528)
    sc.pic(f"lipstic_makeup_{look['lips']}.png", 382, 475)
    sc.pic(f"nacklece_makeup_{look['necklace']}.png", 384, 230, 1.03, 1.0)
    sc.pic(f"main_hair_{hair or look['hair']}.png", 382, 432)
    sc.pic(f"makeup_earring_{look['earring']}.png", 384, 502)
    sc.pic("spa_pannel.png", 384, 512)
    ty = 40
    sc.pic("arrow_up_copy.png", 713.97, 105 + ty, 0.7).pic("arrow_up.png", 65, 105 + ty, 0.7, opacity=0.6)
    icons = {1: [("eyebox_makeup.png", 248, 127), ("hairbox_makeup.png", 536, 110)],
             2: [("eyelesh_thumb.png", 227, 167), ("mackup_eyeshdow_thumb.png", 510, 165),
                 ("eyeshadow_brush.png", 580, 120)],
             3: [("lipstic_thumb.png", 510, 180), ("M_bluser_thumb.png", 242, 162),
                 ("brush5_mask.png", 295, 150)],
             4: [("Thumb_dressup_erring.png", 249, 160), ("main_nacklece_thumb.png", 537, 150)]}
    for name, x, y in icons[page]:
        sc.pic(name, x, y + ty)
    sc.pic("side_pannel.png", 693.99, 555)
    strips = {1: ("eyeball_thumb_%d.png", 130, 645, 275, 570, 1.0),
              2: ("hair_thumb_%d.png", 180, 645, 275, 570, 1.0),
              3: ("eyelesh_thumb_%d.png", 140, 645, 265, 570, 1.0),
              4: ("eyesadow_thumb_%d.png", 140, 645, 275, 570, 1.0),
              5: ("blush_thumb_%d.png", 140, 655, 275, 570, 1.0),
              6: ("Lipstic_move_%d.png", 260, 665, 270, 700, 0.8),
              7: ("earring_thumb_%d.png", 140, 655, 265, 570, 1.0),
              8: ("nacklece_thumb_%d.png", 125, 650, 275, 570, 1.0)}
    pat, step, x, y, vh, s = strips[strip]
    sc.strip(pat, 10, step, x, y, 110, vh, s)
    sc.pic("Setting_Next.png", 713.97, 950)
    settings_button(sc)
    return sc


DRESS_LOOK = dict(eye=1, lash=2, shadow=0, blush=0, lips=11, hair=2, earring=11, necklace=11,
                  dress=1, hand=11, bindi=11, tika=11)
DRESS_MADE = dict(eye=3, lash=5, shadow=2, blush=1, lips=2, hair=2, earring=4, necklace=2,
                  dress=1, hand=3, bindi=1, tika=1)


def dressup(look, zoom=None, strip=3):
    sc = Scene()
    sc.pic("dressup_bg.png", 384, 512)
    if zoom:
        sc.begin_group(zoom)
    sc.pic("eye_whit_part.png", 399, 869).pic(f"eyeball_dressup_{look['eye']}.png", 399, 869)
    sc.pic("dressup_character.png", 384, 512)
    sc.pic(f"hand_item_{look['hand']}.png", 421, 160)
    sc.pic(f"dress_{look['dress']}.png", 423, 529)
    sc.pic(f"dressup_nacklece_{look['necklace']}.png", 400, 746)
    if look["shadow"]:
        sc.pic(f"eyesadow_dressup_{look['shadow']}.png", 400.48, 868)
    sc.pic(f"eyelesh_dressup_{look['lash']}.png", 400, 872)
    sc.pic(f"dressup_hair_{look['hair']}.png", 399, 780)
    sc.pic(f"dressup_earring_{look['earring']}.png", 399, 835, 0.95)
    sc.pic(f"bindi_{look['bindi']}.png", 396, 897.37, 0.33)
    sc.pic(f"tiko_makeup_{look['tika']}.png", 397.48, 942.79, 0.5)
    if look["blush"]:
        sc.pic(f"blush_dressup_{look['blush']}.png", 395, 840)
    sc.pic(f"lipstic_dressup_{look['lips']}.png", 399, 800)
    if zoom:
        sc.end_group()
    sc.pic("penal_tools.png", 85, 512)
    for i, name in enumerate(("hair_thumb.png", "nacklece_thumb.png", "dress_thumb.png",
                              "earring_thumb.png", "hand_item_thumb.png")):
        sc.pic(name, 68, 725 - 120 * i)
    sc.pic("side_pannel.png", 697.48, 527.97)
    strips = {1: ("hair_thumb_%d.png", 10, 170), 2: ("nacklece_thumb_%d.png", 10, 150),
              3: ("dress_thumb_%d.png", 8, 140), 4: ("earring_thumb_%d.png", 10, 150),
              5: ("hand_item_thumb_%d.png", 5, 140)}
    pat, n, step = strips[strip]
    sc.strip(pat, n, step, 655, 250, 110, 570)
    sc.pic("Setting_Next.png", 713.97, 950)
    # the settings panel unfolded: items at settings width / 2 + d from the menu centre
    for d, name in ((-255, "level.png"), (-145, "sound_on.png"), (-35, "music_off.png"), (75, "share.png")):
        sc.pic(name, 384 + 50 + d, 952)
    settings_button(sc)
    return sc


def main_screen():
    sc = Scene()
    sc.pic("main_bg.png", 384, 512).pic("title.png", 280, 835)
    sc.pic("more.png", 121.93, 193.78).pic("glenvary_girl.png", 400, -300, ay=0.1)
    sc.pic("play.png", 130, 388.96)
    return sc


def level_screen():
    sc = Scene()
    sc.pic("level_bg.png", 384, 512).pic("home.png", 60, 950)
    sc.pic("spa.png", 160, 230).pic("make_up.png", 240, 500).pic("dress_up.png", 570, 870)
    sc.pic("cloud_Big.png", 200, 749.61).pic("cloud_Big.png", 560, 600)
    return sc


FACE_ZOOM = "translate(384,672) scale(1.12) translate(-384,-512)"

SCENES = {
    "main": main_screen,
    "level": level_screen,
    "spa": lambda: spa(),
    "spa_debug": lambda: spa(debug=True),
    "spa_layers": lambda: spa(debug=True, layers=True, page=5),
    "spa_page2": lambda: spa(page=2),
    "spa_page4": lambda: spa(debug=True, page=4),
    "makeup": lambda: makeup(LOOK),
    "makeup_done": lambda: makeup(MADE_UP, strip=2, page=2),
    "makeup_strips": lambda: makeup(MADE_UP, strip=6, page=3, hair=5),
    "makeup_strips2": lambda: makeup(MADE_UP, strip=3, page=4, hair=9),
    "makeup_strips3": lambda: makeup(MADE_UP, strip=8, page=4, hair=7),
    "dressup": lambda: dressup(DRESS_LOOK),
    "dressup_done": lambda: dressup(DRESS_MADE, strip=1),
    "dressup_face": lambda: dressup(DRESS_MADE, zoom=FACE_ZOOM, strip=5),
    "dressup_braid": lambda: dressup(dict(DRESS_MADE, hair=9, earring=3, necklace=10, dress=5, hand=1), strip=4),
}


def render(name):
    sc = SCENES[name]()
    os.makedirs(OUT, exist_ok=True)
    svg_path = os.path.join(OUT, f"preview_{name}.svg")
    with open(svg_path, "w") as f:
        f.write(sc.svg())
    png = os.path.join(OUT, f"preview_{name}.png")
    subprocess.run(["rsvg-convert", "-o", png, svg_path], check=True)
    os.remove(svg_path)
    return png


if __name__ == "__main__":
    for n in sys.argv[1:] or SCENES:
        print(render(n))
