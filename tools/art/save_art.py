"""The small picture shown when a picture could not be saved (the share's
Image_Save.png or a kept look): a framed picture with a soft orange badge.
Nothing in it scolds; it only says the picture is not there. Same light and
round shapes as ui.py."""

from svgkit import Doc, g, path, circle, rect, ellipse, shade
import ui

BADGE = "#ffa726"


def picture_icon():
    """A small framed landscape (a hill and a sun), some 70 points wide."""
    return (rect(-36, -30, 72, 60, rx=8, fill="#fff")
            + rect(-28, -22, 56, 44, rx=4, fill="#b3e5fc")
            + path("M -28,22 L -28,8 C -14,-6 -2,-4 8,6 C 14,0 22,-2 28,4 L 28,22 Z", fill="#81c784")
            + circle(14, -10, 7, fill="#fff59d"))


def badge():
    """A round "!" in a soft orange, the light from the upper left."""
    return (circle(0, 2, 19, fill=shade(BADGE, -0.35))
            + circle(0, 0, 18, fill=BADGE, stroke="#fff", stroke_width=4)
            + ellipse(-5, -8, 9, 4, fill="#fff", opacity=0.4)
            + rect(-3.5, -11, 7, 14, rx=3.5, fill="#fff") + circle(0, 9, 3.8, fill="#fff"))


def save_failed(size=140):
    doc = Doc(size, size)
    c = size / 2
    doc.add(circle(c, c + 4, c - 6, fill=shade(ui.LILAC, -0.35), opacity=0.8))
    doc.add(circle(c, c, c - 7, fill=doc.rad([(0, "#ffffff"), (1, "#efe6ff")], cy=0.35),
                   stroke=ui.LILAC_D, stroke_width=5))
    doc.add(g(picture_icon(), f"translate({c - 6},{c + 4}) scale(1.05)"))
    doc.add(g(badge(), f"translate({c + 30},{c - 30})"))
    return doc


def register(R):
    R["save_failed.png"] = save_failed
