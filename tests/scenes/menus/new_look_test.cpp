// "New look" on the selection screen, in process on the null backend: a
// plain tap on the tick resets nothing, the tick held for its second starts
// the look over (and leaves the switches alone), the cross and a tap beside
// the card close it, and while it is open the cards behind it take no tap.
#include "scenes/menus/new_look.h"

#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/scene/director.h"
#include "scenes/menus/level_screen.h"
#include "tests/scenes/menus/in_process_menus.h"

using namespace engine;
using namespace menus_test;

namespace {

constexpr float kStep = 1 / 60.0f;

class NewLookTest : public InProcessMenus {
 public:
  void SetUp() override {
    InProcessMenus::SetUp();
    game = launch({768, 1024});
    Levelmove = 0;  // no entry bounce: the cards are in place at once
    game->director.runWithScene(LevelScreen::createScene());
    screen = dynamic_cast<LevelScreen*>(game->director.runningScene()->children().front());
    ASSERT_NE(screen, nullptr);
    newLook = dynamic_cast<NewLook*>(screen->findByName("newLook"));
    ASSERT_NE(newLook, nullptr);
    frames(kStep);
    // A look put together earlier, and the sound switched off.
    lips = 5;
    dress1 = 3;
    hair = 7;
    eyeShadow = 4;
    isSoundOnOff = true;
  }
  void frames(float seconds) {
    for (float t = 0; t < seconds; t += kStep) game->director.frame(kStep);
  }
  // The frame point of the middle of a node, moved by `off` design points (the same on this frame).
  Vec2 at(const Node* node, Vec2 off = {}) const {
    const Rect box = node->worldBox();
    return {box.midX() + off.x, 1024 - box.midY() - off.y};
  }
  void tap(Vec2 p) {
    game->director.touchDown(0, p);
    game->director.frame(kStep);
    game->director.touchUp(0, p);
  }
  bool lookKept() const { return lips == 5 && dress1 == 3 && hair == 7 && eyeShadow == 4; }

  std::unique_ptr<testing_support::NullEngine> game;
  LevelScreen* screen = nullptr;
  NewLook* newLook = nullptr;
};

}  // namespace

TEST_F(NewLookTest, OnlyTheHeldTickStartsTheLookOverAndTheSwitchesStay) {
  tap(at(newLook->newLookButton, {-50, 0}));  // a finger beside the button still opens it
  ASSERT_TRUE(newLook->isOpen());

  tap(at(newLook->newLookYes));
  frames(NewLook::kHoldSeconds + 0.2f);
  EXPECT_TRUE(lookKept()) << "a plain tap on the tick";
  EXPECT_TRUE(newLook->isOpen());

  // Held, then slid off before the second is up.
  game->director.touchDown(0, at(newLook->newLookYes));
  frames(NewLook::kHoldSeconds / 2);
  EXPECT_TRUE(newLook->isHolding());
  game->director.touchMove(0, at(newLook->newLookYes, {0, -150}));
  frames(NewLook::kHoldSeconds);
  game->director.touchUp(0, at(newLook->newLookYes, {0, -150}));
  EXPECT_TRUE(lookKept()) << "a hold that slid off the tick";
  EXPECT_TRUE(newLook->isOpen());

  game->director.touchDown(0, at(newLook->newLookYes, {40, 0}));
  frames(NewLook::kHoldSeconds + 0.1f);
  EXPECT_FALSE(newLook->isOpen()) << "the card closes by itself";
  game->director.touchUp(0, at(newLook->newLookYes, {40, 0}));
  EXPECT_EQ(lips, 11);
  EXPECT_EQ(dress1, 1);
  EXPECT_EQ(hair, 2);
  EXPECT_EQ(eyeShadow, 0);
  EXPECT_TRUE(isSoundOnOff) << "the sound switch is no part of the look";
  EXPECT_EQ(screen->chosenActivity, 0);
}

TEST_F(NewLookTest, TheCrossOrATapBesideTheCardClosesItAndNothingBehindItIsChosen) {
  struct Case {
    const char* what;
    Vec2 (*where)(const NewLookTest&);
  };
  const Case cases[] = {
      {"the cross", [](const NewLookTest& t) { return t.at(t.newLook->newLookNo); }},
      {"the spa card behind", [](const NewLookTest& t) { return t.at(t.screen->spaButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tap(at(newLook->newLookButton));
    ASSERT_TRUE(newLook->isOpen());
    tap(c.where(*this));
    EXPECT_FALSE(newLook->isOpen());
    frames(0.6f);
    EXPECT_EQ(screen->chosenActivity, 0) << "the card kept the tap from the screen";
    EXPECT_EQ(game->director.runningScene()->children().front(), screen);
  }
  EXPECT_TRUE(lookKept());
}
