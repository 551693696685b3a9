// The title screen through the driver: the buttons sliding in, the looping
// animations, play and more, the keys, and the tall-screen layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenes/menus/menu_session.h"
#include "tests/support/frame_checks.h"

using namespace menus_test;

namespace {
constexpr const char* kOneFrame = "wait 0.0166667";
}

TEST(MainScreen, ButtonsSlideInFromBelowWithAnOvershootWithinAThirdOfASecond) {
  Runner game;
  struct Slide {
    const char* button;
    float restX, restY;
  };
  const Slide slides[] = {{"playButton", 130, 388.96f}, {"moreButton", 121.93f, 193.78f}};
  for (const Slide& s : slides) EXPECT_FLOAT_EQ(node(game, s.button)["y"].num(), -150) << s.button;
  double peak[2] = {-1e9, -1e9};
  for (int frame = 1; frame <= 24; ++frame) {
    game.ok(kOneFrame);
    for (int i = 0; i < 2; ++i) {
      double y = node(game, slides[i].button)["y"].num();
      peak[i] = std::max(peak[i], y);
      if (frame >= 18) {  // 0.3 s: at rest
        EXPECT_NEAR(y, slides[i].restY, 1e-3) << slides[i].button << " frame " << frame;
        EXPECT_NEAR(node(game, slides[i].button)["x"].num(), slides[i].restX, 1e-3);
      }
    }
  }
  for (int i = 0; i < 2; ++i) EXPECT_GT(peak[i], slides[i].restY + 5) << slides[i].button << " overshoots";
}

TEST(MainScreen, TitleFlipsAndHopsAndTheGirlBreathes) {
  Runner game;
  EXPECT_FLOAT_EQ(node(game, "title")["scaleX"].num(), 0.6);
  struct Moment {
    const char* wait;  // to reach this time since the screen appeared
    double time;
    double titleScaleX, titleScaleY, titleY;
    double girlScaleY;
  };
  // The title: flip 0.4 s, rest 1 s, two hops of 50 in 0.6 s, rest 1 s.
  // The girl: y scale to 0.99 in 1 s and back in 1 s.
  const Moment moments[] = {
      {"wait 0.2", 0.2, 0, 1, 835, 0.998},    {"wait 0.2", 0.4, 1, 1, 835, 0.996}, {"wait 0.6", 1.0, 1, 1, 835, 0.99},
      {"wait 0.55", 1.55, 1, 1, 885, 0.9955}, {"wait 0.45", 2.0, 1, 1, 835, 1.0},  {"wait 1.2", 3.2, 0, 1, 835, 0.992},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.time);
    game.ok(m.wait);
    Json title = node(game, "title"), girl = node(game, "girl");
    EXPECT_NEAR(title["scaleX"].num(), m.titleScaleX, 0.02);
    EXPECT_NEAR(title["scaleY"].num(), m.titleScaleY, 0.02);
    EXPECT_NEAR(title["y"].num(), m.titleY, 2.0);
    EXPECT_NEAR(girl["scaleY"].num(), m.girlScaleY, 0.0015);
    EXPECT_FLOAT_EQ(girl["scaleX"].num(), 1.0);
  }
}

TEST(MainScreen, PlayIsTestedWhereTheFingerLiftsAndOpensTheSelectionOnceAfter1_2Seconds) {
  Runner game;
  game.ok("wait 0.3");
  std::string play = centreOf(node(game, "playButton"));
  game.events();
  // Down on play, up elsewhere: nothing.
  game.ok("down " + play);
  game.ok("up 600 100");
  EXPECT_TRUE(soundOps(game).empty());
  EXPECT_TRUE(game.state()["screen"]["touchEnabled"].boolean);
  // Down elsewhere, up on play: the click, and touches go off.
  game.ok("down 600 100");
  game.ok("up " + play);
  EXPECT_FALSE(game.state()["screen"]["touchEnabled"].boolean);
  game.ok("tap playButton");  // not delivered
  EXPECT_EQ(soundOps(game), (std::vector<std::string>{"play Tap_Button.mp3"}));
  game.ok("wait 1.15");
  EXPECT_EQ(game.scene(), "MainScreen");
  game.ok("wait 0.1");
  EXPECT_EQ(game.scene(), "LevelScreen");
  game.ok("wait 2");
  EXPECT_EQ(count(game.events("scene"), "scene", "class", "LevelScreen"), 1);
}

TEST(MainScreen, MoreAndAnyKeyReachTheHostAndTheTitleStays) {
  Runner game;
  game.ok("wait 0.3");
  game.events();
  game.ok("tap moreButton");
  std::vector<Json> all = game.events().items;
  EXPECT_EQ(count(all, "host", "op", "moreApps"), 1);
  EXPECT_EQ(count(all, "log", "text", "more apps requested"), 1);
  EXPECT_EQ(count(all, "sound", "file", "Tap_Button.mp3"), 1);
  for (const char* key : {"key other", "key back"}) game.ok(key);
  all = game.events().items;
  EXPECT_EQ(count(all, "host", "op", "showExitDialog"), 2);
  EXPECT_EQ(count(all, "sound", "op", "stopAll"), 2);
  EXPECT_EQ(count(all, "sound", "file", "particles.mp3"), 2);
  EXPECT_EQ(game.scene(), "MainScreen");
}

// On a 9:16 frame the elements near the top sit 168 higher in the layer's
// space, the layer is squashed to 0.75 and the backdrops are the tall
// pictures at their own scale; touches still land where drawn.
TEST(MenusOnATallScreen, TopElementsAre168HigherBeforeTheSquash) {
  Runner flat("768x1024", testing_support::kLayoutPictures), tall("1080x1920", testing_support::kLayoutPictures);
  auto layerOf = [](Runner& game) { return game.ok("dump")["tree"]["children"][0]; };
  struct Raised {
    const char* node;
    double dy;
  };
  auto compare = [&](std::initializer_list<Raised> rows) {
    for (const Raised& r : rows) {
      SCOPED_TRACE(r.node);
      EXPECT_NEAR(node(tall, r.node)["y"].num() - node(flat, r.node)["y"].num(), r.dy, 1e-3);
      EXPECT_FLOAT_EQ(node(tall, r.node)["x"].num(), node(flat, r.node)["x"].num());
    }
    EXPECT_FLOAT_EQ(layerOf(flat)["scaleY"].num(), 1.0);
    EXPECT_FLOAT_EQ(layerOf(tall)["scaleY"].num(), 0.75);
  };
  auto expectTallBackdrop = [&](const char* picture, const char* tallPicture) {
    EXPECT_EQ(node(flat, "background")["file"].str(), picture);
    EXPECT_EQ(node(tall, "background")["file"].str(), tallPicture);
    for (Runner* game : {&flat, &tall}) {
      EXPECT_FLOAT_EQ(node(*game, "background")["scaleX"].num(), 1.0);
      EXPECT_FLOAT_EQ(node(*game, "background")["scaleY"].num(), 1.0);
    }
  };
  compare({{"snow", 168}, {"title", 168}, {"girl", 168}, {"background", 0}});
  expectTallBackdrop("main_bg.png", "main_bg_tall.png");

  for (Runner* game : {&flat, &tall}) openSelection(*game);
  ASSERT_EQ(tall.scene(), "LevelScreen");
  // The cards spread over the length (screen_edges_test.cpp).
  compare({{"snow", 168}, {"homeButton", 168}, {"background", 0}});
  expectTallBackdrop("level_bg.png", "level_bg_tall.png");

  for (Runner* game : {&flat, &tall}) openActivity(*game, "spaButton");
  ASSERT_EQ(tall.scene(), "Spa");
  EXPECT_NEAR(node(tall, "settingsItem")["y"].num() - node(flat, "settingsItem")["y"].num(), 168, 1e-3);
}
