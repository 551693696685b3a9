// The frame's shape at the scale of a screen: the screen's layer is squashed
// vertically so that its pictures keep one scale on both axes (0.75 on 9:16),
// and its backdrop is stretched back over the bands the squash leaves above
// and below, unless it has a tall picture that covers them. Elements near
// the top are also raised (see app/build_table.h and app/screen_shape.h).
// What else a tall screen moves or grows is a row of its own.
#pragma once

#include "engine/core/geometry.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

// How the backdrop is stretched over the bands: its height set to the cover
// scale, or both of its scales multiplied by it.
enum class BackdropStretch { HeightTo, BothBy };

// What one screen does on a tall screen, besides squashing its layer. Null
// nodes are left alone.
struct TallScreenRow {
  engine::Node* backdrop = nullptr;
  BackdropStretch stretch = BackdropStretch::HeightTo;
  // The backdrop shows its tall picture on tall screens (its build row's
  // tallFile), drawn long enough for every shape up to 21:9: there its scale
  // is left as built. Frames that squash without being tall still stretch.
  bool tallBackdrop = false;
  engine::Node* moved = nullptr;  // set to `movedTo`
  engine::Vec2 movedTo{};
  engine::Node* grown = nullptr;  // both of its scales multiplied by `growth`
  float growth = 1;
};

// Squashes `layer` by the frame's shape (nothing on 3:4) and, on a tall
// screen, applies `row`.
void squashForTallScreen(engine::Layer& layer, const TallScreenRow& row);
