// Tall screens (isIphone5): a screen squashes its whole layer vertically and
// stretches its backdrop back over the bands that the squash leaves above
// and below. Elements near the top are also raised by Isiphone5POS (see
// app/build_table.h). What else a screen moves or grows is a row of its own.
#pragma once

#include "engine/core/geometry.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

inline constexpr float kTallLayerScaleY = 0.75f;
inline constexpr float kTallBackgroundScale = 1.35f;

// How the backdrop is stretched: its height set to kTallBackgroundScale, or
// both of its scales multiplied by it.
enum class BackdropStretch { HeightTo, BothBy };

// What one screen does on a tall screen, besides squashing its layer. Null
// nodes are left alone.
struct TallScreenRow {
  engine::Node* backdrop = nullptr;
  BackdropStretch stretch = BackdropStretch::HeightTo;
  engine::Node* moved = nullptr;  // set to `movedTo`
  engine::Vec2 movedTo{};
  engine::Node* grown = nullptr;  // both of its scales multiplied by `growth`
  float growth = 1;
};

// Applies `row` to `layer` when the screen is tall; does nothing otherwise.
void squashForTallScreen(engine::Layer& layer, const TallScreenRow& row);
