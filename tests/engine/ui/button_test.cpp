// Push buttons: the events of a press, the pressed picture, and the states in
// which a button lets the touch fall through to the layer behind.
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_stage.h"

using namespace engine;

namespace {

// The switch has no default, so a compiler can warn when an enumerator is added; the return after
// it covers values outside the list.
const char* name(TouchEventType t) {
  switch (t) {
    case TouchEventType::Began: return "began";
    case TouchEventType::Moved: return "moved";
    case TouchEventType::Ended: return "ended";
    case TouchEventType::Cancelled: return "cancelled";
  }
  return "?";
}

// A stage with one button under a holder node, which lets tests hide or scale an ancestor instead
// of the button itself. The call-back captures this and appends "tag event" to events, so the
// stage has to stay at its address while the button can still be touched.
struct ButtonStage : ui_test::Stage {
  Node* holder = Node::create();  // the button's parent
  Button* button = Button::create("thumb.png", "thumb_pressed.png");
  std::vector<std::string> events;
  ButtonStage() {
    layer->addChild(holder);
    holder->addChild(button);
    button->setPosition(200, 300);  // 40 x 40 centred: x 180..220, y 280..320
    button->setTag(107);
    button->setTouchEventCallback([this](Button* sender, TouchEventType type) {
      events.push_back(std::to_string(sender->tag()) + " " + name(type));
    });
  }
};

}  // namespace

TEST(Button, APressReleasedInsideEndsAndShowsThePressedPictureMeanwhile) {
  ButtonStage s;
  EXPECT_EQ(s.button->contentSize(), Size(40, 40));
  s.down({190, 290});
  EXPECT_TRUE(s.button->isHighlighted());
  s.move({210, 310});
  EXPECT_TRUE(s.button->isHighlighted());
  s.up({210, 310});
  EXPECT_FALSE(s.button->isPressed());
  // The move is reported although it stays inside; the tag 107 shows that the call-back was handed
  // the right sender.
  EXPECT_EQ(s.events, (std::vector<std::string>{"107 began", "107 moved", "107 ended"}));
  EXPECT_TRUE(s.layerLog.empty()) << "the button swallows its touch";
}

TEST(Button, LeavingTheButtonDropsThePressedLookAndLiftingOutsideCancels) {
  ButtonStage s;
  s.down({200, 300});
  s.move({260, 300});
  EXPECT_TRUE(s.button->isPressed());
  EXPECT_FALSE(s.button->isHighlighted());
  s.move({205, 300});  // back inside: pressed look again
  EXPECT_TRUE(s.button->isHighlighted());
  s.move({260, 300});
  s.up({260, 300});
  // Moves are reported both inside and outside the button. Only the place of the lift decides
  // between ended and cancelled, so coming back inside for a while does not help.
  EXPECT_EQ(s.events, (std::vector<std::string>{"107 began", "107 moved", "107 moved", "107 moved", "107 cancelled"}));
}

TEST(Button, APlatformCancelReportsCancelled) {
  ButtonStage s;
  s.down({200, 300});
  s.engine.director.touchCancel(0, s.frame({200, 300}));
  EXPECT_EQ(s.events, (std::vector<std::string>{"107 began", "107 cancelled"}));
}

TEST(Button, IgnoredTouchesFallThroughToTheLayerBehind) {
  struct Case {
    const char* what;
    std::function<void(ButtonStage&)> arrange;
    Vec2 at;
  };
  // The first point is 5 beyond the right edge at x 220. The others are the button's centre, so
  // there only the arranged state can turn the touch away.
  const Case cases[] = {
      {"outside the picture", [](ButtonStage&) {}, {225, 300}},
      {"disabled", [](ButtonStage& s) { s.button->setEnabled(false); }, {200, 300}},
      {"touch disabled", [](ButtonStage& s) { s.button->setTouchEnabled(false); }, {200, 300}},
      {"hidden", [](ButtonStage& s) { s.button->setVisible(false); }, {200, 300}},
      {"hidden parent", [](ButtonStage& s) { s.holder->setVisible(false); }, {200, 300}},
      {"hidden layer", [](ButtonStage& s) { s.layer->setVisible(false); }, {200, 300}},
  };
  for (const Case& c : cases) {
    // A fresh stage for each case keeps one arrangement and its logs out of the next.
    ButtonStage s;
    c.arrange(s);
    s.tap(c.at);
    EXPECT_TRUE(s.events.empty()) << c.what;
    EXPECT_EQ(s.layerLog, (std::vector<std::string>{"began", "ended"})) << c.what;
  }
}

TEST(Button, HitTestFollowsTheTransformAndNewPictures) {
  ButtonStage s;
  s.holder->setScale(2);  // the button now covers x 360..440, y 560..640
  // This point is 5 inside the corner at (440, 640). The next one is the centre before scaling,
  // which must no longer hit.
  EXPECT_TRUE(s.button->hitTest({435, 635}));
  EXPECT_FALSE(s.button->hitTest({200, 300}));
  s.engine.director.textures().fromImage("wide.png", ui_test::solid(100, 20, 1, 2, 3));
  s.button->setPictures("wide.png", "", "");
  // The size follows the new picture. Under the holder's scale of 2 the button now covers x
  // 300..500 and y 580..620, with the press below at its centre.
  EXPECT_EQ(s.button->contentSize(), Size(100, 20));
  s.down({400, 600});
  EXPECT_TRUE(s.button->isPressed());
  EXPECT_TRUE(s.button->isHighlighted()) << "held inside even without a pressed picture";
}
