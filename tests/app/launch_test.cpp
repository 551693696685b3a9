// Launch through the driver, as a player's device would start the game:
// the screen class and design resolution of each frame shape, the fit
// scales, the music, and background and foreground.
#include <gtest/gtest.h>

#include "tests/support/runner.h"

using testing_support::Json;
using testing_support::Runner;

namespace {
struct FrameCase {
  const char* frame;
  bool tall;
  int designWidth, designHeight;
};
}  // namespace

TEST(Launch, ScreenClassAndDesignResolutionForEachFrameShape) {
  // The tall frames are those whose short side over long side falls below 0.7: 640x960 gives 0.667
  // and 1080x1920 gives 0.5625, while 768x1024 gives 0.75 and a square 1. Orientation does not
  // matter to the class, but 1920x1080 swaps the design size to 1024x768.
  const FrameCase cases[] = {
      {"768x1024", false, 768, 1024}, {"640x960", true, 768, 1024},   {"1080x1920", true, 768, 1024},
      {"800x1280", true, 768, 1024},  {"700x1000", true, 768, 1024},  // 0.7 in floats is just below 0.7
      {"1920x1080", true, 1024, 768}, {"900x900", false, 1024, 1024},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.frame);
    // A fresh game for each shape, so no case inherits the screen class of the one before.
    Runner game(c.frame);
    Json game_state = game.state()["game"];
    EXPECT_EQ(game_state["isIphone5"].boolean, c.tall);
    EXPECT_EQ(game_state["Isiphone5POS"].integer(), c.tall ? 168 : 0);
    EXPECT_EQ(game_state["winSize"][0].integer(), c.designWidth);
    EXPECT_EQ(game_state["winSize"][1].integer(), c.designHeight);
    EXPECT_FLOAT_EQ(game_state["fitScaleX"].num(), 1.0);
    EXPECT_FLOAT_EQ(game_state["fitScaleY"].num(), 1.0);
    EXPECT_EQ(game.scene(), "MainScreen");
  }
}

TEST(Launch, MusicLoopsAtThirtyPercentAndPausesInTheBackground) {
  Runner game;
  // Reading the launch sounds here also keeps them out of the later lists: the exact comparisons
  // below hold only if a sound once reported is not reported again.
  std::vector<Json> sounds = game.events("sound");
  // Must stop the test on failure, because sounds[0] is indexed next.
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["op"].str(), "playMusic");
  EXPECT_EQ(sounds[0]["file"].str(), "glenvary1.m4a");
  EXPECT_TRUE(sounds[0]["loop"].boolean);
  // 0.3 has no exact binary form, hence the tolerance.
  EXPECT_NEAR(game.state()["musicVolume"].num(), 0.3, 1e-6);

  game.ok("background");
  Json paused = game.state();
  EXPECT_TRUE(paused["musicPaused"].boolean);
  EXPECT_FALSE(paused["animating"].boolean);
  std::vector<std::string> ops;
  for (const Json& e : game.events("sound")) ops.push_back(e["op"].str());
  // Compares order as well as content: the music pauses before the effects, and nothing else may
  // sound in between.
  EXPECT_EQ(ops, (std::vector<std::string>{"pauseMusic", "pauseAll"}));
  game.ok("foreground");
  ops.clear();
  for (const Json& e : game.events("sound")) ops.push_back(e["op"].str());
  EXPECT_EQ(ops, (std::vector<std::string>{"resumeMusic", "resumeAll"}));
  EXPECT_FALSE(game.state()["musicPaused"].boolean);
  EXPECT_TRUE(game.state()["animating"].boolean);
}

TEST(Launch, DriverAnswersErrorsAndGoesOn) {
  Runner game;
  Json bad = game.send("fly away");
  EXPECT_FALSE(bad["ok"].boolean);
  EXPECT_FALSE(bad["error"].str().empty());
  EXPECT_FALSE(game.send("node nothingNamedThis")["ok"].boolean);
  // Refused for its value, not its command: the same command with 0.1 succeeds below, on the game
  // that has just turned down three others.
  EXPECT_FALSE(game.send("wait -3")["ok"].boolean);
  EXPECT_TRUE(game.send("wait 0.1")["ok"].boolean);
}
