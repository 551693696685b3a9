// The frame's shape, measured once at launch, and what it asks of layouts.
//
// Screens are laid out in 768 x 1024 design points, which the frame stretches
// onto itself along each axis; on tall screens (isIphone5) a screen squashes
// its layer so that the 9:16 shape shows its pictures at one scale, and raises
// the elements near the top by Isiphone5POS into the length the squash frees.
// Other portrait shapes squash by their own factor, so that a design point is
// always as tall as it is wide, and the elements at the frame's top and
// bottom edges move by `extra` to keep the distance from the edge that they
// have on 9:16 (or on 3:4, for frames that are not tall). The safe-area
// insets of the frame push them back in.
#pragma once

#include "engine/core/geometry.h"

struct ScreenShape {
  float squash = 1;  // the screen layer's y scale: 0.75 on 9:16, 1 on 3:4
  float extra = 0;   // layer units of frame beyond the layout's own at each end
  float cover = 1;   // how much taller than the design a backdrop must be
};

// The shape of a portrait or landscape frame, as launch measures it.
ScreenShape shapeOfFrame(engine::Size frame, bool tall);
// Measured at launch, after the screen class; unchanged afterwards, like it.
void measureScreenShape(engine::Size frame);
const ScreenShape& screenShape();
// Back to the shape before launch (for in-process tests).
void resetScreenShape();

// Layer units to add to the y of an element near the top: Isiphone5POS plus
// the extra length, less the top safe inset.
float topRaise();
// Layer units to take off the y of an element near the bottom: the extra
// length, less the bottom safe inset.
float bottomDrop();
// The left and right safe insets in layer units (design points across).
float safeLeft();
float safeRight();
