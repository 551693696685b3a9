#!/usr/bin/env python3
"""Regenerate every game picture: SVG from parameters, PNG via rsvg-convert.

    python3 tools/art/generate.py              # all pictures
    python3 tools/art/generate.py --only 'dress*'
    python3 tools/art/generate.py --check      # only verify the asset list
    python3 tools/art/generate.py --scale 2    # the 2x set, into assets/2x/

SVG sources go to tools/art/out/svg/ (git-ignored); PNGs to assets/images/,
or for the sharper sets (the same drawings at n times the pixels) to
assets/2x/ and assets/3x/.

Art direction (light from the upper left, three tones per fill, hair in
locks with a shine, line weights, proportions, palette): see look.py, and
follow it in every new picture.
"""

import argparse
import fnmatch
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svgkit import Doc, g, path, circle, ellipse, rect, text, heart, shade  # noqa: E402
import girl  # noqa: E402
import faces  # noqa: E402
import dress as dresskit  # noqa: E402
import jewellery as jw  # noqa: E402
import thumbs  # noqa: E402
import tool_pictures  # noqa: E402
import tall  # noqa: E402
import tones  # noqa: E402
import ui  # noqa: E402
import gallery_art  # noqa: E402
import save_art  # noqa: E402
import strips_art  # noqa: E402
import finale  # noqa: E402
import web_art  # noqa: E402
from recompress import recompress  # noqa: E402
from layout import MAKEUP, DRESSUP, FACE_MAKEUP, FACE_DRESSUP, BODY_DRESSUP  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_PNG = os.path.join(ROOT, "assets", "images")
OUT_SVG = os.path.join(HERE, "out", "svg")
ASSET_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "manifest.txt")
# Sides past the smallest GL texture limit we target are left out of a set; the
# game falls back to the lower set (only the tall-frame pictures at 3x, and
# tall frames never pick 3x).
MAX_TEXTURE_SIDE = 4096


def set_folder(scale):
    return OUT_PNG if scale == 1 else os.path.join(ROOT, "assets", f"{scale}x")


def fits_set(size, scale):
    return max(size) * scale <= MAX_TEXTURE_SIDE


def _transparent(w, h):
    return lambda: Doc(w, h)


def _wrap(doc, content, w, h):
    d = Doc(w, h)
    d.defs = doc.defs
    d.add(content)
    return d


def _activity(kind):
    labels = {"spa": "SPA", "makeup": "MAKE UP", "dressup": "DRESS UP"}

    def build():
        doc = ui.activity_card(labels[kind], kind)
        if kind == "spa":
            head = (girl.ears(doc) + girl.head(doc) + girl.face_features(doc, open_eyes=False)
                    + girl.both_eyes(girl.closed_eye))
            towel = path("M -176,-40 C -196,-220 -80,-282 10,-282 C 110,-282 200,-220 178,-40 "
                         "C 150,-70 150,-120 0,-128 C -150,-120 -150,-70 -176,-40 Z",
                         fill="#fff3f8", stroke="#eab5cb", stroke_width=6)
            doc.add(g(head + towel, "translate(150,104) scale(0.3)"))
            for x in (88, 175):
                cuke = tool_pictures.cucumber(90)
                doc.defs += cuke.defs
                doc.add(g(cuke.body, f"translate({x},74) scale(0.42)"))
        elif kind == "makeup":
            for i, n in enumerate((1, 2, 8)):
                lip = tool_pictures.lipstick(faces.LIPS[n])
                doc.defs += lip.defs
                doc.add(g(lip.body, f"translate({60 + i * 64},20) scale(0.62)"))
        else:
            doc.add(g(dresskit.dress(doc, 1), "translate(150,10) scale(0.062)"))
            doc.add(g(dresskit.dress(doc, 2), "translate(236,16) scale(0.045)"))
            doc.add(g(dresskit.dress(doc, 4), "translate(64,18) scale(0.055)"))
        return doc
    return build


def registry():
    R = {}
    # ---- menus
    R["main_bg.png"] = lambda: ui.menu_background("main")
    R["level_bg.png"] = lambda: ui.menu_background("level")
    R["main_bg_tall.png"] = lambda: tall.tall_backdrop(ui.menu_background("main"), tall.menu_extension("main"))
    R["level_bg_tall.png"] = lambda: tall.tall_backdrop(ui.menu_background("level"), tall.menu_extension("level"))
    R["title.png"] = ui.title
    R["glenvary_girl.png"] = faces.title_girl
    R["play.png"] = lambda: ui.pill_button("PLAY", 220, 110, "#f06292")
    R["more.png"] = lambda: ui.pill_button("MORE", 180, 96, "#9575cd")
    R["home.png"] = lambda: ui.round_button(ui.icon("home"), ui.MINT_D)
    R["cloud_Big.png"] = ui.cloud
    R["spa.png"] = _activity("spa")
    R["make_up.png"] = _activity("makeup")
    R["dress_up.png"] = _activity("dressup")
    for name, ic in (("settings.png", "gear"), ("level.png", "level"), ("sound_on.png", "sound_on"),
                     ("sound_off.png", "sound_off"), ("music_on.png", "music_on"),
                     ("music_off.png", "music_off"), ("share.png", "share")):
        R[name] = (lambda ic=ic: ui.round_button(ui.icon(ic), "#f06292" if "off" not in ic else "#b0a4c0"))
    R["Setting_Next.png"] = lambda: ui.round_button(ui.icon("next"), "#66bb6a")
    R["next.png"] = lambda: ui.round_button(ui.icon("up"), ui.LILAC_D, 90)
    R["prev.png"] = lambda: ui.round_button(ui.icon("down"), ui.LILAC_D, 90)
    R["arrow_up.png"] = lambda: ui.page_arrow("left")
    R["arrow_up_copy.png"] = lambda: ui.page_arrow("right")
    R["Brush_100.png"] = ui.brush_stamp

    # ---- spa
    R["Spa_bg.png"] = ui.spa_background
    R["Spa_bg_tall.png"] = lambda: tall.tall_backdrop(ui.spa_background(), tall.spa_extension)
    R["spa_pannel.png"] = lambda: ui.tool_panel(False)
    R["spa_pannel1.png"] = lambda: ui.tool_panel(True)
    R["spa_character.png"] = faces.spa_character
    R["biyan_mask.png"] = faces.spa_closed_eyes
    R["spa_smile.png"] = faces.spa_smile
    R["hair_towel.png"] = faces.spa_hair_towel
    R["spa_dust.png"] = lambda: faces.spa_dust(1)
    R["spa_dust2.png"] = lambda: faces.spa_dust(2)
    R["sop_mask.png"] = lambda: faces.spa_layer("foam")
    R["mask1.png"] = lambda: faces.spa_layer("green")
    R["mask2.png"] = lambda: faces.spa_layer("pink")
    R["brow1_mask.png"] = tool_pictures.brow_hair
    R["spa_pimple.png"] = tool_pictures.pimple
    R["spa_water.png"] = tool_pictures.water_drop
    R["bottle1_mask.png"] = lambda: tool_pictures.bottle("#f8bbd0", "#ffffff")
    R["bottle2_mask.png"] = lambda: tool_pictures.bottle("#a5d6a7", "#e8f5e9")
    R["bottle10_mask.png"] = lambda: tool_pictures.bottle("#f48fb1", "#fce4ec")
    R["spone1_mask.png"] = tool_pictures.sponge
    R["shower1_mask.png"] = lambda: tool_pictures.shower(False)
    R["shower2_mask.png"] = lambda: tool_pictures.shower(True)
    R["spa_towel_panel.png"] = lambda: tool_pictures.towel(True)
    R["spa_toweluse.png"] = lambda: tool_pictures.towel(False)
    R["Brush2_mask.png"] = lambda: tool_pictures.mask_brush("#9fdcb8")
    R["Brush1_mask.png"] = lambda: tool_pictures.mask_brush("#f7b6cf")
    R["browclipper_3_mask.png"] = lambda: tool_pictures.tweezers(False)
    R["browclipper3_mask.png"] = lambda: tool_pictures.tweezers(True)
    R["browclipper3_thumb.png"] = lambda: _wrap(Doc(0, 0), g("".join(tool_pictures.tweezers(False).body),
                                                              "scale(0.8,0.875)"), 200, 70)
    R["spa_pimpletool.png"] = tool_pictures.pimple_tool
    R["spa_pimpletool_thumb.png"] = lambda: _wrap(Doc(0, 0), g("".join(tool_pictures.pimple_tool().body),
                                                                "translate(8,0) scale(0.77)"), 70, 200)
    R["spa_plate.png"] = lambda: tool_pictures.plate(False)
    R["spa_plate_top.png"] = lambda: tool_pictures.plate(True)
    R["spa_panel_cuke.png"] = lambda: tool_pictures.cucumber(90)
    R["spa_use_cuke.png"] = lambda: tool_pictures.cucumber(150)
    R["spa_steam.png"] = tool_pictures.steamer
    R["stream_thumb.png"] = lambda: tool_pictures.steamer(120, 140, True)

    # ---- make-up scene
    R["makeup_bg.png"] = ui.makeup_background
    R["makeup_bg_tall.png"] = lambda: tall.tall_backdrop(ui.makeup_background(), tall.makeup_extension)
    R["makeup_character.png"] = faces.makeup_character
    R["eye_whit_part1.png"] = lambda: faces.eye_white(MAKEUP["eye_whit_part1.png"], FACE_MAKEUP)
    R["side_pannel.png"] = lambda: ui.vertical_panel(136, 616)
    R["eyeshadow_brush.png"] = tool_pictures.eyeshadow_brush
    R["eyeshadow_brush_move.png"] = tool_pictures.eyeshadow_brush
    R["brush5_mask.png"] = tool_pictures.blush_brush
    R["lipstic_thumb.png"] = lambda: tool_pictures.lipstick("#f48fb1")
    R["eyebox_makeup.png"] = thumbs.eye_icon
    R["hairbox_makeup.png"] = thumbs.hair_icon
    R["eyelesh_thumb.png"] = lambda: thumbs.lash_thumb(5, 140, 110)
    R["mackup_eyeshdow_thumb.png"] = thumbs.palette_icon
    R["M_bluser_thumb.png"] = thumbs.blush_icon
    R["Thumb_dressup_erring.png"] = thumbs.earring_icon
    R["main_nacklece_thumb.png"] = thumbs.necklace_icon
    for n in range(1, 12):
        if n <= 10:
            R[f"eyeball_main_{n}.png"] = (lambda n=n: faces.eyeballs(MAKEUP["eyeball_main"], FACE_MAKEUP, n))
            R[f"eyesadow_makeup_{n}.png"] = (lambda n=n: faces.eye_shadow(MAKEUP["eyesadow_makeup"], FACE_MAKEUP, n))
            R[f"eyelesh_makeup_{n}.png"] = (lambda n=n: faces.eyelashes(MAKEUP["eyelesh_makeup"], FACE_MAKEUP, n))
            R[f"blush_makeup_{n}.png"] = (lambda n=n: faces.blush(MAKEUP["blush_makeup"], FACE_MAKEUP, n))
            R[f"main_hair_{n}.png"] = (lambda n=n: faces.hair_layer(MAKEUP["main_hair"], FACE_MAKEUP, n, girl.BUST_D))
            R[f"Lipstic_move_{n}.png"] = (lambda n=n: tool_pictures.lipstick(faces.LIPS[n]))
            R[f"eyeball_thumb_{n}.png"] = (lambda n=n: thumbs.eye_thumb(n))
            R[f"hair_thumb_{n}.png"] = (lambda n=n: thumbs.hair_thumb(n))
            R[f"eyelesh_thumb_{n}.png"] = (lambda n=n: thumbs.lash_thumb(n))
            R[f"eyesadow_thumb_{n}.png"] = (lambda n=n: thumbs.pan_thumb(*faces.SHADOW[n]))
            R[f"blush_thumb_{n}.png"] = (lambda n=n: thumbs.pan_thumb(faces.BLUSH[n], False, kind="blush"))
            R[f"earring_thumb_{n}.png"] = (lambda n=n: thumbs.earring_thumb(n))
            R[f"nacklece_thumb_{n}.png"] = (lambda n=n: thumbs.necklace_thumb(n))
        R[f"lipstic_makeup_{n}.png"] = (lambda n=n: faces.lipstick(MAKEUP["lipstic_makeup"], FACE_MAKEUP, n))
        R[f"makeup_earring_{n}.png"] = (lambda n=n: faces.earrings(MAKEUP["makeup_earring"], FACE_MAKEUP, n))
        R[f"nacklece_makeup_{n}.png"] = (lambda n=n: faces.necklace(MAKEUP["nacklece_makeup"], FACE_MAKEUP, n))

    # ---- dress-up scene
    R["dressup_bg.png"] = ui.dressup_background
    R["dressup_bg_tall.png"] = lambda: tall.tall_backdrop(ui.dressup_background(), tall.dressup_extension)
    R["penal_tools.png"] = lambda: ui.vertical_panel(150, 660)
    R["dressup_character.png"] = faces.dressup_character
    R["eye_whit_part.png"] = lambda: faces.eye_white(DRESSUP["eye_whit_part.png"], FACE_DRESSUP)
    R["hair_thumb.png"] = thumbs.hair_cat_icon
    R["nacklece_thumb.png"] = lambda: thumbs.necklace_icon(110, 110)
    R["dress_thumb.png"] = lambda: thumbs.dress_thumb(1, 110, 110, strip=False)
    R["earring_thumb.png"] = lambda: thumbs.earring_icon(110, 110)
    R["hand_item_thumb.png"] = lambda: thumbs.hand_item_thumb(1, 110, 110, strip=False)
    R["bindi_thumb_dressup.png"] = lambda: thumbs.bindi_thumb(1, 110, 110)
    R["tiko_thumb_dressup.png"] = lambda: thumbs.tika_thumb(1, 110, 110)
    R["eyelesh_thumb.png"] = R["eyelesh_thumb.png"]
    for n in range(1, 12):
        if n <= 10:
            R[f"eyeball_dressup_{n}.png"] = (lambda n=n: faces.eyeballs(DRESSUP["eyeball_dressup"], FACE_DRESSUP, n))
            R[f"eyesadow_dressup_{n}.png"] = (lambda n=n: faces.eye_shadow(DRESSUP["eyesadow_dressup"], FACE_DRESSUP, n))
            R[f"eyelesh_dressup_{n}.png"] = (lambda n=n: faces.eyelashes(DRESSUP["eyelesh_dressup"], FACE_DRESSUP, n))
            R[f"blush_dressup_{n}.png"] = (lambda n=n: faces.blush(DRESSUP["blush_dressup"], FACE_DRESSUP, n))
            R[f"dressup_hair_{n}.png"] = (lambda n=n: faces.hair_layer(DRESSUP["dressup_hair"], FACE_DRESSUP, n,
                                                                              faces.DRESSUP_SILHOUETTE))
            R[f"bindi_thumb_{n}.png"] = (lambda n=n: thumbs.bindi_thumb(n))
            R[f"tiko_thumb_{n}.png"] = (lambda n=n: thumbs.tika_thumb(n))
        if n <= 8:
            R[f"dress_{n}.png"] = (lambda n=n: faces.placed(DRESSUP["dress"], lambda doc: faces.on_face(
                BODY_DRESSUP, dresskit.dress(doc, n))))
            R[f"dress_thumb_{n}.png"] = (lambda n=n: thumbs.dress_thumb(n))
        if n <= 5 or n == 11:
            R[f"hand_item_{n}.png"] = (lambda n=n: faces.placed(DRESSUP["hand_item"], lambda doc: faces.on_face(
                BODY_DRESSUP, dresskit.hand_item(n))))
        if n <= 5:
            R[f"hand_item_thumb_{n}.png"] = (lambda n=n: thumbs.hand_item_thumb(n))
        R[f"lipstic_dressup_{n}.png"] = (lambda n=n: faces.lipstick(DRESSUP["lipstic_dressup"], FACE_DRESSUP, n))
        R[f"dressup_earring_{n}.png"] = (lambda n=n: faces.earrings(DRESSUP["dressup_earring"], FACE_DRESSUP, n))
        R[f"dressup_nacklece_{n}.png"] = (lambda n=n: faces.necklace(DRESSUP["dressup_nacklece"], FACE_DRESSUP, n))
        R[f"bindi_{n}.png"] = (lambda n=n: faces.bindi_layer(n))
        R[f"tiko_makeup_{n}.png"] = (lambda n=n: faces.tika_layer(n))
    gallery_art.register(R)
    save_art.register(R)
    strips_art.register(R)
    finale.register(R)
    tones.register(R)
    return R


def wanted_pngs(path_=ASSET_LIST):
    with open(path_) as f:
        listed = [ln.strip() for ln in f if ln.strip().endswith(".png") and not ln.startswith("#")]
    return listed


LEFT_OUT = "left out"


def render(name, build, scale=1):
    """Draws one picture at `scale` times its design size; returns "left out"
    for a picture too large for the set, an error line, or None when drawn."""
    doc = build()
    if not fits_set((doc.w, doc.h), scale):
        return LEFT_OUT
    svg_path = os.path.join(OUT_SVG, name[:-4] + (f"@{scale}x" if scale > 1 else "") + ".svg")
    with open(svg_path, "w") as f:
        f.write(doc.svg())
    png_path = os.path.join(set_folder(scale), name)
    r = subprocess.run(["rsvg-convert", "-f", "png", "-z", str(scale), "-o", png_path, svg_path],
                       capture_output=True, text=True)
    if r.returncode != 0:
        return f"{name}: rsvg-convert failed: {r.stderr.strip()}"
    recompress(png_path)  # the same pixels in fewer bytes
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", help="glob pattern of picture names to build")
    ap.add_argument("--check", action="store_true", help="only compare with the asset list")
    ap.add_argument("--scale", type=int, choices=(1, 2, 3), default=1,
                    help="picture set: 1 (assets/images), 2 or 3 (assets/2x, assets/3x)")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    R = registry()
    wanted = wanted_pngs()
    missing = [n for n in wanted if n not in R]
    extra = [n for n in R if n not in wanted]
    if missing or extra:
        print("not generated:", missing, file=sys.stderr)
        print("not in the asset list:", extra, file=sys.stderr)
        return 1
    if args.check:
        print(f"{len(wanted)} pictures, all generated by the registry")
        return 0
    names = [n for n in wanted if not args.only or fnmatch.fnmatch(n, args.only)]
    os.makedirs(OUT_SVG, exist_ok=True)
    out = set_folder(args.scale)
    os.makedirs(out, exist_ok=True)
    with ThreadPoolExecutor(max_workers=args.j) as ex:
        results = list(ex.map(lambda n: render(n, R[n], args.scale), names))
    errors = [e for e in results if e and e != LEFT_OUT]
    left_out = [n for n, e in zip(names, results) if e == LEFT_OUT]
    if args.scale == 1 and not args.only:
        errors += web_art.write_all()  # the page's icons and pictures, beside the game's
    for e in errors:
        print(e, file=sys.stderr)
    print(f"built {len(names) - len(errors) - len(left_out)} of {len(names)} pictures into {out}"
          + (f" (too large for this set: {', '.join(left_out)})" if left_out else ""))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
