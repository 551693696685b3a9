// Vertical scroll views with buttons inside: a drag scrolls and cancels the
// press, a tap presses, only the visible window takes touches, and an
// overdrag springs back inside the limits.
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "tests/engine/ui/ui_stage.h"

using namespace engine;

namespace {

// A 110 x 300 strip at (100, 100) over a 1000 high container holding nine
// 40 x 40 buttons at container y = 100, 200, ... 900 (tags 1..9).
struct StripStage : ui_test::Stage {
  ScrollView* strip = ScrollView::create();
  std::vector<Button*> buttons;
  std::vector<std::string> events;
  StripStage() {
    strip->setInnerContainerSize({110, 1000});
    strip->setContentSize({110, 300});
    strip->setPosition(100, 100);
    strip->setBounceEnabled(true);
    layer->addChild(strip, 10);
    for (int i = 1; i <= 9; ++i) {
      Button* b = Button::create("thumb.png");
      b->setPosition(55, 100.0f * i);
      b->setTag(i);
      b->setTouchEventCallback([this](Button* sender, TouchEventType type) {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        events.push_back(std::to_string(sender->tag()) + " " + names[static_cast<int>(type)]);
      });
      strip->addChild(b);
      buttons.push_back(b);
    }
    strip->setOffset(-400);  // the window shows container y 400..700
  }
  // Where container point (55, y) is on screen.
  Vec2 onScreen(float y) const { return {155, 100 + strip->offset() + y}; }
};

}  // namespace

TEST(ScrollView, StartsAtTheTopAndKeepsItsChildrenInTheContainer) {
  StripStage s;
  EXPECT_EQ(s.buttons[0]->parent(), s.strip->innerContainer());
  s.strip->scrollToTop();
  EXPECT_FLOAT_EQ(s.strip->offset(), 300 - 1000);
  s.strip->scrollToBottom();
  EXPECT_FLOAT_EQ(s.strip->offset(), 0);
  s.strip->setOffset(50);
  EXPECT_FLOAT_EQ(s.strip->offset(), 0) << "offsets are clamped";
  s.strip->setContentSize({110, 400});
  EXPECT_FLOAT_EQ(s.strip->offset(), 400 - 1000) << "a new size shows the top";
}

TEST(ScrollView, ADragPastTheThresholdScrollsAndCancelsThePress) {
  StripStage s;
  Vec2 start = s.onScreen(500);  // button 5
  s.down(start);
  s.move({start.x, start.y + 8});  // within the threshold: still a press
  EXPECT_FLOAT_EQ(s.strip->offset(), -400);
  EXPECT_FALSE(s.strip->isDragging());
  s.move({start.x, start.y + 60});
  EXPECT_TRUE(s.strip->isDragging());
  EXPECT_FLOAT_EQ(s.strip->offset(), -340) << "the content follows the finger";
  s.move({start.x, start.y + 30});
  EXPECT_FLOAT_EQ(s.strip->offset(), -370);
  s.up({start.x, start.y + 30});
  EXPECT_EQ(s.events, (std::vector<std::string>{"5 began", "5 moved", "5 cancelled"}));
  EXPECT_TRUE(s.layerLog.empty());
}

TEST(ScrollView, AShortTapPressesTheButtonUnderTheFinger) {
  StripStage s;
  Vec2 at = s.onScreen(600);
  s.down(at);
  s.move({at.x + 3, at.y - 6});
  s.up({at.x + 3, at.y - 6});
  EXPECT_EQ(s.events, (std::vector<std::string>{"6 began", "6 moved", "6 ended"}));
  EXPECT_FLOAT_EQ(s.strip->offset(), -400);
}

TEST(ScrollView, OnlyTheVisibleWindowTakesTouches) {
  struct Case {
    const char* what;
    float x, y;
    bool reachesLayer;
    std::vector<std::string> events;
  };
  // The window spans x 100..210 and y 100..400 on screen; button 9 sits at
  // screen y 600, above the window, button 4 at 100 right on its lower edge.
  const Case cases[] = {
      {"button above the window", 155, 600, true, {}},
      {"button straddling the edge, outside part", 155, 95, true, {}},
      {"button straddling the edge, inside part", 155, 110, false, {"4 began", "4 ended"}},
      {"beside the window", 230, 200, true, {}},
      {"gap between buttons inside the window", 155, 150, false, {}},
  };
  for (const Case& c : cases) {
    StripStage s;
    s.tap({c.x, c.y});
    EXPECT_EQ(s.events, c.events) << c.what;
    EXPECT_EQ(!s.layerLog.empty(), c.reachesLayer) << c.what;
  }
}

TEST(ScrollView, AnOverdragSpringsBackOnlyWithBounce) {
  for (bool bounce : {true, false}) {
    StripStage s;
    s.strip->setBounceEnabled(bounce);
    s.strip->scrollToTop();
    float top = s.strip->offset();
    Vec2 start{155, 250};
    s.down(start);
    s.move({155, 50});  // pulls the content down, past the top end
    if (!bounce) {
      EXPECT_FLOAT_EQ(s.strip->offset(), top);
      continue;
    }
    float pulled = s.strip->offset();
    EXPECT_LT(pulled, top);
    EXPECT_GT(pulled, top - 200) << "the overdrag is resisted";
    s.up({155, 50});
    EXPECT_TRUE(s.strip->isBouncing());
    s.frames(0.1f);
    EXPECT_GT(s.strip->offset(), pulled);
    EXPECT_LT(s.strip->offset(), top);
    s.frames(ScrollView::kBounceSeconds);
    EXPECT_FALSE(s.strip->isBouncing());
    EXPECT_FLOAT_EQ(s.strip->offset(), top);
  }
}

TEST(ScrollView, ChildrenAddedThroughANodePointerScrollWithTheContainer) {
  StripStage s;
  Node* asNode = s.strip;
  Node* item = Node::create();
  asNode->addChild(item, 0, 42);
  EXPECT_EQ(item->parent(), s.strip->innerContainer());
  asNode->removeChild(item);
  EXPECT_EQ(item->parent(), nullptr);
  EXPECT_EQ(s.strip->innerContainer()->childByTag(42), nullptr);
}
