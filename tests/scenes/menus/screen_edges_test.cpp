// The title, the selection and the open settings panel on every portrait
// shape, through the driver: every button wholly on the frame and round
// buttons drawn round.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/scenes/menus/menu_session.h"
#include "tests/support/frame_checks.h"

using namespace menus_test;
using testing_support::ButtonCheck;
using testing_support::expectButtonsOnFrame;

// The check itself: the title as it is built has its play button below the
// frame (it slides in) and its title mid-flip, a sliver.
TEST(ScreenEdges, TheCheckSeesAButtonOffTheFrameAndOneOutOfShape) {
  Runner game;
  EXPECT_NONFATAL_FAILURE(expectButtonsOnFrame(game, "768x1024", {{.name = "playButton"}}), "past the bottom edge");
  game.ok("wait 0.1");
  EXPECT_NONFATAL_FAILURE(expectButtonsOnFrame(game, "768x1024", {{.name = "title", .round = true}}), "drawn");
  EXPECT_NONFATAL_FAILURE(expectButtonsOnFrame(game, "768x1024", {{.name = "noSuchButton"}}), "no node");
}
