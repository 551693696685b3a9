// The dress-up scene through the driver, as a player meets it: the look it
// opens with, the category taps that zoom the girl and swap the strips, the
// item buttons, a press that turns into a scroll, the leave button, and the
// two frame shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "tests/scenes/dressup/dress_up_session.h"
#include "tests/support/frame_checks.h"

using namespace dressup_session;

namespace {

constexpr double kTolerance = 0.01;
// The shown strip's corner on 3:4, centring it in the side panel.
constexpr double kStripX = 635, kStripY = 242.97;

std::string strip(int i) { return "itemStrips[" + std::to_string(i) + "]"; }
std::string thumb(int i) { return "categoryThumb[" + std::to_string(i) + "]"; }
std::string button(int tag) { return "itemButton[" + std::to_string(tag) + "]"; }

Json node(Runner& game, const std::string& name) { return game.ok("node " + name)["node"]; }

void expectAt(const Json& n, double x, double y) {
  EXPECT_NEAR(n["x"].num(), x, kTolerance) << n["name"].str();
  EXPECT_NEAR(n["y"].num(), y, kTolerance) << n["name"].str();
}

int countType(const Json& tree, const std::string& type) {
  int n = tree["type"].str() == type;
  for (const Json& child : tree["children"].items) n += countType(child, type);
  return n;
}

std::optional<engine::Image> readPicture(const std::string& path) {
  std::optional<std::vector<unsigned char>> bytes = engine::FileSystem::readFile(path);
  if (!bytes) return std::nullopt;
  return engine::decodePng(bytes->data(), bytes->size(), path);
}

// The largest difference of the colour channels at one pixel.
int colourDistance(const engine::Image& a, const engine::Image& b, int x, int y) {
  int most = 0;
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
  return most;
}

// The share of the pixels in a node's screen box that differ by more than
// `by` in some colour channel between two pictures of the frame.
double changedShare(const engine::Image& a, const engine::Image& b, const Json& node, int by) {
  const Json& box = node["screen"];
  const int left = std::max(0, static_cast<int>(box[0].num())), top = std::max(0, static_cast<int>(box[1].num()));
  const int right = std::min(a.width, static_cast<int>(box[0].num() + box[2].num()));
  const int bottom = std::min(a.height, static_cast<int>(box[1].num() + box[3].num()));
  int changed = 0, all = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x, ++all) changed += colourDistance(a, b, x, y) > by;
  return all ? static_cast<double>(changed) / all : 0;
}

// Centre of a node on screen, in frame pixels.
struct Pixel {
  double x, y;
};
Pixel centreOf(Runner& game, const std::string& name) {
  Json box = node(game, name)["screen"];
  return {box[0].num() + box[2].num() / 2, box[1].num() + box[3].num() / 2};
}

std::string at(const char* command, Pixel p) {
  return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

}  // namespace

TEST(DressUpScene, FreshStartShowsTheDefaultLookWithTheDressStripOnScreen) {
  Runner game;
  ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
  Json state = game.state();
  EXPECT_EQ(state["game"]["Currant_Level"].integer(), 3) << "the share capture leaves the strips out";
  EXPECT_EQ(state["screen"]["settingPanel"]["isMenuOpen"].integer(), 0);
  EXPECT_EQ(state["screen"]["categoryThumbFiles"].size(), 7u);

  Json tree = game.ok("dump")["tree"];
  struct Look {
    const char* member;
    const char* file;
    bool visible;
  };
  const Look looks[] = {
      {"eyeballSprite", "eyeball_dressup_1.png", true},
      {"eyelashSprite", "eyelesh_dressup_2.png", true},
      {"eyeShadowSprite", "eyesadow_dressup_1.png", false},
      {"blushSprite", "blush_dressup_1.png", false},
      {"lipsSprite", "lipstic_dressup_11.png", true},
      {"hairSprite", "dressup_hair_2.png", true},
      {"earringSprite", "dressup_earring_11.png", true},
      {"necklaceSprite", "dressup_nacklece_11.png", true},
      {"bindiSprite", "bindi_11.png", true},
      {"tikaSprite", "tiko_makeup_11.png", true},
      {"dressSprite", "dress_1.png", true},
      {"handItemSprite", "hand_item_11.png", true},
      {"sidePanel", "side_pannel.png", true},
      {"arrowNext", "next.png", false},
      {"arrowPrev", "prev.png", false},
  };
  for (const Look& look : looks) {
    const Json* n = findNode(tree, look.member);
    ASSERT_NE(n, nullptr) << look.member;
    EXPECT_EQ((*n)["file"].str(), look.file) << look.member;
    EXPECT_EQ((*n)["visible"].boolean, look.visible) << look.member;
  }
  EXPECT_EQ((*findNode(tree, "arrowNext"))["opacity"].integer(), 150);
  EXPECT_EQ((*findNode(tree, "sidePanel"))["tag"].integer(), 5000);
  const Json& next = *findNode(tree, "nextButton");
  expectAt(next, 713.97, 950);
  EXPECT_EQ(next["z"].integer(), 20);

  // Back to front, as the girl is drawn: blush and lips go over everything.
  const Json* girl = findNode(tree, "characterLayer");
  ASSERT_NE(girl, nullptr);
  expectAt(*girl, 0, 0);
  EXPECT_DOUBLE_EQ((*girl)["scaleX"].num(), 1.0);
  std::vector<std::string> stack;
  for (const Json& child : (*girl)["children"].items) stack.push_back(child["name"].str());
  EXPECT_EQ(stack,
            (std::vector<std::string>{"eyeWhiteSprite", "eyeballSprite", "character", "handItemSprite", "dressSprite",
                                      "necklaceSprite", "eyeShadowSprite", "eyelashSprite", "hairSprite",
                                      "earringSprite", "bindiSprite", "tikaSprite", "blushSprite", "lipsSprite"}));
  EXPECT_NEAR((*findNode(tree, "earringSprite"))["scaleX"].num(), 0.95, 1e-6);
  EXPECT_NEAR((*findNode(tree, "bindiSprite"))["scaleY"].num(), 0.33, 1e-6);
  EXPECT_NEAR((*findNode(tree, "tikaSprite"))["scaleX"].num(), 0.5, 1e-6);

  // Five reachable category thumbnails, a sixth off-screen, no seventh.
  const char* thumbFiles[] = {"hair_thumb.png",    "nacklece_thumb.png",  "dress_thumb.png",
                              "earring_thumb.png", "hand_item_thumb.png", "bindi_thumb_dressup.png"};
  for (int i = 1; i <= 6; ++i) {
    const Json* t = findNode(tree, thumb(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ((*t)["file"].str(), thumbFiles[i - 1]);
    if (i <= 5) expectAt(*t, 85, 752 - 120 * (i - 1));
  }
  expectAt(*findNode(tree, thumb(6)), -268, 650);
  EXPECT_EQ(findNode(tree, thumb(7)), nullptr);

  // Only the dress strip is in sight; every strip carries its buttons, and
  // its none tile one step above the last item.
  const int buttons[] = {10, 10, 8, 10, 5, 10, 10};
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(strip(i));
    const Json* s = findNode(tree, strip(i));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ((*s)["tag"].integer(), 5000 + i);
    EXPECT_EQ(countType(*s, "Button"), buttons[i - 1] + 1) << "its items and the none tile";
    const Json* none = findNode(*s, button(100 * i));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ((*none)["file"].str(), "item_none.png");
    if (i == 3) {
      expectAt(*s, kStripX, kStripY);
    } else {
      expectAt(*s, 6650, i == 1 ? 240 : 290);
      EXPECT_GE((*s)["screen"][0].num(), 768);
    }
  }
  // Only the strip on screen holds its thumbnails; parked ones get theirs when chosen.
  EXPECT_EQ((*findNode(tree, button(303)))["file"].str(), "dress_thumb_3.png");
  const Json& handThird = *findNode(tree, button(503));
  EXPECT_EQ(handThird["tag"].integer(), 503);
  EXPECT_EQ(handThird["file"].str(), "");
  expectAt(handThird, 55, 420);
  expectAt(*findNode(tree, button(500)), 55, 840);  // above item 5, at the top end
  const Json& tikaTenth = *findNode(tree, button(710));
  EXPECT_EQ(tikaTenth["tag"].integer(), 710);
  EXPECT_EQ(tikaTenth["file"].str(), "");
  expectAt(tikaTenth, 45, 1100);
}

TEST(DressUpScene, CategoryTapZoomsTheGirlAndBringsItsStripInAfterTheOthersLeft) {
  Runner game;
  ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
  struct Zoom {
    double y, scale;
  };
  const Zoom face{-160, 1.12}, wholeGirl{0, 1};
  struct Case {
    int category;
    Zoom zoom;
  };
  // The same category twice in a row: after its pulse a tap counts again.
  const Case cases[] = {{1, face}, {2, face}, {3, wholeGirl}, {4, face}, {5, wholeGirl}, {5, wholeGirl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(thumb(c.category));
    game.events();
    game.ok("tap " + thumb(c.category));
    game.ok("tap " + thumb(c.category));  // during the pulse: ignored
    EXPECT_GT(node(game, thumb(c.category))["actions"].integer(), 0);

    game.ok("wait 0.1");
    for (int i = 1; i <= 7; ++i) EXPECT_GT(node(game, strip(i))["x"].num(), kStripX + 1) << "nothing is in yet";

    game.ok("wait 0.2");  // the others have left; the chosen strip is on its way in
    for (int i = 1; i <= 7; ++i) {
      Json s = node(game, strip(i));
      if (i == c.category) {
        EXPECT_GT(s["x"].num(), kStripX + 1);
        EXPECT_LT(s["x"].num(), 900 - 1);
      } else {
        expectAt(s, 900, 290);
      }
    }
    Json girl = node(game, "characterLayer");
    expectAt(girl, 0, c.zoom.y);
    EXPECT_NEAR(girl["scaleX"].num(), c.zoom.scale, 1e-4);
    EXPECT_NEAR(girl["scaleY"].num(), c.zoom.scale, 1e-4);

    game.ok("wait 0.2");
    expectAt(node(game, strip(c.category)), kStripX, kStripY);
    Json t = node(game, thumb(c.category));
    EXPECT_EQ(t["actions"].integer(), 0);
    EXPECT_NEAR(t["scaleX"].num(), 1.0, 1e-4);
    EXPECT_EQ(count(soundPlays(game), "play Tap_Button.mp3"), 1);
    EXPECT_TRUE(node(game, "sidePanel")["visible"].boolean);
  }
}

TEST(DressUpScene, AQuickSecondChoiceLeavesOnlyItsOwnStripOnScreen) {
  Runner game;
  ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
  game.ok("tap " + thumb(1));
  game.ok("wait 0.1");
  game.ok("tap " + thumb(3));  // while the hair strip still waits to come in
  game.ok("wait 0.6");
  for (int i = 1; i <= 7; ++i) {
    Json s = node(game, strip(i));
    if (i == 3)
      expectAt(s, kStripX, kStripY);
    else
      expectAt(s, 900, 290);
  }
  Json girl = node(game, "characterLayer");
  expectAt(girl, 0, 0);
  EXPECT_NEAR(girl["scaleX"].num(), 1.0, 1e-4);
}

TEST(DressUpScene, EachItemButtonPutsItsItemOnWithItsBursts) {
  Runner game;
  ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
  struct Case {
    int category, item;
    const char* look;
    const char* file;
    const char* selection;  // empty: the choice changes only the picture
  };
  // Items at the top of each strip, in sight without scrolling.
  const Case cases[] = {
      {1, 9, "hairSprite", "dressup_hair_9.png", "hair"},
      {2, 8, "necklaceSprite", "dressup_nacklece_8.png", "nackless1"},
      {3, 6, "dressSprite", "dress_6.png", "dress1"},
      {4, 10, "earringSprite", "dressup_earring_10.png", "earring1"},
      {5, 3, "handItemSprite", "hand_item_3.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    game.ok("tap " + thumb(c.category));
    game.ok("wait 1");  // the strip is in and earlier bursts are over
    Json before = game.state()["game"];
    game.events();
    game.ok("tap " + button(100 * c.category + c.item));

    EXPECT_EQ(soundPlays(game), (std::vector<std::string>{"play btn_click.mp3", "play dianti2.mp3"}));
    Json tree = game.ok("dump")["tree"];
    const Json& look = *findNode(tree, c.look);
    EXPECT_EQ(look["file"].str(), c.file);
    Json after = game.state()["game"];
    for (const char* key : {"hair", "nackless1", "dress1", "earring1", "BindiNo", "TikaNo", "HandItemNo"}) {
      int expected = key == std::string(c.selection) ? c.item : before[key].integer();
      EXPECT_EQ(after[key].integer(), expected) << key;
    }

    // Where the bursts land, from the new picture's place and unscaled size.
    double x = look["x"].num(), y = look["y"].num(), w = look["size"][0].num(), h = look["size"][1].num();
    struct Spot {
      const char* parent;
      double x, y;
      int z;
    };
    std::vector<Spot> expected;
    switch (c.category) {
      case 1: expected = {{"characterLayer", x, y + h / 2 - 70, 10}}; break;
      case 2: expected = {{"characterLayer", x, y + h / 2 - 30, 0}}; break;
      case 3: expected = {{"", 389.99, 471.07, 2}}; break;  // on the scene layer, over the skirt
      case 4: expected = {{"characterLayer", x, y, 10}}; break;
      case 5:
        expected = {{"characterLayer", x - w / 2, y - h / 2, 0}, {"characterLayer", x + w / 2, y + h / 2, 0}};
        break;
    }
    std::vector<Placed> bursts;
    collect(tree, "toolCompleteBurst", bursts);
    ASSERT_EQ(bursts.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(bursts[k].parent, expected[k].parent);
      EXPECT_EQ((*bursts[k].node)["file"].str(), "ToolCompleteParticle.plist");
      expectAt(*bursts[k].node, expected[k].x, expected[k].y);
      EXPECT_EQ((*bursts[k].node)["z"].integer(), expected[k].z);
      EXPECT_DOUBLE_EQ((*bursts[k].node)["scaleX"].num(), 1.0);
    }
  }
  game.ok("wait 1.5");
  std::vector<Placed> left;
  collect(game.ok("dump")["tree"], "toolCompleteBurst", left);
  EXPECT_TRUE(left.empty()) << "finished bursts take themselves away";

  // Choices survive leaving and coming back, except the hand item.
  ASSERT_NO_FATAL_FAILURE(leaveAtOnce(game));
  ASSERT_NO_FATAL_FAILURE(enterFromSelection(game));
  Json tree = game.ok("dump")["tree"];
  for (const Case& c : cases) {
    const char* shown = c.category == 5 ? "hand_item_11.png" : c.file;
    EXPECT_EQ((*findNode(tree, c.look))["file"].str(), shown) << c.look;
  }
  EXPECT_EQ(game.state()["game"]["HandItemNo"].integer(), 11);
}

TEST(DressUpScene, APressThatBecomesAScrollOrSlidesOffChangesNothing) {
  Runner game;
  ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
  struct Case {
    const char* what;
    double dx, dy;  // where the finger goes before it is lifted
    bool scrolls;
  };
  const Case cases[] = {
      {"dragged up the strip", 0, -240, true},
      {"slid off to the left", -90, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json before = game.state()["game"];
    double buttonY = node(game, button(306))["screen"][1].num();
    game.events();
    Pixel p = centreOf(game, button(306));
    game.ok(at("down", p));
    for (int step = 1; step <= 4; ++step) {
      game.ok(at("move", {p.x + c.dx * step / 4, p.y + c.dy * step / 4}));
      game.ok("wait 0.02");
    }
    game.ok("wait 0.15");  // held still before the lift: no fling
    game.ok(at("up", {p.x + c.dx, p.y + c.dy}));
    game.ok("wait 0.4");  // any spring-back settles

    EXPECT_TRUE(soundPlays(game).empty());
    EXPECT_EQ(game.state()["game"]["dress1"].integer(), before["dress1"].integer());
    EXPECT_EQ(node(game, "dressSprite")["file"].str(), "dress_1.png");
    std::vector<Placed> bursts;
    collect(game.ok("dump")["tree"], "toolCompleteBurst", bursts);
    EXPECT_TRUE(bursts.empty());
    double movedBy = node(game, button(306))["screen"][1].num() - buttonY;
    if (c.scrolls)
      EXPECT_LT(movedBy, -100) << "the strip scrolled with the finger";
    else
      EXPECT_NEAR(movedBy, 0, 0.5);
  }

  // The scroll brought the fourth dress into sight; choosing it sticks.
  game.ok("tap " + button(304));
  EXPECT_EQ(node(game, "dressSprite")["file"].str(), "dress_4.png");
  EXPECT_EQ(game.state()["game"]["dress1"].integer(), 4);
  ASSERT_NO_FATAL_FAILURE(leaveAtOnce(game));
  ASSERT_NO_FATAL_FAILURE(enterFromSelection(game));
  EXPECT_EQ(node(game, "dressSprite")["file"].str(), "dress_4.png");
}

// The first tap starts the finale (its stage and photo are tested in-process),
// whose done button leads on; a second tap during the show leads on at once.
TEST(DressUpScene, TheLeaveButtonStartsTheFinaleThenLeadsToTheSelectionAtAnyMoment) {
  Runner game;
  ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
  struct Case {
    const char* moment;
    std::vector<std::string> before;
    bool waits;  // for the ending, else a second tap
  };
  const Case cases[] = {
      {"as the scene opens", {}, true},
      {"while a strip slides and the girl zooms", {"tap " + thumb(1), "wait 0.1"}, false},
      {"while the pulse of a thumbnail runs", {"tap " + thumb(4)}, false},
      {"right after an item, its bursts still going", {"tap " + button(306)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    for (const std::string& command : c.before) game.ok(command);
    game.events();
    game.ok("tap nextButton");
    EXPECT_EQ(game.scene(), "DressUP");
    EXPECT_TRUE(game.state()["screen"]["ending"].boolean);
    EXPECT_EQ(game.state()["screen"]["finale"].integer(), 1);
    EXPECT_EQ(soundPlays(game), (std::vector<std::string>{"play btn_click.mp3", "play finale_show.mp3"}));
    if (c.waits) {
      game.ok("wait 5.8");
      EXPECT_EQ(game.state()["screen"]["finale"].integer(), 2);
      game.ok("tap finaleDone");
    } else {
      game.ok("tap nextButton");
      EXPECT_EQ(soundPlays(game), (std::vector<std::string>{"play btn_click.mp3", "stopAll"}));
    }
    EXPECT_EQ(game.scene(), "LevelScreen");
    ASSERT_NO_FATAL_FAILURE(enterFromSelection(game));
  }
}

TEST(DressUpScene, FitsTheThreeByFourAndTheNineBySixteenFrames) {
  struct Frame {
    const char* size;
    bool tall;
    double layerScaleY;
    const char* backdrop;
    double backgroundScaleY, nextY;
    double startY, startScale, faceY, faceScale;
  };
  const Frame frames[] = {
      {"768x1024", false, 1.0, "dressup_bg.png", 1.0, 950, 0, 1.0, -160, 1.12},
      // The girl's soles (134) on the rug (-60) at 1.3 times, her eyes (869)
      // at 757.54 at 1.09 times that; the layer scales about y 512.
      {"1080x1920", true, 0.75, "dressup_bg_tall.png", 1.0, 950 + 168, -60 - 512 + 378 * 1.3, 1.3,
       757.54 - 512 - 357 * 1.3 * 1.09, 1.3 * 1.09},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.size);
    Runner game(f.size, testing_support::kLayoutPictures);
    ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
    ASSERT_EQ(game.state()["game"]["isIphone5"].boolean, f.tall);
    Json tree = game.ok("dump")["tree"];
    const Json& layer = tree["children"][0];
    EXPECT_EQ(layer["type"].str(), "DressUP");
    EXPECT_NEAR(layer["scaleY"].num(), f.layerScaleY, 1e-6);
    const Json& backdrop = *findNode(tree, "background");
    EXPECT_EQ(backdrop["file"].str(), f.backdrop);
    EXPECT_NEAR(backdrop["scaleY"].num(), f.backgroundScaleY, 1e-6);
    EXPECT_NEAR((*findNode(tree, "nextButton"))["y"].num(), f.nextY, kTolerance);
    const Json& girl = *findNode(tree, "characterLayer");
    expectAt(girl, 0, f.startY);
    EXPECT_NEAR(girl["scaleX"].num(), f.startScale, 1e-6);

    // Taps land through the squash: a category, then an item in its strip.
    game.ok("tap " + thumb(1));
    game.ok("wait 0.5");
    Json zoomed = node(game, "characterLayer");
    expectAt(zoomed, 0, f.faceY);
    EXPECT_NEAR(zoomed["scaleX"].num(), f.faceScale, 1e-4);
    game.ok("tap " + button(110));
    EXPECT_EQ(node(game, "hairSprite")["file"].str(), "dressup_hair_10.png");
    game.ok("tap " + thumb(3));
    game.ok("wait 0.5");
    expectAt(node(game, "characterLayer"), 0, f.startY);
    ASSERT_NO_FATAL_FAILURE(leaveAtOnce(game));
  }
}

TEST(DressUpScene, TheSharedPictureShowsTheGirlWithoutTheControls) {
  Runner game;
  ASSERT_NO_FATAL_FAILURE(openFromTitle(game));
  game.ok("tap " + thumb(1));
  game.ok("wait 1");
  Pixel hairButton = centreOf(game, button(110));
  Pixel face = centreOf(game, "eyeWhiteSprite");
  std::string screenFile = game.dataDir() + "/screen.png";
  game.ok("shot " + screenFile);

  game.ok("tap settingsItem");
  game.ok("wait 0.6");
  game.events();
  game.ok("tap shareItem");
  int shares = 0;
  for (const Json& e : game.events("host")) shares += e["op"].str() == "ShowShareDailog";
  EXPECT_EQ(shares, 1);

  std::optional<engine::Image> screen = readPicture(screenFile);
  std::optional<engine::Image> shared = readPicture(game.dataDir() + "/Image_Save.png");
  ASSERT_TRUE(screen && shared);
  ASSERT_EQ(shared->width, screen->width);
  ASSERT_EQ(shared->height, screen->height);
  auto px = [](double v) { return static_cast<int>(v); };
  EXPECT_LE(colourDistance(*screen, *shared, px(face.x), px(face.y)), 8) << "the girl is in the picture";
  EXPECT_GT(colourDistance(*screen, *shared, px(hairButton.x), px(hairButton.y)), 25) << "the strip is not";
  // Nor the cards, their panel or the leave button: much of each box shows
  // the room behind instead (with them in, next to none of it would change).
  const std::vector<std::string> controls = {"toolPanel", thumb(1), thumb(3), thumb(5), "nextButton"};
  for (const std::string& control : controls)
    EXPECT_GT(changedShare(*screen, *shared, node(game, control), 40), 0.3) << control << " is in the picture";
  EXPECT_LT(changedShare(*screen, *shared, node(game, "eyeWhiteSprite"), 8), 0.01) << "her face is whole";
  for (const std::string& control :
       std::vector<std::string>{"sidePanel", "itemStrips[1]", "itemStrips[3]", "toolPanel", thumb(1), "nextButton"})
    EXPECT_TRUE(node(game, control)["visible"].boolean) << control << " is shown again after the capture";
}
