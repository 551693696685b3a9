"""The gallery's pictures: the camera button of the activities, its flash,
the selection's gallery button, the gallery's bin, back button, thumbnail
frame and the empty gallery's frame. Same round buttons and light as ui.py."""

from svgkit import Doc, g, path, circle, rect, ellipse, heart, shade
import ui

CAMERA = "#7e57c2"
WHITE_LINE = dict(fill="none", stroke="#fff", stroke_width=8, stroke_linecap="round", stroke_linejoin="round")


def camera_icon(body="#fff", lens=CAMERA):
    """A camera about the origin, some 64 points wide."""
    return (rect(-14, -28, 28, 12, rx=4, fill=body)
            + rect(-32, -20, 64, 44, rx=10, fill=body)
            + circle(0, 2, 15, fill=lens) + circle(0, 2, 8, fill=body, opacity=0.85)
            + circle(-5, -3, 3, fill="#fff") + circle(22, -11, 4, fill=lens))


def frame_icon():
    """A small framed picture with a heart: the gallery."""
    return (rect(-28, -24, 56, 48, rx=6, fill="#fff")
            + rect(-20, -16, 40, 32, rx=3, fill=ui.PINK_D)
            + path(heart(0, -2, 11), fill="#fff"))


def bin_icon():
    return (rect(-24, -24, 48, 8, rx=3, fill="#fff") + rect(-8, -31, 16, 8, rx=3, fill="#fff")
            + path("M -19,-12 L -15,28 L 15,28 L 19,-12 Z", fill="#fff")
            + path("M -7,-4 L -6,20 M 7,-4 L 6,20", stroke="#e57373", stroke_width=5, stroke_linecap="round"))


def back_icon():
    return path("M 10,-24 L -14,0 L 10,24", **WHITE_LINE) + path("M -12,0 L 26,0", **WHITE_LINE)


def thumb_frame(w=180, h=240):
    """A white mount with a soft shadow, drawn under a kept look's thumbnail."""
    doc = Doc(w, h)
    doc.add(rect(6, 10, w - 12, h - 12, rx=14, fill=shade(ui.PINK, -0.35), opacity=0.5))
    doc.add(rect(4, 4, w - 8, h - 12, rx=14, fill=doc.lin([(0, "#ffffff"), (1, ui.CREAM)]),
                 stroke=ui.PINK_D, stroke_width=4))
    return doc


def empty_gallery(w=420, h=420):
    """An empty frame holding the camera: nothing kept yet."""
    doc = Doc(w, h)
    doc.add(rect(14, 22, w - 28, h - 30, rx=36, fill=shade(ui.LILAC, -0.3), opacity=0.6))
    doc.add(rect(10, 10, w - 20, h - 30, rx=36, fill=doc.lin([(0, "#ffffff"), (1, "#f3ecff")]),
                 stroke=ui.LILAC_D, stroke_width=8))
    doc.add(rect(50, 50, w - 100, h - 110, rx=22, fill="none", stroke=ui.PINK, stroke_width=6,
                 stroke_dasharray="18 14"))
    doc.add(ellipse(w / 2, h / 2 + 60, 90, 14, fill=shade(ui.LILAC, -0.2), opacity=0.4))
    doc.add(g(camera_icon(CAMERA, "#fff"), f"translate({w / 2},{h / 2 - 10}) scale(2.1)"))
    for x, y, s in ((70, 80, 16), (w - 74, 92, 12), (w - 90, h - 96, 14)):
        doc.add(path(heart(x, y, s), fill="#ff8fb1", stroke="#fff", stroke_width=3))
    return doc


def flash():
    """Plain white with a clear rim (like every picture); stretched well past the screen."""
    doc = Doc(16, 16)
    doc.add(rect(2, 2, 12, 12, fill="#fff"))
    return doc


def register(R):
    R["look_camera.png"] = lambda: ui.round_button(camera_icon(), CAMERA)
    R["look_flash.png"] = flash
    R["gallery_button.png"] = lambda: ui.round_button(frame_icon(), "#ff8a65")
    R["gallery_bin.png"] = lambda: ui.round_button(bin_icon(), "#e57373")
    R["gallery_back.png"] = lambda: ui.round_button(back_icon(), ui.LILAC_D)
    R["gallery_frame.png"] = thumb_frame
    R["gallery_empty.png"] = empty_gallery
