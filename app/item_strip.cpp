/*
 * Fills a scroll view with numbered buttons that share one handler, told apart by their tags, and
 * attaches it to the parent before returning it.
 */
#include "app/item_strip.h"

#include "app/screen.h"
#include "engine/ui/scroll_view.h"

using namespace engine;

namespace {
constexpr int kStripTagBase = 5000;
constexpr int kStripZ = 10;
}  // namespace

ScrollView* buildItemStrip(Node* parent, const ItemStripRow& row, Vec2 at, const ItemButtonHandler& onButton) {
  ScrollView* strip = ScrollView::create();
  if (!strip) return nullptr;
  strip->setName(numberedName("itemStrips", row.number));
  strip->setContentSize(row.view);
  strip->setInnerContainerSize(row.inner);
  strip->setTouchEnabled(true);
  strip->setBounceEnabled(true);
  for (int i = 1; i <= row.buttons; ++i) {
    Button* button = Button::create(numberedPicture(row.buttonPicture, i), "", "");
    // A button that fails leaves a gap: the others keep their places and tags, since both come
    // from i.
    if (!button) continue;
    const int tag = row.tagBase + i;
    button->setName(numberedName("itemButton", tag));
    // Counting starts at 1, so with a step of 100 the first three buttons sit at y 100, 200 and
    // 300.
    button->setPosition(row.view.width / 2, row.step * static_cast<float>(i));
    button->setTag(tag);
    button->setTouchEventCallback(onButton);
    strip->addChild(button);
  }
  strip->setTag(kStripTagBase + row.number);
  strip->setPosition(at);
  parent->addChild(strip, kStripZ);
  return strip;
}
