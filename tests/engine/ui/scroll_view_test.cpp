// Vertical scroll views with buttons inside: a drag scrolls and cancels the
// press, a tap presses, only the visible window takes touches, a flick glides
// on and comes to rest the same at any frame rate, a finger that stopped does
// not fling, the ends resist and spring back to their limit exactly, and a
// finger on a moving strip stops it without pressing a button.
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

  // The container y of the button nearest the middle of the window.
  float buttonInSight() const { return std::clamp(std::round((150 - strip->offset()) / 100), 1.0f, 9.0f) * 100; }

  void run(int count, float fps) {
    for (int i = 0; i < count; ++i) engine.director.frame(1 / fps);
  }
  // A finger down at screen y 250, moved `by` points up the screen over
  // `seconds` with one move a frame (no time: three moves in one frame),
  // held still for `pause`, then lifted.
  void drag(float by, float seconds, float fps, float pause = 0) {
    const int moves = seconds > 0 ? static_cast<int>(seconds * fps + 0.5f) : 3;
    down({155, 250});
    for (int i = 1; i <= moves; ++i) {
      if (seconds > 0) run(1, fps);
      move({155, 250 + by * static_cast<float>(i) / static_cast<float>(moves)});
    }
    run(static_cast<int>(pause * fps + 0.5f), fps);
    up({155, 250 + by});
  }
};

// A strip long enough for a flick to glide out without meeting an end.
struct LongStripStage : StripStage {
  LongStripStage() { strip->setInnerContainerSize({110, 4000}); }  // shows the top: offset -3700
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
  s.move({start.x, start.y + 20});  // right at the threshold: still a press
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

TEST(ScrollView, ATapThatSlipsOrWobblesStillPressesTheButtonUnderTheFinger) {
  struct Case {
    const char* what;
    std::vector<Vec2> moves;  // from where the finger went down; it lifts at the last
  };
  const Case cases[] = {
      {"a small slip", {{3, -6}}},
      {"a child's wobble of 15 points", {{0, 15}, {2, -15}, {-2, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StripStage s;
    Vec2 at = s.onScreen(600);
    s.down(at);
    std::vector<std::string> expected = {"6 began"};
    for (Vec2 by : c.moves) {
      s.move(at + by);
      expected.push_back("6 moved");
    }
    s.up(at + c.moves.back());
    expected.push_back("6 ended");
    EXPECT_EQ(s.events, expected);
    EXPECT_FLOAT_EQ(s.strip->offset(), -400);
    EXPECT_FALSE(s.strip->isMoving());
  }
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

TEST(ScrollView, AFlickGlidesOnSlowingDownAndComesToRestTheSameAtAnyFrameRate) {
  // 280 points up the screen at 1200 points a second; offsets from the lift on.
  const float after[] = {0.1f, 0.3f, 0.6f, 1.0f, 4.0f};
  const float rates[] = {60, 30};
  std::vector<float> seen[2];
  for (int r = 0; r < 2; ++r) {
    LongStripStage s;
    s.drag(280, 7 / 30.0f, rates[r]);
    const float lifted = s.strip->offset();
    EXPECT_FLOAT_EQ(lifted, -3700 + 280) << "the content followed the finger";
    EXPECT_NEAR(s.strip->velocity(), 1200, 1) << rates[r] << " fps: the finger's speed";
    float done = 0;
    for (float t : after) {
      s.run(static_cast<int>((t - done) * rates[r] + 0.5f), rates[r]);
      done = t;
      seen[r].push_back(s.strip->offset() - lifted);
    }
    EXPECT_FALSE(s.strip->isMoving()) << rates[r] << " fps";
  }
  float lastSpeed = 1200, lastT = 0, lastGone = 0;
  for (size_t i = 0; i < seen[0].size(); ++i) {
    SCOPED_TRACE(after[i]);
    EXPECT_NEAR(seen[0][i], seen[1][i], 1.0f) << "60 fps and 30 fps agree";
    const float speed = (seen[0][i] - lastGone) / (after[i] - lastT);
    EXPECT_GE(speed, 0) << "it never turns back";
    EXPECT_LT(speed, lastSpeed) << "it slows down";
    lastSpeed = speed, lastT = after[i], lastGone = seen[0][i];
  }
  EXPECT_GT(seen[0][0], 100) << "at about the finger's speed just after the lift";
  EXPECT_GT(seen[0].back(), 300) << "a phone-like glide";
  EXPECT_LT(seen[0].back(), 600) << "friction stops it";
}

TEST(ScrollView, ALetGoWithoutSpeedDoesNotFling) {
  struct Case {
    const char* what;
    float by, seconds, pause;
  };
  const Case cases[] = {
      {"a slow drag, then a pause", 120, 1.5f, 0.15f},
      {"a fast drag that stopped before the lift", 200, 0.15f, 0.15f},
      {"a drag seen within a single frame", 150, 0, 0},
  };
  for (const Case& c : cases) {
    LongStripStage s;
    s.drag(c.by, c.seconds, 60, c.pause);
    const float lifted = s.strip->offset();
    EXPECT_FLOAT_EQ(lifted, -3700 + c.by) << c.what;
    EXPECT_FALSE(s.strip->isMoving()) << c.what;
    s.run(60, 60);
    EXPECT_FLOAT_EQ(s.strip->offset(), lifted) << c.what;
  }
}

TEST(ScrollView, TheEndsResistADragAndSpringBackToTheLimitExactly) {
  struct Case {
    const char* what;
    bool bounce;
    float from;  // how far inside the top end the drag starts
    float by, seconds, pause;
    bool overshoots;
  };
  // The top end is offset -700; a finger going down the screen pulls towards
  // it and past it.
  // clang-format off
  const Case cases[] = {
      {"an overdrag let go springs back",               true,  0,   -200, 0.5f, 0.2f, false},
      {"a fling that hits the end overshoots and back", true,  200, -100, 0.1f, 0,    true},
      {"with bounce off an overdrag holds at the end",  false, 0,   -200, 0.5f, 0.2f, false},
      {"with bounce off a fling stops at the end",      false, 200, -100, 0.1f, 0,    false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StripStage s;
    s.strip->setBounceEnabled(c.bounce);
    const float top = s.strip->minOffset();
    s.strip->setOffset(top + c.from);
    s.drag(c.by, c.seconds, 60, c.pause);
    const float lifted = s.strip->offset();
    if (c.from == 0 && c.bounce) {
      EXPECT_LT(lifted, top);
      EXPECT_GT(lifted, top - 100) << "the overdrag is resisted";
    } else if (c.from == 0) {
      EXPECT_FLOAT_EQ(lifted, top);
    }
    float furthest = lifted;
    for (int frame = 0; frame < (ScrollView::kBounceSeconds + 0.2f) * 60; ++frame) {
      s.run(1, 60);
      furthest = std::min(furthest, s.strip->offset());
    }
    if (c.overshoots) {
      EXPECT_LT(furthest, top - 5) << "past the end";
      EXPECT_GT(furthest, top - 60) << "a little";
    } else {
      EXPECT_GE(furthest, std::min(lifted, top)) << "no further out than the finger left it";
    }
    EXPECT_FALSE(s.strip->isMoving());
    EXPECT_FLOAT_EQ(s.strip->offset(), top);
  }
}

TEST(ScrollView, AFingerOnAMovingStripStopsItAndPressesNoButton) {
  struct Case {
    const char* what;
    float from, by, seconds;
    float followed;  // how far a 4 point move of the catching finger moves the content
  };
  // clang-format off
  const Case cases[] = {
      {"gliding",                          -400, 100,  0.1f, 4},
      {"springing back from past the end", -700, -200, 0.5f, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StripStage s;
    s.strip->setOffset(c.from);
    s.drag(c.by, c.seconds, 60);
    s.run(6, 60);
    ASSERT_TRUE(s.strip->isMoving());
    s.events.clear();
    const float caught = s.strip->offset();
    const Vec2 at = s.onScreen(s.buttonInSight());
    s.down(at);
    EXPECT_FALSE(s.strip->isMoving());
    s.run(10, 60);
    EXPECT_FLOAT_EQ(s.strip->offset(), caught) << "held where the finger caught it";
    s.move({at.x, at.y + 4});
    EXPECT_NEAR(s.strip->offset(), caught + c.followed, 1.5f) << "the caught content follows at once, no jump";
    s.up({at.x, at.y + 4});
    EXPECT_TRUE(s.events.empty()) << "no button heard the touch";
    EXPECT_TRUE(s.layerLog.empty()) << "nor the layer behind";
    s.run(60, 60);
    ASSERT_FALSE(s.strip->isMoving());
    s.tap(s.onScreen(s.buttonInSight()));
    EXPECT_EQ(s.events.size(), 2u) << "a tap on the strip at rest presses again";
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
