#include "scenes/activity/item_strip.h"

#include <string>

#include "app/screen.h"
#include "engine/ui/scroll_view.h"
#include "scenes/activity/own_controls.h"

using namespace engine;

namespace {
constexpr float kInnerWidth = 5000;
constexpr int kStripZ = 10;
constexpr const char* kNonePicture = "item_none.png";
}  // namespace

ScrollView* buildItemStrip(Node* parent, int number, const StripRow& row, Vec2 at, const ItemButtonHandler& onButton,
                           bool thumbnails) {
  ScrollView* strip = ScrollView::create();
  if (!strip) return nullptr;
  strip->setName(numberedName("itemStrips", number));
  strip->setContentSize(row.view);
  // One step more for the none tile, which takes the top place: the first
  // tile a child sees when the strip opens.
  strip->setInnerContainerSize({kInnerWidth, row.innerHeight + row.step});
  strip->setTouchEnabled(true);
  strip->setBounceEnabled(true);
  for (int i = 0; i <= row.buttons; ++i) {
    // The none tile is one small picture that every strip shares.
    const std::string picture = i == 0 ? kNonePicture : thumbnails ? numberedPicture(row.buttonPicture, i) : "";
    Button* button = Button::create(picture, "", "");
    if (!button) continue;
    const int tag = itemTag(number, i);
    button->setName(numberedName("itemButton", tag));
    const int place = i == 0 ? row.buttons + 1 : i;
    button->setPosition(row.view.width / 2, row.step * static_cast<float>(place));
    button->setTag(tag);
    button->setTouchEventCallback(onButton);
    strip->addChild(button);
  }
  strip->setTag(stripTag(number));
  strip->setPosition(at);
  strip->setScale(row.scale);
  parent->addChild(strip, kStripZ);
  return strip;
}
