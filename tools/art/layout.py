"""Where the scenes put each picture, and the canvas size chosen for it.

Positions are game coordinates (origin bottom left) exactly as the scenes
place the sprites; `size` is the pixel size of the picture we draw. Overlays
that the scenes stack on the girl are drawn in screen space through
svgkit.scene_to_canvas with these numbers, so their features land where the
scene needs them. preview.py composites the scenes from this same table.

FACE frames: the girl's face is drawn in "face units" (origin between the
eye centres, y down, 1 unit = 1 design point at scale 1). Each scene puts
that origin at a screen point and a scale that the scene's own coordinates
dictate (eye rectangles in the spa, eye/lip positions in make-up and
dress-up).
"""

from collections import namedtuple

Place = namedtuple("Place", "pos scale anchor size")


def P(x, y, w, h, sx=1.0, sy=None, ax=0.5, ay=0.5):
    return Place((x, y), (sx, sx if sy is None else sy), (ax, ay), (w, h))


# Face frames: (origin x, origin y in game coordinates, scale).
# Spa: the eye rectangles (262,600,87,77) and (423,600,87,77) have centres
# (305.5, 638.5) and (466.5, 638.5) -> origin (386, 638.5), eyes at +-80.5.
FACE_SPA = (386.0, 638.5, 1.0)
# Make-up: eye white (383, 633.3), iris (385, 635.3), lips (382, 475).
FACE_MAKEUP = (384.0, 636.0, 1.0)
# Dress-up: eye white and iris at (399, 869). The head is drawn big and
# friendly (1.65 times the old 42/161 face, so earrings and necklaces read):
# lips 161 face units below the eyes at (399, 800).
FACE_DRESSUP = (399.0, 869.0, 0.43)
# Her body has a frame of its own: soles (body units 2915) on the floor at
# y 108 and the shoulder line (292) at y 748, just under the big head's
# chin (252 face units, y 760). Dresses and hand items use this frame.
BODY_DRESSUP = (399.0, 108.0 + 2915 * 0.244, 0.244)
# Title screen girl (free placement, big portrait), right of the MORE button:
# her left shoulder ends at x 213, the button at x 212 on every frame shape.
FACE_TITLE = (440.0, 455.0, 0.85)

EYE_X = 80.5          # eye centres at +-EYE_X face units
LIPS_Y = 161.0        # lips centre below the eye line

SPA = {
    "spa_character.png": P(370, 480, 620, 840),
    "biyan_mask.png": P(380, 645, 300, 110),
    # centred on the lips: FACE_SPA's origin 161 face units down
    "spa_smile.png": P(386, 638.5 - 161, 140, 80),
    "hair_towel.png": P(375, 720, 440, 460),
    "spa_dust.png": P(384, 640, 320, 400),
    "spa_dust2.png": P(400, 610, 320, 360),
    "sop_mask.png": P(380, 610, 340, 500),
    "mask1.png": P(380, 610, 340, 500),
    "mask2.png": P(380, 610, 340, 500),
    "spa_pannel.png": P(384, 512, 768, 1024),
    "spa_pannel1.png": P(384, 512, 768, 1366),
    "Spa_bg.png": P(384, 512, 768, 1024),
}

MAKEUP = {
    "makeup_bg.png": P(384, 512, 768, 1024),
    "eye_whit_part1.png": P(383, 633.3, 300, 100),
    "eyeball_main": P(385, 635.3, 300, 100),
    "makeup_character.png": P(384, 494, 660, 900),
    "eyesadow_makeup": P(381, 640, 320, 120),
    "eyelesh_makeup": P(381, 649, 340, 130),
    "blush_makeup": P(384, 528, 380, 140),
    "lipstic_makeup": P(382, 475, 130, 80),
    "nacklece_makeup": P(384, 230, 320, 320),
    "main_hair": P(382, 432, 640, 920),
    "makeup_earring": P(384, 502, 360, 240),
}

DRESSUP = {
    "dressup_bg.png": P(384, 512, 768, 1024),
    "penal_tools.png": P(85, 512, 150, 660),
    "eye_whit_part.png": P(399, 869, 120, 40),
    "eyeball_dressup": P(399, 869, 120, 40),
    "dressup_character.png": P(384, 512, 480, 1024),
    "hand_item": P(421, 160, 340, 820),
    "dress": P(423, 529, 480, 920),
    "dressup_nacklece": P(400, 746, 170, 140),
    "eyesadow_dressup": P(400.48, 868, 124, 60),
    "eyelesh_dressup": P(400, 872, 138, 56),
    "dressup_hair": P(399, 780, 290, 412),
    "dressup_earring": P(399, 835, 200, 120, sx=0.95),
    "bindi": P(396, 897.37, 60, 60, sx=0.33),
    "tiko_makeup": P(397.48, 942.79, 130, 200, sx=0.5),
    "lipstic_dressup": P(399, 800, 60, 40),
    "blush_dressup": P(395, 840, 150, 64),
}

MENUS = {
    "main_bg.png": P(384, 512, 768, 1024),
    "level_bg.png": P(384, 512, 768, 1024),
    # The title grows to scale 1.0 after its first animation turn.
    "title.png": P(280, 835, 520, 230),
    # Anchor (0.5, 0.1) at (400, -300): the lower part is below the screen.
    "glenvary_girl.png": P(400, -300, 700, 1100, ay=0.1),
}

# Eye areas of the spa (lower-left x, y, width, height), for the checks.
SPA_EYE_RECTS = [(262, 600, 87, 77), (423, 600, 87, 77)]
SPA_BROW_HAIRS = [(312.19, 690), (280.29, 690), (425.01, 690),
                  (504.87, 690), (465.97, 690), (248.33, 695)]
SPA_PIMPLES = [(312, 710), (450, 710), (384, 690), (384, 400), (320, 520),
               (420, 545), (470, 550), (310, 565), (450, 440), (275, 550)]
SPA_COVER_SPOTS = [
    (376.01, 470.07), (427.93, 486.04), (468.86, 513), (495.82, 559.92),
    (505.8, 595.86), (339.07, 490.04), (303.13, 517.99), (282.17, 550.94),
    (272.18, 589.87), (333.08, 553.93), (378.01, 575.89), (383, 622.82),
    (388.99, 673.73), (436.91, 708.68), (476.85, 702.69), (482.84, 707.68),
    (354.05, 696.7), (318.11, 701.69), (289.15, 700.69), (316.11, 735.63),
    (368.03, 750.61), (419.94, 748.61), (442.9, 570.9), (333.08, 567.91),
    (485.83, 582.88), (416.95, 536.96), (368.03, 651.77), (394.98, 729.64),
    (330.09, 538.96), (470.86, 555.93)]
SPA_WATER = [(324.1, 732.64), (404.96, 740.62), (369.02, 659.76),
             (284.16, 556.93), (333.08, 568.91), (436.91, 555.93),
             (483.84, 563.92), (419.94, 501.02), (490.82, 706.68),
             (393.98, 597.86)]
