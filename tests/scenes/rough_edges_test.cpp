// Rough edges a player met in the scenes, one row each, played through the
// driver on a 3:4 frame and, where the fault was about tall phones, on 9:16:
// what a chosen colour, a page change, a shared picture, a tool in the hand
// and the selection cards look like or hold afterwards. Each row asserts one
// state value or a pixel sample of a shot.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/render/image.h"
#include "tests/support/runner.h"

using testing_support::Json;
using testing_support::Runner;

namespace {

struct Point {
  float x, y;
};

// A game on one frame shape, with fingers given in a scene layer's own
// design points (the spa and make-up layers squash to 0.75 about their
// middle on tall frames).
struct Play {
  explicit Play(const std::string& frame) : game(frame) {
    auto x = frame.find('x');
    fw = std::stof(frame.substr(0, x));
    fh = std::stof(frame.substr(x + 1));
    tall = fw / fh <= 0.7f;
  }

  Point pixel(Point layer) const {
    float gly = tall ? 512 + (layer.y - 512) * 0.75f : layer.y;
    return {layer.x * fw / 768, (1024 - gly) * fh / 1024};
  }
  std::string at(Point layer) const {
    Point p = pixel(layer);
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  // The scene point over a spa tool-layer point: that layer sits 120 lower on tall frames.
  Point spaTool(Point p) const { return {p.x, tall ? p.y - 120 : p.y}; }

  void down(Point p) { game.ok("down " + at(p)); }
  void move(Point p) { game.ok("move " + at(p)); }
  void up(Point p) { game.ok("up " + at(p)); }
  void tap(const std::string& name) { game.ok("tap " + name); }
  void wait(double s) { game.ok("wait " + std::to_string(s)); }
  Json node(const std::string& name) { return game.ok("node " + name)["node"]; }
  Json screen() { return game.state()["screen"]; }
  int member(const std::string& name) { return screen()[name].integer(); }
  Point centreOf(const std::string& name) {
    Json box = node(name)["screen"];
    return {static_cast<float>(box[0].num() + box[2].num() / 2), static_cast<float>(box[1].num() + box[3].num() / 2)};
  }
  void touchPixel(const char* phase, Point p) {
    game.ok(std::string(phase) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
  }

  engine::Image shot(const std::string& name) {
    std::string file = game.dataDir() + "/" + name + ".png";
    game.ok("shot " + file);
    return read(file);
  }
  static engine::Image read(const std::string& file) {
    auto bytes = engine::FileSystem::readFile(file);
    if (!bytes) return {};
    return engine::decodePng(bytes->data(), bytes->size(), file).value_or(engine::Image{});
  }

  void toSelection() {
    wait(0.5);
    tap("playButton");
    wait(1.3);
    wait(2.2);
  }
  void open(const std::string& picture, const std::string& scene) {
    toSelection();
    tap(picture);
    wait(1.0);
    ASSERT_EQ(game.scene(), scene);
    game.events();
  }
  void spaPage(int page) {
    while (member("stepNo") < page) {
      tap("arrowNext");
      wait(0.85);
    }
    while (member("stepNo") > page) {
      tap("arrowPrev");
      wait(0.85);
    }
  }
  void makeUpPage(int page) {
    while (member("pageNo") < page) {
      tap("arrowNext");
      wait(0.7);
    }
  }

  Runner game;
  float fw = 768, fh = 1024;
  bool tall = false;
};

// Largest difference of the colour channels of two shots at a frame pixel.
int distance(const engine::Image& a, const engine::Image& b, Point p) {
  const uint8_t* x = a.at(static_cast<int>(p.x), static_cast<int>(p.y));
  const uint8_t* y = b.at(static_cast<int>(p.x), static_cast<int>(p.y));
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(x[c] - y[c]));
  return d;
}

// A zigzag over the face that passes every cover spot, lowered by `dy` for
// tools whose working point sits above the finger.
std::vector<Point> faceRaster(float dy = 0) {
  std::vector<Point> path;
  int row = 0;
  for (float y = 470; y <= 760; y += 70, ++row)
    for (int i = 0; i <= 13; ++i) path.push_back({row % 2 ? 520 - 20.0f * i : 260 + 20.0f * i, y - dy});
  return path;
}

// The most opaque texel of a picture on the left of its middle, as a point
// of the layer the picture is centred on at `centre`.
Point opaqueLeftSpot(const std::string& picture, Point centre) {
  engine::Image image = Play::read(std::string(SALON_SOURCE_DIR) + "/assets/images/" + picture);
  int bestAlpha = -1;
  Point best{centre.x, centre.y};
  for (int y = 0; y < image.height; y += 2)
    for (int x = 0; x < image.width / 2 - 40; x += 2)
      if (image.at(x, y)[3] > bestAlpha) {
        bestAlpha = image.at(x, y)[3];
        best = {centre.x - image.width / 2.0f + x, centre.y + image.height / 2.0f - y};
      }
  return best;
}

struct Row {
  const char* name;
  bool alsoTall;  // the fault was about tall phones: also played on 9:16
  std::function<void(Play&)> play;
};

const Row kRows[] = {
    {"MakeUpAChosenButUnpaintedBlushStaysOffTheCheeksAtTheEyeShadowSnapshot", false,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("makeUpButton", "makeUp"));
       p.makeUpPage(3);
       p.tap("blushIcon");
       p.tap("itemButton[508]");  // chosen, never painted
       p.tap("arrowPrev");
       p.wait(0.7);
       p.tap("eyeShadowIcon");
       p.tap("itemButton[408]");  // arms the eye-shadow brush
       p.wait(0.5);
       Point cheek = p.pixel(opaqueLeftSpot("blush_makeup_8.png", {384, 528}));
       engine::Image before = p.shot("before");
       p.touchPixel("down", p.centreOf("eyeShadowIcon"));
       ASSERT_EQ(p.member("activeTool"), 2);
       p.move({395, 520});
       p.move({401, 532});  // the brush tip reaches the eyelashes: the snapshot
       ASSERT_EQ(p.node("eyeShadowSprite")["tag"].integer(), 1);
       engine::Image after = p.shot("after");
       EXPECT_LE(distance(before, after, cheek), 6) << "the cheek shows no blush";
       p.up({401, 532});
     }},
    {"SpaPageThreeKeepsThePageTwoMaskOutsideItsFirstStroke", false,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("spaButton", "Spa"));
       p.spaPage(2);
       engine::Image bare = p.shot("bare");
       p.down(p.spaTool({170, 200}));
       ASSERT_EQ(p.member("activeTool"), 4);
       for (Point q : faceRaster(59)) p.move({q.x + 10, q.y});
       p.up({600, 300});
       ASSERT_TRUE(p.node("faceMask1")["visible"].boolean) << "the page-2 mask is finished";
       engine::Image masked = p.shot("masked");
       // A point the mask changed, well above the page-3 stroke below.
       std::optional<Point> spot;
       for (Point q : {Point{383, 622}, Point{368, 651}, Point{389, 673}, Point{436, 708}, Point{318, 701}})
         if (distance(bare, masked, p.pixel(q)) > 30) {
           spot = p.pixel(q);
           break;
         }
       ASSERT_TRUE(spot) << "the mask shows on the forehead";
       p.spaPage(3);
       p.down(p.spaTool({170, 200}));
       ASSERT_EQ(p.member("activeTool"), 5);
       p.move({380, 400});
       p.move({392, 400});  // a short stroke over the chin
       p.up({392, 400});
       engine::Image after = p.shot("after");
       EXPECT_LE(distance(masked, after, *spot), 8) << "the page-2 mask is still there";
     }},
    {"SettingsTheSharedPictureHasTheScreensProportionsAndLook", true,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("spaButton", "Spa"));
       engine::Image screen = p.shot("screen");
       p.tap("settingsItem");
       p.wait(0.6);
       p.tap("shareItem");
       engine::Image shared = Play::read(p.game.dataDir() + "/Image_Save.png");
       ASSERT_EQ(shared.width, screen.width);
       ASSERT_EQ(shared.height, screen.height);
       EXPECT_LE(distance(screen, shared, p.pixel({370, 560})), 8) << "the girl's face where the screen shows it";
     }},
    {"SpaAPageChangeFreesTheEyesWithTheSlices", false,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("spaButton", "Spa"));
       p.spaPage(5);
       p.down(p.spaTool({161, 200}));
       ASSERT_EQ(p.member("activeTool"), 9);
       p.move({305, 640});
       ASSERT_EQ(p.member("slice1Eye"), 1);
       p.up({305, 640});
       p.spaPage(4);
       p.spaPage(5);
       p.down(p.spaTool({261, 200}));
       ASSERT_EQ(p.member("activeTool"), 10);
       p.move({305, 640});
       EXPECT_EQ(p.member("slice2Eye"), 1) << "the left eye is free again";
       p.up({305, 640});
     }},
    {"SpaASpongePassAfterTheShowerCountsEverySpot", false,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("spaButton", "Spa"));
       p.down(p.spaTool({410, 150}));
       ASSERT_EQ(p.member("activeTool"), 2);
       for (Point q : faceRaster(150)) p.move({q.x + 15, q.y});
       p.up({600, 300});
       p.down(p.spaTool({170, 230}));
       ASSERT_EQ(p.member("activeTool"), 1);
       for (Point q : faceRaster()) p.move(q);
       EXPECT_EQ(p.member("strokeCount"), 30);
       p.up({600, 300});
     }},
    {"SpaTheTowelComesBackAtItsPanelSize", false,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("spaButton", "Spa"));
       p.down(p.spaTool({625, 146}));
       ASSERT_EQ(p.member("activeTool"), 3);
       p.wait(0.5);
       p.up(p.spaTool({625, 146}));
       p.wait(0.5);
       EXPECT_NEAR(p.node("towel")["scaleX"].num(), 0.8, 1e-4);
     }},
    {"SpaTheTowelSitsUnderTheFinger", true,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("spaButton", "Spa"));
       p.down(p.spaTool({625, 146}));
       ASSERT_EQ(p.member("activeTool"), 3);
       p.move({384, 600});
       Point towel = p.centreOf("towel"), finger = p.pixel({384, 600});
       EXPECT_NEAR(towel.y, finger.y, 2.0) << "the towel's middle is at the finger";
       p.up({384, 600});
     }},
    {"MakeUpTheToolInTheHandIsAtTheFingerNotOneMoveBehind", false,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("makeUpButton", "makeUp"));
       p.makeUpPage(3);
       p.tap("lipstickIcon");
       p.tap("itemButton[610]");
       p.wait(0.5);
       p.touchPixel("down", p.centreOf("lipstickIcon"));
       ASSERT_EQ(p.member("activeTool"), 3);
       p.move({300, 300});
       p.move({360, 320});
       Json touch = p.screen()["touchPoint"];
       EXPECT_NEAR(p.node("lipstickTool")["x"].num(), touch[0].num(), 1e-3);
       p.up({360, 320});
     }},
    {"SelectionTheDressUpCardIsWholeOnScreenAtRest", true,
     [](Play& p) {
       p.toSelection();
       p.wait(1.0);
       ASSERT_EQ(p.game.scene(), "LevelScreen");
       Json box = p.node("dressUpButton")["screen"];
       EXPECT_GE(box[1].num(), 0.0) << "the top of the card";
     }},
    {"MakeUpAQuickPageTurnLeavesThePassedIconsOffTheRightEdge", false,
     [](Play& p) {
       ASSERT_NO_FATAL_FAILURE(p.open("makeUpButton", "makeUp"));
       p.makeUpPage(2);
       p.tap("arrowNext");
       p.wait(0.35);  // page 3 is sliding in
       p.tap("arrowNext");
       p.wait(1.0);
       ASSERT_EQ(p.member("pageNo"), 4);
       EXPECT_FLOAT_EQ(p.node("blushIcon")["x"].num(), 900);
     }},
};

struct Case {
  const Row* row;
  const char* frame;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const Row& row : kRows) {
    all.push_back({&row, "768x1024"});
    if (row.alsoTall) all.push_back({&row, "1080x1920"});
  }
  return all;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.row->name << " on " << c.frame; }

class RoughEdges : public ::testing::TestWithParam<Case> {};

TEST_P(RoughEdges, AsThePlayerExpects) {
  Play play(GetParam().frame);
  GetParam().row->play(play);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoughEdges, ::testing::ValuesIn(cases()), [](const auto& info) {
  return std::string(info.param.row->name) + (std::string(info.param.frame) == "768x1024" ? "_3x4" : "_9x16");
});

}  // namespace
