// The activity selection through the driver: the entry bounce, the drag of
// the pictures with its limits, home on touch begin, pictures on touch end
// and the half-second timer, and the drifting clouds.
#include <gtest/gtest.h>

#include "tests/scenes/menus/menu_session.h"

using namespace menus_test;

namespace {
double contentY(Runner& game) { return node(game, "contentLayer")["y"].num(); }

// Presses play and steps frame by frame until the selection appears, so the
// screen's own clock starts at the next wait.
void arriveAtSelection(Runner& game) {
  game.ok("wait 0.3");
  game.ok("tap playButton");
  for (int frame = 0; frame < 90 && game.scene() != "LevelScreen"; ++frame) game.ok("wait 0.0166667");
  ASSERT_EQ(game.scene(), "LevelScreen");
}
}  // namespace

TEST(LevelScreen, BouncesInThenDragsWithinItsLimitsWithNoDeadZone) {
  Runner game;
  arriveAtSelection(game);
  game.ok("wait 0.5");
  EXPECT_NEAR(contentY(game), -130, 5);  // within a frame
  for (const char* picture : {"spaButton", "makeUpButton", "dressUpButton"}) {
    Json card = node(game, picture);
    EXPECT_NEAR(card["scaleX"].num(), 1.08, 0.01) << picture << " pulses";
    EXPECT_FLOAT_EQ(card["scaleY"].num(), card["scaleX"].num()) << picture << " pulses on both axes";
  }
  game.ok("wait 1.0");
  EXPECT_NEAR(contentY(game), 100, 5);
  game.ok("wait 0.6");
  EXPECT_FLOAT_EQ(contentY(game), 100);

  // Frame pixels and design points agree on this frame; frame y grows downwards.
  struct Step {
    const char* command;
    double layerY;
    const char* limitLog;  // logged when the layer is held at a limit
  };
  // clang-format off
  const Step steps[] = {
      {"down 700 600", 100, nullptr},
      {"move 700 550", 100, "Come...100"},   // up 50 past the top limit
      {"move 700 580", 70, nullptr},         // back down 30: follows at once
      {"move 700 1000", -130, "Come...-130"},
      {"move 700 990", -120, nullptr},
  };
  // clang-format on
  game.events();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    game.ok(s.command);
    EXPECT_NEAR(contentY(game), s.layerY, 1e-3);
    std::vector<Json> all = game.events().items;
    if (s.limitLog) {
      EXPECT_EQ(count(all, "log", "text", s.limitLog), 1);
    }
    if (std::string(s.command).rfind("move", 0) == 0) {
      EXPECT_EQ(count(all, "log", "text", "bgLayer " + std::to_string(s.layerY)), 1);
    }
  }
  EXPECT_EQ(game.state()["screen"]["isDragging"].integer(), 1);
  // Lifting the finger away from the pictures only ends the drag.
  game.ok("up 700 990");
  EXPECT_EQ(game.state()["screen"]["isDragging"].integer(), 0);
  EXPECT_TRUE(soundOps(game).empty());

  // The pictures stay where they are drawn while the layer is dragged:
  // (160, 724) is on the spa picture, not on the make-up picture a riding
  // layer would have brought there.
  game.ok("down 160 724");
  game.ok("up 160 724");
  EXPECT_EQ(game.state()["screen"]["chosenActivity"].integer(), 1);
  game.ok("wait 0.6");
  EXPECT_EQ(game.scene(), "Spa");
}

TEST(LevelScreen, HomeActsOnTouchBeginAndPicturesOnTouchEnd) {
  Runner game;
  openSelection(game);
  std::string home = centreOf(node(game, "homeButton"));
  game.events();
  game.ok("down " + home);
  EXPECT_EQ(game.scene(), "MainScreen") << "before the finger is lifted";
  // The title plays its own sound as it is built.
  EXPECT_EQ(soundOps(game), (std::vector<std::string>{"play Tap_Button.mp3", "play glenvary_title.mp3"}));
  game.ok("up " + home);

  openSelection(game);
  std::string spa = centreOf(node(game, "spaButton"));
  game.events();
  game.ok("down " + spa);
  game.ok("wait 0.6");
  EXPECT_TRUE(soundOps(game).empty());
  EXPECT_EQ(game.state()["screen"]["chosenActivity"].integer(), 0);
  game.ok("up " + spa);
  EXPECT_EQ(soundOps(game), (std::vector<std::string>{"play btn_click.mp3"}));
  EXPECT_EQ(game.state()["screen"]["chosenActivity"].integer(), 1);
  game.ok("wait 0.45");
  EXPECT_EQ(game.scene(), "LevelScreen");
  game.ok("wait 0.1");
  EXPECT_EQ(game.scene(), "Spa");
}

TEST(LevelScreen, ASecondPictureWithinHalfASecondOpensOnlyTheSecondOnTheFirstTimer) {
  Runner game;
  openSelection(game);
  game.events();
  game.ok("tap spaButton");
  game.ok("wait 0.2");
  game.ok("tap makeUpButton");
  EXPECT_EQ(game.state()["screen"]["chosenActivity"].integer(), 3);
  game.ok("wait 0.2");  // 0.43 s after the first
  EXPECT_EQ(game.scene(), "LevelScreen");
  game.ok("wait 0.1");  // past the first timer, before a re-armed one
  EXPECT_EQ(game.scene(), "makeUp");
  game.ok("wait 0.5");
  std::vector<Json> all = game.events().items;
  EXPECT_EQ(count(all, "sound", "file", "btn_click.mp3"), 2);
  std::vector<std::string> switches;
  for (const Json& e : all)
    if (e["type"].str() == "scene") switches.push_back(e["class"].str());
  EXPECT_EQ(switches, (std::vector<std::string>{"makeUp"}));
}

TEST(LevelScreen, CloudsDriftRightMirroredAndBackUnmirrored) {
  Runner game;
  arriveAtSelection(game);
  struct Moment {
    double wait;
    const char* cloud;
    double x, y, scaleX;
  };
  // Times since the screen appeared: 14.5 s, then 22.5 s.
  // Upper: 10 s to (-40, 750), mirrored 10 s to (1000, 750), unmirrored back.
  // Lower: 15 s to (-70, 600), mirrored 15 s to (1000, 500), unmirrored back.
  // clang-format off
  const Moment moments[] = {
      {14.5, "upperCloud", 428, 750, -1}, {0, "lowerCloud", -70, 600, 1},
      {8.0, "upperCloud", 740, 750, 1},   {0, "lowerCloud", 465, 550, -1},
  };
  // clang-format on
  for (const Moment& m : moments) {
    if (m.wait > 0) game.ok("wait " + std::to_string(m.wait));
    SCOPED_TRACE(m.cloud);
    Json cloud = node(game, m.cloud);
    EXPECT_NEAR(cloud["x"].num(), m.x, 5);
    EXPECT_NEAR(cloud["y"].num(), m.y, 1);
    EXPECT_FLOAT_EQ(cloud["scaleX"].num(), m.scaleX);
  }
}
