// A vertical strip of item thumbnails, as the make-up and dress-up scenes
// show them at the right edge: a touch-enabled, bouncing scroll view holding
// numbered push buttons. In strip k, button i (1 to `buttons`) shows picture
// i of `buttonPicture`, sits at (view width / 2, step * i) in the inner
// container, carries the tag 100 k + i and is named itemButton[100 k + i].
// Button 0, the none tile ("item_none.png"), takes the category's item off;
// it sits one step above the last item, at the top end of the strip, so it is
// the first tile seen when the strip opens. The inner container is one step
// taller than `innerHeight` to make room for it.
// Strip k is named itemStrips[k], tagged stripTag(k) (own_controls.h) and
// added to its parent at z 10.
#pragma once

#include <functional>

#include "engine/core/geometry.h"
#include "engine/ui/button.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

struct StripRow {
  const char* buttonPicture;  // holds one "%d"
  int buttons = 10;
  float step = 0;
  float innerHeight = 0;  // without the none tile's step; the inner container is 5000 wide
  engine::Size view{110, 570};
  float scale = 1;
};

// The tag of item `item` in strip `strip`.
constexpr int itemTag(int strip, int item) { return 100 * strip + item; }

using ItemButtonHandler = std::function<void(engine::Button*, engine::TouchEventType)>;

// Builds strip `number` at `at` in `parent`; null when the view cannot be
// made (a button that cannot be made is left out). Without `thumbnails` the
// item buttons come without their pictures, for a strip built parked: the
// screen gives them when the strip opens (holdPicture).
engine::ScrollView* buildItemStrip(engine::Node* parent, int number, const StripRow& row, engine::Vec2 at,
                                   const ItemButtonHandler& onButton, bool thumbnails);
