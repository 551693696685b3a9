// A vertical strip of item thumbnails, as the make-up and dress-up scenes
// show them at the right edge: a touch-enabled, bouncing scroll view holding
// numbered push buttons. Button i (1 to `buttons`) shows picture i of
// `buttonPicture`, sits at (view width / 2, step * i) in the inner container,
// carries the tag tagBase + i and is named itemButton[tagBase + i]. Strip k
// is named itemStrips[k], tagged 5000 + k and added to its parent at z 10.
#pragma once

#include <functional>

#include "engine/core/geometry.h"
#include "engine/ui/button.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

struct ItemStripRow {
  int number;
  const char* buttonPicture;  // holds one "%d"
  int buttons;
  float step;
  engine::Size view;
  engine::Size inner;
  int tagBase;
};

using ItemButtonHandler = std::function<void(engine::Button*, engine::TouchEventType)>;

// Builds the strip at `at` in `parent`; null when the view cannot be made (a
// button that cannot be made is left out).
engine::ScrollView* buildItemStrip(engine::Node* parent, const ItemStripRow& row, engine::Vec2 at,
                                   const ItemButtonHandler& onButton);
