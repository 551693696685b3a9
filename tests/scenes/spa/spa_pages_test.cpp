// The spa's build on a 3:4 and a 9:16 frame, its page flow with the arrows,
// and the leave button to the make-up scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenes/spa/spa_session.h"
#include "tests/support/frame_checks.h"

using spa_test::Json;
using spa_test::Point;
using spa_test::SpaSession;
using testing_support::ButtonCheck;

namespace {

struct FrameCase {
  const char* frame;
  const char* panel;
  const char* backdrop;  // drawn at the fit scale on every shape
  double layerScaleY, toolLayerY, nextButtonY;
};
// Test names carry the frame, not the struct's bytes.
void PrintTo(const FrameCase& f, std::ostream* os) { *os << f.frame; }

class SpaBuild : public testing::TestWithParam<FrameCase> {};

TEST_P(SpaBuild, EveryObjectStandsWhereThePlayerFindsIt) {
  const FrameCase& c = GetParam();
  SpaSession spa(c.frame, testing_support::kLayoutPictures);
  ASSERT_EQ(spa.game.scene(), "Spa");
  Json s = spa.screen();
  EXPECT_EQ(s["stepNo"].integer(), 1);
  EXPECT_EQ(s["activePage"].integer(), 0) << "Reset clears it at the end of the build";
  EXPECT_EQ(s["activeTool"].integer(), 0);
  EXPECT_EQ(s["isMenuOpen"].integer(), 0);
  EXPECT_EQ(spa.game.state()["game"]["Currant_Level"].integer(), 1);

  // Every member of the build is a named node (arrays by their first and last element).
  for (const char* name : {"background",     "character",     "characterPhoto", "eyesClosed",       "hairTowel",
                           "toolPanel",      "browHair[1]",   "browHair[6]",    "browHairPhoto[1]", "browHairPhoto[6]",
                           "toolLayer",      "arrowNext",     "arrowPrev",      "bottle1",          "sponge",
                           "showerHead",     "towel",         "bottle2",        "brush2",           "bottle10",
                           "brush1",         "tweezersThumb", "tweezers",       "pimpleToolThumb",  "pimpleTool",
                           "plate",          "plateTop",      "cucumber1",      "cucumber2",        "steamerThumb",
                           "steamer",        "steam",         "dust",           "dust2a",           "dust2b",
                           "pimple[1]",      "pimple[10]",    "soapFoam",       "faceMask1",        "faceMask2",
                           "waterDrop[1]",   "waterDrop[10]", "brushTip",       "canvas",           "showerSpray",
                           "secondBrushTip", "coverSpot[1]",  "coverSpot[30]",  "nextButton"}) {
    SCOPED_TRACE(name);
    Json n = spa.node(name);
    EXPECT_EQ(n["name"].str(), name);
    EXPECT_EQ(n["tag"].integer(), 0);
  }
  EXPECT_EQ(spa.node("toolPanel")["file"].str(), c.panel);
  EXPECT_NEAR(spa.game.ok("dump")["tree"]["children"][0]["scaleY"].num(), c.layerScaleY, 1e-4);
  EXPECT_EQ(spa.node("background")["file"].str(), c.backdrop);
  EXPECT_NEAR(spa.node("background")["scaleY"].num(), 1.0, 1e-4);
  EXPECT_NEAR(spa.node("toolLayer")["y"].num(), c.toolLayerY, 1e-4);
  EXPECT_NEAR(spa.node("nextButton")["y"].num(), c.nextButtonY, 1e-3);

  // Hidden or parked until their tools are picked up; the arrows' opacity rule.
  EXPECT_FALSE(spa.node("soapFoam")["visible"].boolean);
  EXPECT_FALSE(spa.node("coverSpot[7]")["visible"].boolean);
  EXPECT_EQ(spa.node("waterDrop[3]")["opacity"].integer(), 0);
  EXPECT_EQ(spa.node("waterDrop[3]")["actions"].integer(), 1) << "drops idle even while invisible";
  EXPECT_GT(spa.node("pimpleTool")["x"].num(), 1e8);
  EXPECT_GT(spa.node("steamer")["x"].num(), 1e6);
  EXPECT_EQ(spa.node("arrowPrev")["opacity"].integer(), 150);
  EXPECT_EQ(spa.node("arrowNext")["opacity"].integer(), 255);
  // Page 1 slid in.
  for (auto [name, x] : {std::pair{"bottle1", 170.0}, {"sponge", 170.0}, {"showerHead", 410.0}, {"towel", 625.0}})
    EXPECT_NEAR(spa.node(name)["x"].num(), x, 1e-3) << name;
  EXPECT_GT(spa.node("brush2")["x"].num(), 768);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SpaBuild,
    testing::Values(FrameCase{"768x1024", "spa_pannel.png", "Spa_bg.png", 1.0, 0.0, 950.0},
                    FrameCase{"1080x1920", "spa_pannel1.png", "Spa_bg_tall.png", 0.75, -156.0, 1118.0}),
    [](const auto& info) { return std::string(info.param.frame[0] == '1' ? "Tall9x16" : "Ordinary3x4"); });

// On every shape the panel lies on the frame's bottom edge and each page's
// tools lie wholly on the frame; on tall shapes they fill the taller panel
// rather than leaving a band of empty pink below them.
class SpaShape : public testing::TestWithParam<const char*> {};

TEST_P(SpaShape, ThePanelSitsOnTheBottomEdgeAndEachPageFillsIt) {
  const std::string frame = GetParam();
  SpaSession spa(frame, testing_support::kLayoutPictures);
  const double width = std::stod(frame), height = std::stod(frame.substr(frame.find('x') + 1));
  const double pixelsPerPoint = width / 768;
  // The pink of the tall panel picture is 385 design points high.
  constexpr double kTallPanelHeight = 385;
  const std::vector<std::vector<const char*>> pages = {
      {"bottle1", "sponge", "showerHead", "towel"},
      {"bottle2", "brush2", "showerHead", "towel"},
      {"bottle10", "brush1", "showerHead", "towel"},
      {"tweezersThumb", "pimpleToolThumb"},
      {"plate", "plateTop", "cucumber1", "cucumber2", "steamerThumb", "towel"},
  };
  for (size_t page = 1; page <= pages.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    if (page > 1) {
      spa.tap("arrowNext");
      spa.wait(1.2);
    }
    ASSERT_EQ(spa.member("stepNo"), static_cast<int>(page));
    std::vector<ButtonCheck> onFrame = {{.name = "nextButton", .round = true},
                                        {.name = "settingsItem", .round = true},
                                        {.name = "arrowNext"},
                                        {.name = "arrowPrev"}};
    double lowest = 0;
    for (const char* tool : pages[page - 1]) {
      onFrame.push_back({.name = tool});
      Json box = spa.node(tool)["screen"];
      lowest = std::max(lowest, box[1].num() + box[3].num());
    }
    testing_support::expectButtonsOnFrame(spa.game, frame, onFrame);
    // The tall panel picture is two thirds of a point taller than 9:16: its
    // edges may pass the frame's by half a pixel.
    Json panel = spa.node("toolPanel")["screen"];
    const double panelBottom = panel[1].num() + panel[3].num();
    EXPECT_NEAR(panelBottom, height, 1.0) << "the panel stands on the bottom edge";
    EXPECT_GE(panel[0].num(), -1.0);
    EXPECT_LE(panel[0].num() + panel[2].num(), width + 1.0);
    if (spa.tall()) {
      EXPECT_LT((panelBottom - lowest) / pixelsPerPoint, kTallPanelHeight / 3) << "empty pink below";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, SpaShape,
                         testing::Values("720x1280", "768x1024", "1080x1920", "1080x2340", "1440x3200"),
                         [](const auto& info) { return std::string(info.param); });

// Where each page's tools come to rest (x in the tool layer).
struct PageCase {
  int page;
  std::vector<std::pair<const char*, double>> tools;
};

TEST(SpaPages, ArrowsWalkThePagesWithinOneToFiveAndPulseLockThem) {
  SpaSession spa;
  // clang-format off
  const std::vector<PageCase> pages = {
      {2, {{"bottle2", 170}, {"brush2", 170}, {"showerHead", 410}, {"towel", 625}}},
      {3, {{"bottle10", 170}, {"brush1", 170}, {"showerHead", 410}, {"towel", 625}}},
      {4, {{"tweezersThumb", 330}, {"pimpleToolThumb", 516.871246}}},
      {5, {{"plate", 211}, {"plateTop", 211}, {"cucumber1", 161}, {"cucumber2", 261}, {"steamerThumb", 440}, {"towel", 652}}},
  };
  // clang-format on
  spa.tap("arrowPrev");
  spa.wait(0.6);
  EXPECT_EQ(spa.member("stepNo"), 1) << "a dim arrow does nothing";
  EXPECT_TRUE(spa.played().empty());

  for (const PageCase& p : pages) {
    SCOPED_TRACE(p.page);
    spa.tap("arrowNext");
    EXPECT_EQ(spa.member("stepNo"), p.page);
    EXPECT_FALSE(spa.screen()["touchEnabled"].boolean);
    EXPECT_EQ(SpaSession::count(spa.played(), "btn_click.mp3"), 1);
    spa.wait(0.55);
    EXPECT_TRUE(spa.screen()["touchEnabled"].boolean);
    EXPECT_EQ(spa.member("activePage"), p.page);
    for (auto [name, x] : p.tools) EXPECT_NEAR(spa.node(name)["x"].num(), x, 1e-3) << name;
    // The pulse lasts 0.8 s: neither arrow reacts until it is over.
    spa.tap("arrowPrev");
    spa.tap("arrowNext");
    EXPECT_EQ(spa.member("stepNo"), p.page);
    spa.wait(0.3);
    EXPECT_EQ(spa.node("arrowPrev")["opacity"].integer(), 255);
  }
  EXPECT_EQ(spa.node("arrowNext")["opacity"].integer(), 150);
  EXPECT_NEAR(spa.node("cucumber1")["y"].num(), 200, 1e-3);
  spa.tap("arrowNext");
  spa.wait(0.6);
  EXPECT_EQ(spa.member("stepNo"), 5) << "no page after the fifth";

  // Back down: every change lights the other arrow; page 1 dims the previous one.
  for (int page = 4; page >= 1; --page) {
    spa.tap("arrowPrev");
    EXPECT_EQ(spa.node("arrowNext")["opacity"].integer(), 255);
    spa.wait(0.85);
    EXPECT_EQ(spa.member("stepNo"), page);
  }
  EXPECT_EQ(spa.node("arrowPrev")["opacity"].integer(), 150);
  EXPECT_NEAR(spa.node("sponge")["x"].num(), 170, 1e-3);
  EXPECT_LT(spa.node("tweezersThumb")["x"].num(), -200) << "page 4 tools wait outside, on the left";
}

TEST(SpaPages, TheLeaveButtonReachesTheMakeUpSceneAboutAFifthOfASecondAfterItsSqueeze) {
  SpaSession spa;
  for (int page : {1, 3, 5}) {
    SCOPED_TRACE(page);
    for (int i = 1; i < page; ++i) {
      spa.tap("arrowNext");
      spa.wait(0.85);
    }
    ASSERT_EQ(spa.member("stepNo"), page);
    spa.played();
    spa.tap("nextButton");
    EXPECT_EQ(SpaSession::count(spa.played(), "btn_click.mp3"), 1);
    EXPECT_FALSE(spa.screen()["touchEnabled"].boolean);
    spa.wait(0.35);
    EXPECT_EQ(spa.game.scene(), "Spa");
    spa.wait(0.1);
    EXPECT_EQ(spa.game.scene(), "makeUp");
    // Back to the selection and into the spa again, from its first page.
    spa.game.ok("key back");
    spa.wait(2);
    spa.tap("spaButton");
    spa.wait(1);
    ASSERT_EQ(spa.game.scene(), "Spa");
    EXPECT_EQ(spa.member("stepNo"), 1);
    spa.played();
  }
}

TEST(SpaPages, TheLeaveButtonWorksOnATallScreen) {
  SpaSession spa("1080x1920", testing_support::kLayoutPictures);
  spa.tap("nextButton");
  spa.wait(0.45);
  EXPECT_EQ(spa.game.scene(), "makeUp");
}

}  // namespace
