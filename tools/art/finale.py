"""The dress-up's show-off finale: the stage dimmer and spotlight, the camera
flash, the white photo frame the look freezes in, and its two big buttons
(keep: a heart; done: a tick)."""

from svgkit import Doc, circle, ellipse, path, rect, heart
import ui

PHOTO_W, PHOTO_H = 560, 700  # the frame; the picture window is inset 34 at the sides and top
WINDOW = (34, 34, PHOTO_W - 68, PHOTO_H - 168)


def stage_dim():
    """A plain dark square, scaled past the screen's sides (its clear rim lies off-screen)."""
    doc = Doc(64, 64)
    doc.add(rect(1, 1, 62, 62, fill="#1c1030"))
    return doc


def spotlight():
    """A soft cone of warm light from above onto a round pool on the floor."""
    w, h = 640, 1000
    doc = Doc(w, h)
    cone = doc.lin([(0, "#fff6d8", 0.55), (1, "#fff6d8", 0.12)])
    doc.add(path(f"M {w / 2 - 60},2 L {w / 2 + 60},2 L {w - 20},{h - 90} L 20,{h - 90} Z", fill=cone))
    pool = doc.rad([(0, "#fff6d8", 0.6), (0.7, "#fff6d8", 0.25), (1, "#fff6d8", 0)])
    doc.add(ellipse(w / 2, h - 90, w / 2 - 10, 80, fill=pool))
    return doc


def flash():
    """A white burst, bright in the middle, scaled over the screen."""
    doc = Doc(256, 256)
    doc.add(circle(128, 128, 124, fill=doc.rad([(0, "#ffffff", 1), (0.55, "#ffffff", 0.95), (1, "#ffffff", 0)])))
    return doc


def photo_frame():
    """The white instant-photo frame with a lit backdrop in its window, drawn behind the girl."""
    doc = Doc(PHOTO_W + 12, PHOTO_H + 16)
    doc.add(rect(8, 12, PHOTO_W, PHOTO_H, rx=10, fill="#000", opacity=0.25))
    x, y, w, h = WINDOW
    doc.add(rect(4, 4, PHOTO_W, PHOTO_H, rx=6, fill=doc.lin([(0, "#ffffff"), (1, "#f1ecf4")]), stroke="#d9cfe0",
                 stroke_width=3))
    # The photo's backdrop: the stage's lilac, lit behind her.
    doc.add(rect(x + 4, y + 4, w, h, fill=doc.rad([(0, "#fbe3f0"), (1, "#b79ad6")], cy=0.4, r=0.7),
                 stroke="#c9bdd3", stroke_width=3))
    for i, cx in enumerate((PHOTO_W / 2 - 60, PHOTO_W / 2, PHOTO_W / 2 + 60)):
        doc.add(path(heart(cx + 4, PHOTO_H - 62, 34 if i == 1 else 24), fill=ui.PINK if i != 1 else "#f06292"))
    return doc


def keep_button():
    return ui.round_button(path(heart(0, 6, 44), fill="#fff"), "#f06292", 150)


def done_button():
    tick = path("M -26,2 L -6,22 L 28,-20", fill="none", stroke="#fff", stroke_width=12,
                stroke_linecap="round", stroke_linejoin="round")
    return ui.round_button(tick, "#66bb6a", 150)


def register(R):
    R["finale_dim.png"] = stage_dim
    R["finale_spotlight.png"] = spotlight
    R["finale_flash.png"] = flash
    R["finale_photo.png"] = photo_frame
    R["finale_keep.png"] = keep_button
    R["finale_done.png"] = done_button
