#!/usr/bin/env python3
"""Checks on the generated pictures: run after generate.py.

    python3 tools/art/test_art.py

They read the PNGs back and test what the scenes rely on: every listed
picture exists, the girl's eye openings are see-through exactly where the
eye pictures under her are opaque, spa overlays hit the spa's points,
"not chosen" pictures (number 11) are empty, thumbnails fit their strips,
no picture is cut at its edge, the tall backdrops hold the 3:4 pictures, and
the 2x and 3x sets are the same drawings at n times the pixels.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pngread  # noqa: E402
from generate import OUT_PNG, fits_set, set_folder, wanted_pngs  # noqa: E402
from layout import (MAKEUP, DRESSUP, SPA, FACE_SPA, FACE_MAKEUP, FACE_DRESSUP, EYE_X, LIPS_Y,  # noqa: E402
                    SPA_PIMPLES, SPA_EYE_RECTS)
import girl  # noqa: E402
import tones  # noqa: E402

_cache = {}


def png_size(path_):
    with open(path_, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def image(name):
    if name not in _cache:
        _cache[name] = pngread.read(os.path.join(OUT_PNG, name))
    return _cache[name]


def alpha_at(name, place, x, y):
    """Alpha of picture `name` at game point (x, y) when placed by `place`."""
    w, h, rows = image(name)
    (px, py), (sx, sy), (ax, ay) = place.pos, place.scale, place.anchor
    cx = ax * w + (x - px) / sx
    cy = (1 - ay) * h - (y - py) / sy
    ix, iy = int(cx), int(cy)
    if not (0 <= ix < w and 0 <= iy < h):
        return 0
    return rows[iy][ix][3]


class AssetSet(unittest.TestCase):
    def test_every_listed_picture_exists_with_its_layout_size(self):
        sizes = {}
        for table in (SPA, MAKEUP, DRESSUP):
            for key, place in table.items():
                sizes[key] = place.size
        for name in wanted_pngs():
            path_ = os.path.join(OUT_PNG, name)
            self.assertTrue(os.path.isfile(path_), name)
            family = name[:-4].rstrip("0123456789").rstrip("_")
            expect = sizes.get(name) or sizes.get(family)
            if expect:
                w, h = png_size(path_)
                self.assertEqual((w, h), expect, name)

    def test_not_chosen_pictures_are_empty(self):
        for name in ("lipstic_makeup_11.png", "lipstic_dressup_11.png", "makeup_earring_11.png",
                     "dressup_earring_11.png", "nacklece_makeup_11.png", "dressup_nacklece_11.png",
                     "bindi_11.png", "tiko_makeup_11.png", "hand_item_11.png"):
            _, _, rows = image(name)
            self.assertEqual(max(p[3] for row in rows for p in row), 0, name)


# Pictures whose drawing is meant to run off their edge: full-screen backdrops
# and shelves, the bust pictures cut at the chest, and the face masks.
BACKDROPS = ("main_bg.png", "level_bg.png", "Spa_bg.png", "makeup_bg.png", "dressup_bg.png")
TALL = {name: name[:-4] + "_tall.png" for name in BACKDROPS}
EDGE_TO_EDGE = {*BACKDROPS, *TALL.values(),
                "spa_pannel.png", "spa_pannel1.png", "spa_character.png", "makeup_character.png",
                "glenvary_girl.png", "sop_mask.png", "mask1.png", "mask2.png"}
EDGE_TO_EDGE |= {tones.variant_name(n, t, h) for n, t, h in tones.variants() if n in EDGE_TO_EDGE}


def opaque_edges(rows):
    """The sides ('top', 'bottom', 'left', 'right') with any non-transparent pixel."""
    h, w = len(rows), len(rows[0])
    sides = {"top": rows[0], "bottom": rows[h - 1], "left": [r[0] for r in rows],
             "right": [r[w - 1] for r in rows]}
    return [side for side, px in sides.items() if any(p[3] for p in px)]


class Edges(unittest.TestCase):
    def test_the_check_sees_a_cut_drawing(self):
        clear, cut = (0, 0, 0, 0), (9, 9, 9, 255)
        rows = [[clear] * 4 for _ in range(4)]
        self.assertEqual(opaque_edges(rows), [])
        rows[1][3] = cut
        self.assertEqual(opaque_edges(rows), ["right"])

    def test_every_picture_has_a_transparent_outer_border(self):
        # otherwise part of the drawing, its outline or its shadow is cut off
        for name in wanted_pngs():
            if name in EDGE_TO_EDGE:
                continue
            with self.subTest(name=name):
                self.assertEqual(opaque_edges(image(name)[2]), [])


def largest_difference(a, b):
    return max(abs(p - q) for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) for p, q in zip(pa, pb))


class TallBackdrops(unittest.TestCase):
    EXTRA = 384  # rows of more room above and below the 3:4 picture

    def test_the_middle_rows_are_the_3_4_picture(self):
        # rsvg may round a gradient step differently on the taller canvas
        for name, tall in TALL.items():
            with self.subTest(name=tall):
                w, h, rows = image(name)
                tw, th, tall_rows = image(tall)
                self.assertEqual((tw, th), (w, h + 2 * self.EXTRA))
                self.assertLessEqual(largest_difference(tall_rows[self.EXTRA:self.EXTRA + h], rows), 1)

    def test_the_check_sees_a_shifted_middle(self):
        rows = [[(10 * y, 0, 0, 255)] * 3 for y in range(4)]
        self.assertEqual(largest_difference(rows[1:3], rows[1:3]), 0)
        self.assertEqual(largest_difference(rows[0:2], rows[1:3]), 10)

    def test_the_extensions_carry_on_the_edge_rows(self):
        # no seam: the first rows outside the 3:4 picture are close to its edge rows
        for name, tall in TALL.items():
            with self.subTest(name=tall):
                _, h, rows = image(tall)
                for inside, outside in ((self.EXTRA, self.EXTRA - 1), (h - self.EXTRA - 1, h - self.EXTRA)):
                    near = sum(1 for p, q in zip(rows[inside], rows[outside])
                               if max(abs(a - b) for a, b in zip(p, q)) <= 8)
                    self.assertGreater(near, 0.9 * len(rows[inside]), (inside, outside))


def block_alpha_difference(small, large, n):
    """Mean difference between each alpha of `small` and the mean alpha of
    the n x n block of `large` over it: near 0 for the same drawing."""
    total = 0
    for y, row in enumerate(small):
        for x, p in enumerate(row):
            block = [large[y * n + j][x * n + i][3] for j in range(n) for i in range(n)]
            total += abs(sum(block) / len(block) - p[3])
    return total / (len(small) * len(small[0]))


class PictureSets(unittest.TestCase):
    SCALES = (2, 3)

    def test_every_set_picture_is_n_times_the_1x_picture(self):
        for scale in self.SCALES:
            folder = set_folder(scale)
            for name in wanted_pngs():
                w, h = png_size(os.path.join(OUT_PNG, name))
                path_ = os.path.join(folder, name)
                with self.subTest(scale=scale, name=name):
                    if fits_set((w, h), scale):
                        self.assertEqual(png_size(path_), (w * scale, h * scale))
                    else:  # past the texture limit: the game falls back to the lower set
                        self.assertFalse(os.path.exists(path_))

    def test_only_tall_frame_pictures_are_left_out(self):
        left_out = {n for n in wanted_pngs() for s in self.SCALES
                    if not fits_set(png_size(os.path.join(OUT_PNG, n)), s)}
        self.assertEqual(left_out, {*TALL.values(), "spa_pannel1.png"})

    def test_set_pictures_show_the_same_drawing_in_the_same_place(self):
        for name in ("home.png", "play.png", "eyeball_thumb_3.png", "bindi_3.png"):
            small = image(name)[2]
            for scale in self.SCALES:
                with self.subTest(name=name, scale=scale):
                    large = pngread.read(os.path.join(set_folder(scale), name))[2]
                    self.assertLess(block_alpha_difference(small, large, scale), 1.5)

    def test_the_drawing_check_sees_a_shift(self):
        small = image("home.png")[2]
        large = pngread.read(os.path.join(set_folder(2), "home.png"))[2]
        shifted = [row[4:] + row[:4] for row in large]
        self.assertGreater(block_alpha_difference(small, shifted, 2), 1.5)


class GirlLinesUp(unittest.TestCase):
    def eye_points(self, frame):
        ox, oy, s = frame
        return [(ox + side * EYE_X * s, oy - 3 * s) for side in (-1, 1)]

    def test_eye_openings_show_the_eye_pictures_under_the_girl(self):
        cases = [
            ("makeup_character.png", MAKEUP["makeup_character.png"], "eye_whit_part1.png",
             MAKEUP["eye_whit_part1.png"], "eyeball_main_1.png", MAKEUP["eyeball_main"], FACE_MAKEUP),
            ("dressup_character.png", DRESSUP["dressup_character.png"], "eye_whit_part.png",
             DRESSUP["eye_whit_part.png"], "eyeball_dressup_1.png", DRESSUP["eyeball_dressup"],
             FACE_DRESSUP),
        ]
        for girl, gp, white, wp, iris, ip, frame in cases:
            for x, y in self.eye_points(frame):
                with self.subTest(girl=girl, x=x):
                    self.assertEqual(alpha_at(girl, gp, x, y), 0)
                    self.assertEqual(alpha_at(white, wp, x, y), 255)
                    self.assertEqual(alpha_at(iris, ip, x, y), 255)
                    # just outside the opening the girl's skin covers the whites
                    ox, oy, s = frame
                    self.assertEqual(alpha_at(girl, gp, x, y + 45 * s), 255)

    def test_spa_eyes_closed_picture_and_slices_cover_the_eye_rectangles(self):
        for x, y, w, h in SPA_EYE_RECTS:
            cx, cy = x + w / 2, y + h / 2
            self.assertEqual(alpha_at("biyan_mask.png", SPA["biyan_mask.png"], cx, cy), 255)
            self.assertEqual(alpha_at("spa_character.png", SPA["spa_character.png"], cx, cy), 255)
        # a slice lands centred on (280, 630) or (480, 630)
        w, _ = png_size(os.path.join(OUT_PNG, "spa_use_cuke.png"))
        for (sx, sy), (x, y, rw, rh) in zip(((280, 630), (480, 630)), SPA_EYE_RECTS):
            dist = ((x + rw / 2 - sx) ** 2 + (y + rh / 2 - sy) ** 2) ** 0.5
            self.assertLess(dist + 40, w / 2, "slice must cover the eye")

    def test_pimples_and_mask_layers_sit_on_the_face(self):
        for x, y in SPA_PIMPLES:
            with self.subTest(pimple=(x, y)):
                self.assertEqual(alpha_at("spa_character.png", SPA["spa_character.png"], x, y), 255)
                self.assertGreater(alpha_at("mask1.png", SPA["mask1.png"], x, y), 0)


def on_face(frame, x, y):
    """Game point of face units (x, y) in a face frame."""
    ox, oy, s = frame
    return ox + x * s, oy - y * s


def pieces(rows):
    """Number of separate opaque pieces (8-connected) in a picture."""
    h, w = len(rows), len(rows[0])
    seen = [[False] * w for _ in range(h)]
    count = 0
    for y0 in range(h):
        for x0 in range(w):
            if seen[y0][x0] or not rows[y0][x0][3]:
                continue
            count += 1
            stack = [(x0, y0)]
            seen[y0][x0] = True
            while stack:
                x, y = stack.pop()
                for nx in (x - 1, x, x + 1):
                    for ny in (y - 1, y, y + 1):
                        if 0 <= nx < w and 0 <= ny < h and not seen[ny][nx] and rows[ny][nx][3]:
                            seen[ny][nx] = True
                            stack.append((nx, ny))
    return count


def contrast(a, b):
    def lum(c):
        v = [(x / 255) / 12.92 if x <= 10 else ((x / 255 + 0.055) / 1.055) ** 2.4 for x in c[:3]]
        return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]
    hi, lo = sorted((lum(a), lum(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


class Jewellery(unittest.TestCase):
    def test_the_check_counts_separate_pieces(self):
        clear, ink = (0, 0, 0, 0), (9, 9, 9, 255)
        rows = [[clear] * 5 for _ in range(3)]
        rows[0][0] = rows[1][1] = ink  # touching at a corner: one piece
        self.assertEqual(pieces(rows), 1)
        rows[2][4] = ink
        self.assertEqual(pieces(rows), 2)

    def test_necklace_pendants_hang_on_their_chains(self):
        # a pendant drawn below its chain would be a piece of its own
        for pattern in ("nacklece_makeup_%d.png", "dressup_nacklece_%d.png"):
            for n in range(1, 11):
                with self.subTest(name=pattern % n):
                    self.assertEqual(pieces(image(pattern % n)[2]), 1)

    def test_earrings_hang_from_a_drawn_ear_lobe(self):
        # the hair covers the ears, so each earring picture brings its lobe
        cases = (("makeup_earring_%d.png", MAKEUP["makeup_earring"], FACE_MAKEUP),
                 ("dressup_earring_%d.png", DRESSUP["dressup_earring"], FACE_DRESSUP))
        for pattern, place, frame in cases:
            for n in range(1, 11):
                for side in (-1, 1):
                    x, y = on_face(frame, side * girl.LOBE[0], girl.LOBE[1] - 6)
                    with self.subTest(name=pattern % n, side=side):
                        self.assertEqual(alpha_at(pattern % n, place, x, y), 255)


class Labels(unittest.TestCase):
    def test_card_labels_read_at_3_to_1(self):
        for name in ("spa.png", "make_up.png", "dress_up.png"):
            _, _, rows = image(name)
            box = [p for row in rows[178:214] for p in row[44:256] if p[3] == 255]
            plaque = max(set(box), key=box.count)
            ink = min(box, key=lambda p: sum(p[:3]))
            with self.subTest(name=name):
                self.assertGreaterEqual(contrast(ink, plaque), 3.0)

    def test_the_contrast_of_white_on_white_is_1(self):
        self.assertAlmostEqual(contrast((255, 255, 255), (255, 255, 255)), 1.0)
        self.assertAlmostEqual(contrast((0, 0, 0), (255, 255, 255)), 21.0, places=1)


class SpaSmile(unittest.TestCase):
    def test_the_smile_covers_the_spa_girls_lips(self):
        place = SPA["spa_smile.png"]
        for x, y in ((0, LIPS_Y), (-34, LIPS_Y), (34, LIPS_Y), (0, LIPS_Y - 9), (0, LIPS_Y + 17)):
            with self.subTest(point=(x, y)):
                self.assertEqual(alpha_at("spa_smile.png", place, *on_face(FACE_SPA, x, y)), 255)
        # and it is small: no full-canvas overlay
        w, h = png_size(os.path.join(OUT_PNG, "spa_smile.png"))
        self.assertLess(w * h, 160 * 100)


class Thumbnails(unittest.TestCase):
    STRIPS = [  # pattern, count, step, strip width
        ("eyeball_thumb_%d.png", 10, 130, 110), ("hair_thumb_%d.png", 10, 170, 110),
        ("eyelesh_thumb_%d.png", 10, 140, 110), ("eyesadow_thumb_%d.png", 10, 140, 110),
        ("blush_thumb_%d.png", 10, 140, 110), ("Lipstic_move_%d.png", 10, 260, 110),
        ("earring_thumb_%d.png", 10, 140, 110), ("nacklece_thumb_%d.png", 10, 125, 110),
        ("dress_thumb_%d.png", 8, 140, 110), ("hand_item_thumb_%d.png", 5, 140, 110),
        ("bindi_thumb_%d.png", 10, 110, 90), ("tiko_thumb_%d.png", 10, 110, 90),
    ]

    def test_thumbnails_fit_their_strip(self):
        for pattern, count, step, width in self.STRIPS:
            for i in range(1, count + 1):
                w, h = png_size(os.path.join(OUT_PNG, pattern % i))
                with self.subTest(name=pattern % i):
                    self.assertLessEqual(w, width)
                    self.assertLess(h, step)


def largest_alpha_difference(a, b, step=2):
    """Over every `step`-th row and column: enough to see an outline move."""
    _, _, ra = image(a)
    _, _, rb = image(b)
    return max(abs(pa[3] - pb[3]) for row_a, row_b in zip(ra[::step], rb[::step])
               for pa, pb in zip(row_a[::step], row_b[::step]))


def luminance_at(name, place, x, y):
    w, h, rows = image(name)
    (px, py), (sx, sy), (ax, ay) = place.pos, place.scale, place.anchor
    r, g, b, _ = rows[int((1 - ay) * h - (y - py) / sy)][int(ax * w + (x - px) / sx)]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


class Tones(unittest.TestCase):
    def test_every_tone_has_the_outline_of_the_first_so_layers_still_meet(self):
        for name, tone, hair in tones.variants():
            if tone == 1:
                continue
            variant, plain = tones.variant_name(name, tone, hair), tones.variant_name(name, 1, hair)
            with self.subTest(name=variant):
                self.assertEqual(png_size(os.path.join(OUT_PNG, variant)), png_size(os.path.join(OUT_PNG, plain)))
                self.assertLessEqual(largest_alpha_difference(variant, plain), 2)

    def test_own_hair_textures_are_other_shapes_and_the_check_sees_it(self):
        for name in tones.OWN_HAIR_PICTURES:
            for hair in (2, 3):
                with self.subTest(name=name, hair=hair):
                    self.assertGreater(largest_alpha_difference(tones.variant_name(name, 1, hair), name), 100)

    def test_the_tones_go_from_light_to_deep_on_every_face(self):
        forehead = (0, -110)
        for name, place, frame in (("spa_character.png", SPA["spa_character.png"], FACE_SPA),
                                   ("makeup_character.png", MAKEUP["makeup_character.png"], FACE_MAKEUP),
                                   ("dressup_character.png", DRESSUP["dressup_character.png"], FACE_DRESSUP)):
            seen = [luminance_at(tones.variant_name(name, t), place, *on_face(frame, *forehead)) for t in tones.TONES]
            with self.subTest(name=name, luminance=[round(v) for v in seen]):
                self.assertEqual(seen, sorted(seen, reverse=True))
                self.assertGreater(seen[0] - seen[-1], 100, "light to deep brown")


if __name__ == "__main__":
    unittest.main()
