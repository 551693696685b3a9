// The title, the selection and the open settings panel on every portrait
// shape, through the driver: every button wholly on the frame, round buttons
// drawn round, the selection's cards spread over the length, and the open
// settings clear of the dress-up girl's head.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/scenes/menus/menu_session.h"
#include "tests/support/frame_checks.h"

using namespace menus_test;
using testing_support::ButtonCheck;
using testing_support::expectButtonsOnFrame;
using testing_support::kLayoutPictures;

namespace {

// 9:16 small and large, 3:4 small and large, 19.5:9, 20:9, and 2048x2732,
// a hair wider than 3:4.
const char* const kFrames[] = {"720x1280", "768x1024", "1080x1920", "1080x2340", "1440x3200", "1536x2048", "2048x2732"};

double frameHeight(const std::string& frame) {
  double w = 0, h = 0;
  std::sscanf(frame.c_str(), "%lfx%lf", &w, &h);
  return h;
}

double bottomOf(const Json& n) { return n["screen"][1].num() + n["screen"][3].num(); }

// From the title to the selection, stepping frames until it is built; the
// cards' pulses start with it and first peak together half a second later.
void arriveAtSelectionPeak(Runner& game) {
  game.ok("wait 0.3");
  game.ok("tap playButton");
  for (int frame = 0; frame < 90 && game.scene() != "LevelScreen"; ++frame) game.ok("wait 0.0166667");
  ASSERT_EQ(game.scene(), "LevelScreen");
  game.ok("wait 0.5");
}

}  // namespace

// The check itself: the title as it is built has its play button below the
// frame (it slides in) and its title mid-flip, a sliver.
TEST(ScreenEdges, TheCheckSeesAButtonOffTheFrameAndOneOutOfShape) {
  Runner game;
  EXPECT_NONFATAL_FAILURE(expectButtonsOnFrame(game, "768x1024", {{.name = "playButton"}}), "past the bottom edge");
  game.ok("wait 0.1");
  EXPECT_NONFATAL_FAILURE(expectButtonsOnFrame(game, "768x1024", {{.name = "title", .round = true}}), "drawn");
  EXPECT_NONFATAL_FAILURE(expectButtonsOnFrame(game, "768x1024", {{.name = "noSuchButton"}}), "no node");
}

// At rest, between the buttons' flips; the girl's picture runs past the
// bottom edge, so its end is never seen.
TEST(ScreenEdges, TitleButtonsOnEveryShape) {
  for (const char* frame : kFrames) {
    SCOPED_TRACE(frame);
    Runner game(frame, kLayoutPictures);
    game.ok("wait 3");
    expectButtonsOnFrame(game, frame,
                         {{.name = "title", .round = true},
                          {.name = "playButton", .round = true},
                          {.name = "moreButton", .round = true}});
    EXPECT_GE(bottomOf(node(game, "girl")), frameHeight(frame)) << "the end of the girl's picture shows";
  }
}

// At the cards' peak: whole and round (they pulse on both axes), the lowest
// near the bottom edge, and the highest below the home button on the tall
// shapes, whose extra length the column takes up.
TEST(ScreenEdges, SelectionCardsAtTheirPeakOnEveryShape) {
  for (const char* frame : kFrames) {
    SCOPED_TRACE(frame);
    Runner game(frame, kLayoutPictures);
    arriveAtSelectionPeak(game);
    EXPECT_GT(node(game, "spaButton")["scaleX"].num(), 1.07) << "at the peak";
    expectButtonsOnFrame(game, frame,
                         {{.name = "homeButton", .round = true},
                          {.name = "spaButton", .round = true},
                          {.name = "makeUpButton", .round = true},
                          {.name = "dressUpButton", .round = true}});
    const double height = frameHeight(frame);
    const double band = height - bottomOf(node(game, "spaButton"));
    EXPECT_LT(band / height, 0.12) << "snow below the cards: " << band << " px";
    if (game.state()["game"]["isIphone5"].boolean) {
      EXPECT_LT(band / height, 0.03) << band << " px";
      EXPECT_GT(node(game, "dressUpButton")["screen"][1].num(), bottomOf(node(game, "homeButton")));
    }
  }
}

// Open in the dress-up, where the girl's head is near the top edge: the two
// rows stay wholly on the frame and left of her head (the width of her eyes)
// wherever they come down as far as her hair.
TEST(ScreenEdges, OpenSettingsOnEveryShapeClearOfTheHead) {
  const char* const items[] = {"settingsItem", "levelItem", "soundItem", "musicItem", "shareItem"};
  for (const char* frame : kFrames) {
    SCOPED_TRACE(frame);
    Runner game(frame, kLayoutPictures);
    openSelection(game);
    openActivity(game, "dressUpButton");
    ASSERT_EQ(game.scene(), "DressUP");
    game.ok("tap settingsItem");
    game.ok("wait 1");
    std::vector<ButtonCheck> checks;
    for (const char* item : items) checks.push_back({.name = item, .round = true});
    expectButtonsOnFrame(game, frame, checks);
    const Json eyes = node(game, "eyelashSprite")["screen"];
    const double hairTop = node(game, "hairSprite")["screen"][1].num();
    for (const char* item : items) {
      const Json box = node(game, item)["screen"];
      const bool beside = box[0].num() + box[2].num() < eyes[0].num() || box[0].num() > eyes[0].num() + eyes[2].num();
      EXPECT_TRUE(beside || bottomOf(node(game, item)) < hairTop) << item << " over the girl's head";
    }
  }
}
