// The scene skeleton through the driver: every screen builds, takes touches
// and leaves with the back key as a player expects.
#include <gtest/gtest.h>

#include "tests/support/runner.h"

using testing_support::Json;
using testing_support::Runner;

namespace {
std::vector<std::string> soundOps(Runner& game) {
  std::vector<std::string> ops;
  for (const Json& e : game.events("sound"))
    ops.push_back(e["op"].str() + (e.has("file") ? " " + e["file"].str() : ""));
  return ops;
}
}  // namespace

TEST(Navigation, AnyKeyOnTheTitleAsksForTheExitDialogAndStays) {
  Runner game;
  game.events();
  for (const char* key : {"key other", "key back"}) {
    SCOPED_TRACE(key);
    game.ok(key);
    EXPECT_EQ(soundOps(game), (std::vector<std::string>{"stopAll", "play particles.mp3"}));
    game.ok(key);
    std::vector<Json> all = game.events().items;
    int dialogs = 0;
    for (const Json& e : all) dialogs += e["type"].str() == "host" && e["op"].str() == "showExitDialog";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(game.scene(), "MainScreen");
  }
  // Answering no keeps the game; yes ends the process cleanly.
  EXPECT_FALSE(game.ok("dialog no")["quit"].boolean);
  EXPECT_EQ(game.scene(), "MainScreen");
  EXPECT_TRUE(game.ok("dialog yes")["quit"].boolean);
  EXPECT_EQ(game.waitForExit(), 0);
}

TEST(Navigation, BackKeyLeadsFromEachActivityToTheSelectionAndOnToTheTitle) {
  Runner game;
  game.ok("wait 0.5");  // the buttons slide in from below the screen
  game.ok("tap playButton");
  game.ok("wait 1.3");
  ASSERT_EQ(game.scene(), "LevelScreen");
  struct Pick {
    const char* picture;
    const char* screen;
    int level;  // what the activity stores in Currant_Level for the share capture
  };
  for (Pick p : {Pick{"spaButton", "Spa", 1}, Pick{"makeUpButton", "makeUp", 2}, Pick{"dressUpButton", "DressUP", 3}}) {
    SCOPED_TRACE(p.screen);
    game.ok("wait 2");  // the entry bounce settles
    game.ok(std::string("tap ") + p.picture);
    game.ok("wait 0.6");
    ASSERT_EQ(game.scene(), p.screen);
    EXPECT_EQ(game.state()["game"]["Currant_Level"].integer(), p.level);
    game.events();
    game.ok("key other");
    EXPECT_EQ(game.scene(), p.screen) << "other keys are ignored";
    game.ok("key back");
    EXPECT_EQ(game.scene(), "LevelScreen");
    EXPECT_EQ(soundOps(game), (std::vector<std::string>{"stopAll", "play btn_click.mp3"}));
  }
  game.ok("key back");
  EXPECT_EQ(game.scene(), "MainScreen");
}

TEST(Navigation, PlayIsPressedOnceAndTouchesAreOffUntilTheSwitch) {
  Runner game;
  game.ok("wait 0.5");
  game.ok("tap playButton");
  EXPECT_FALSE(game.state()["screen"]["touchEnabled"].boolean);
  game.ok("tap playButton");  // not delivered
  game.ok("wait 1.0");
  EXPECT_EQ(game.scene(), "MainScreen");
  game.ok("wait 0.3");
  EXPECT_EQ(game.scene(), "LevelScreen");
  int switches = 0;
  for (const Json& e : game.events("scene")) switches += e["class"].str() == "LevelScreen";
  EXPECT_EQ(switches, 1);
}
