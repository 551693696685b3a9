// The selection's entry, in process on every frame shape: the cards drop in
// one after another from a little above and land exactly where the layout
// puts them, a card can be chosen wherever it is drawn meanwhile, and the spa
// card wiggles when nothing is touched until a touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/game_state.h"
#include "scenes/activity/guide.h"
#include "scenes/menus/level_screen.h"
#include "tests/scenes/menus/in_process_menus.h"

using namespace engine;
using menus_test::Frame;
using menus_test::InProcessMenus;

namespace {

const Frame kFrames[] = {{768, 1024}, {1080, 1920}, {1080, 2340}, {1440, 3200}, {1536, 2048}};

// In the order they come in.
constexpr Sprite* LevelScreen::*kCards[] = {&LevelScreen::spaButton, &LevelScreen::makeUpButton,
                                            &LevelScreen::dressUpButton};

struct Pose {
  Vec2 position;
  float scaleX, scaleY;
};
Pose poseOf(const Sprite* card) { return {card->position(), card->scaleX(), card->scaleY()}; }

class LevelEntry : public InProcessMenus {
 protected:
  static LevelScreen* show(Director& director) {
    director.runWithScene(LevelScreen::createScene());
    return static_cast<LevelScreen*>(director.runningScene()->children().front());
  }
  static void frames(Director& director, int count) {
    for (int i = 0; i < count; ++i) director.frame(1.0f / 60);
  }
  // A finger down and up on the middle of the node as it is drawn now.
  static void tapOn(Director& director, const Node* node) {
    const Rect box = node->worldBox();
    const Vec2 at = director.viewToFrame(
        director.convertToView({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}));
    director.touchDown(0, at);
    director.touchUp(0, at);
  }
};

}  // namespace

TEST_F(LevelEntry, TheCardsDropInOneAfterAnotherAndLandExactlyOnTheirLayout) {
  for (Frame f : kFrames) {
    SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
    auto engine = launch(f);
    Director& director = engine->director;
    Levelmove = 0;  // no entry: the cards as laid out
    LevelScreen* still = LevelScreen::create();
    ASSERT_TRUE(still);
    Pose layout[3];
    for (int i = 0; i < 3; ++i) layout[i] = poseOf(still->*kCards[i]);

    Levelmove = 1;
    LevelScreen* selection = show(director);
    int firstMove[3] = {-1, -1, -1};
    bool overshot[3] = {};
    for (int i = 0; i < 3; ++i) {
      const Sprite* card = selection->*kCards[i];
      EXPECT_GT(card->positionY(), layout[i].position.y + 100) << i << ": starts above its place";
      EXPECT_EQ(card->opacity(), 0) << i << ": hidden until its turn";
    }
    const float startY[3] = {(selection->*kCards[0])->positionY(), (selection->*kCards[1])->positionY(),
                             (selection->*kCards[2])->positionY()};
    for (int frame = 1; frame <= 30; ++frame) {  // half a second: before the pulses first peak
      frames(director, 1);
      for (int i = 0; i < 3; ++i) {
        const float y = (selection->*kCards[i])->positionY();
        if (firstMove[i] < 0 && y < startY[i]) firstMove[i] = frame;
        overshot[i] = overshot[i] || y < layout[i].position.y - 1;
      }
    }
    EXPECT_GT(firstMove[0], 0);
    EXPECT_GT(firstMove[1], firstMove[0]) << "one after another";
    EXPECT_GT(firstMove[2], firstMove[1]) << "one after another";
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const Sprite* card = selection->*kCards[i];
      EXPECT_TRUE(overshot[i]) << "a small bounce past its place";
      EXPECT_EQ(card->position(), layout[i].position) << "landed exactly";
      EXPECT_EQ(card->opacity(), 255);
    }
    frames(director, 60);  // 1.5 s: every pulse rests at the laid-out scale
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const Pose now = poseOf(selection->*kCards[i]);
      EXPECT_EQ(now.position, layout[i].position);
      EXPECT_EQ(now.scaleX, layout[i].scaleX);
      EXPECT_EQ(now.scaleY, layout[i].scaleY);
    }
  }
}

TEST_F(LevelEntry, ACardIsChosenWhereItIsDrawnDuringTheEntryButNotBeforeItShows) {
  auto engine = launch({768, 1024});
  Director& director = engine->director;
  LevelScreen* selection = show(director);
  frames(director, 2);
  ASSERT_EQ(selection->dressUpButton->opacity(), 0);
  tapOn(director, selection->dressUpButton);
  EXPECT_EQ(selection->chosenActivity, 0) << "the dress-up card is not there yet";

  // The spa card comes first: a quick tap finds it on its way down.
  const float atTap = selection->spaButton->positionY();
  ASSERT_GT(selection->spaButton->opacity(), 0);
  tapOn(director, selection->spaButton);
  EXPECT_EQ(selection->chosenActivity, 1);
  frames(director, 20);  // before the chosen activity opens
  EXPECT_LT(selection->spaButton->positionY(), atTap - 50) << "the press left the drop going";
  EXPECT_EQ(selection->spaButton->opacity(), 255);
}

TEST_F(LevelEntry, TheSpaCardWigglesAfterAWhileWithNoTouchUntilATouch) {
  auto engine = launch({768, 1024});
  Director& director = engine->director;
  LevelScreen* selection = show(director);
  auto* hint = static_cast<IdleHint*>(selection->childByName("idleHint"));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->target(), selection->spaButton);
  frames(director, 3 * 60);
  EXPECT_FALSE(hint->showing()) << "not while the entry plays and just after";
  float turned = 0;
  for (int frame = 0; frame < 90; ++frame) {
    frames(director, 1);
    turned = std::max(turned, std::fabs(selection->spaButton->rotation()));
  }
  EXPECT_TRUE(hint->showing());
  EXPECT_GT(turned, 2) << "the card rocks";
  director.touchDown(0, {700, 600});  // on the snow, away from the cards
  EXPECT_FALSE(hint->showing());
  EXPECT_EQ(selection->spaButton->rotation(), 0) << "put back at once";
  director.touchUp(0, {700, 600});
}
