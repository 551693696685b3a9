// The make-up activity through the driver, as a player meets it: the opening
// look, the strips, the painted colours and their tools, the page arrows,
// the lipstick snapshot and the hand-over to the dress-up scene, on a 3:4
// and a 9:16 frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/frame_checks.h"
#include "tests/support/runner.h"

using testing_support::ButtonCheck;
using testing_support::Json;
using testing_support::Runner;

namespace {

struct Point {
  double x, y;
};

// From the title to the make-up scene, with its first page settled.
void openMakeUp(Runner& game) {
  game.ok("wait 0.5");  // the play button slides in
  game.ok("tap playButton");
  game.ok("wait 1.3");
  game.ok("wait 2.2");  // the selection screen's entry bounce
  game.ok("tap makeUpButton");
  game.ok("wait 1.0");
  if (game.scene() != "makeUp") throw std::runtime_error("the make-up scene did not open");
  game.events();
}

Json node(Runner& game, const std::string& name) { return game.ok("node " + name)["node"]; }

// Centre of a node's box on screen, in frame pixels.
Point centre(Runner& game, const std::string& name) {
  Json box = node(game, name)["screen"];
  return {box[0].num() + box[2].num() / 2, box[1].num() + box[3].num() / 2};
}

void touch(Runner& game, const char* phase, Point p) {
  game.ok(std::string(phase) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
}

std::vector<std::string> soundsPlayed(Runner& game) {
  std::vector<std::string> played;
  for (const Json& e : game.events("sound"))
    if (e["op"].str() == "play") played.push_back(e["file"].str());
  return played;
}

// The bursts named `name` on the scene layer, as (x, y).
std::vector<Point> bursts(Runner& game, const std::string& name = "burst") {
  std::vector<Point> found;
  Json layer = game.ok("dump")["tree"]["children"][0];
  for (const Json& child : layer["children"].items)
    if (child["name"].str() == name) found.push_back({child["x"].num(), child["y"].num()});
  return found;
}

int selection(Runner& runner, const std::string& name) { return runner.state()["game"][name].integer(); }
int screen(Runner& runner, const std::string& name) { return runner.state()["screen"][name].integer(); }

// Turns to `page` with the arrows, letting each turn finish.
void turnTo(Runner& runner, int page) {
  while (screen(runner, "pageNo") < page) {
    runner.ok("tap arrowNext");
    runner.ok("wait 0.7");
  }
  while (screen(runner, "pageNo") > page) {
    runner.ok("tap arrowPrev");
    runner.ok("wait 0.7");
  }
}

// Opens a category and chooses a thumbnail, waiting out the icon's pulse.
void choose(Runner& runner, int page, const std::string& icon, int thumbnailTag) {
  turnTo(runner, page);
  runner.ok("tap " + icon);
  runner.ok("tap itemButton[" + std::to_string(thumbnailTag) + "]");
  runner.ok("wait 0.5");
}

std::string storeFile(Runner& runner) {
  std::ifstream in(runner.dataDir() + "/UserDefault.kv");
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

int photoLogs(const std::vector<Json>& logs) {
  int n = 0;
  for (const Json& line : logs) n += line["text"].str().rfind("photo for tool", 0) == 0;
  return n;
}

}  // namespace

TEST(MakeUpSession, OpensWithTheEyeColourStripAndShowsTheLookChosenSoFar) {
  Runner runner;
  openMakeUp(runner);
  Json state = runner.state();
  EXPECT_EQ(state["game"]["Currant_Level"].integer(), 2) << "the share capture leaves this scene's controls out";
  EXPECT_EQ(state["screen"]["pageNo"].integer(), 1);
  EXPECT_EQ(state["screen"]["activeTool"].integer(), 0);
  EXPECT_EQ(state["screen"]["iconHomes"].size(), 10u);
  EXPECT_EQ(state["screen"]["settingPanel"]["isMenuOpen"].integer(), 0);

  struct Shown {
    const char* name;
    const char* file;
    bool visible;
  };
  const Shown fresh[] = {
      {"lipsSprite", "lipstic_makeup_11.png", true},
      {"lipsPhoto", "lipstic_makeup_11.png", true},
      {"lipsSecondLayer", "lipstic_makeup_11.png", false},
      {"eyeShadowSprite", "eyesadow_makeup_1.png", false},
      {"eyeShadowPhoto", "eyesadow_makeup_1.png", false},
      {"blushSprite", "blush_makeup_1.png", false},
      {"blushPhoto", "blush_makeup_1.png", false},
      {"eyeballSprite", "eyeball_main_1.png", true},
      {"hairSprite", "main_hair_2.png", true},
      {"eyelashSprite", "eyelesh_makeup_2.png", true},
      {"toolPanel", "spa_pannel.png", true},
      {"sidePanel", "side_pannel.png", true},
  };
  for (const Shown& s : fresh) {
    SCOPED_TRACE(s.name);
    Json n = node(runner, s.name);
    EXPECT_EQ(n["file"].str(), s.file);
    EXPECT_EQ(n["visible"].boolean, s.visible);
  }
  for (const char* mark :
       {"eyeShadowSprite", "lipsSprite", "blushSprite", "eyeShadowBrush", "lipstickTool", "blushBrush"})
    EXPECT_EQ(node(runner, mark)["tag"].integer(), 0) << mark;
  EXPECT_EQ(node(runner, "arrowPrev")["opacity"].integer(), 150);
  EXPECT_EQ(node(runner, "arrowNext")["opacity"].integer(), 255);
  // The paint canvas covers the girl, not the window: her box with a margin of at most three points.
  Json canvas = node(runner, "canvas")["box"], girl = node(runner, "character")["box"];
  for (int side = 0; side < 2; ++side) {
    double grows = canvas[side].num() - girl[side].num(), widens = canvas[side + 2].num() - girl[side + 2].num();
    EXPECT_TRUE(grows <= 0 && grows >= -3) << side;
    EXPECT_TRUE(widens >= -grows && widens <= 6) << side;
  }
  for (int k = 1; k <= 8; ++k) {
    Json strip = node(runner, "itemStrips[" + std::to_string(k) + "]");
    EXPECT_EQ(strip["tag"].integer(), 5000 + k);
    EXPECT_EQ(strip["x"].num(), k == 1 ? 645 : 6650) << "strip " << k;
  }
  EXPECT_EQ(node(runner, "itemStrips[1]")["y"].num(), 275);
  EXPECT_EQ(node(runner, "eyeColourIcon")["x"].num(), 248) << "page 1 slid in";
  EXPECT_EQ(node(runner, "eyelashIcon")["x"].num(), 900) << "the other pages wait off the right edge";

  // Eye shadow 8 and blush 9 chosen, never painted, are not on the face at the next visit.
  choose(runner, 2, "eyeShadowIcon", 408);
  choose(runner, 3, "blushIcon", 509);
  runner.ok("key back");
  ASSERT_EQ(runner.scene(), "LevelScreen");
  runner.ok("wait 2.2");
  runner.ok("tap makeUpButton");
  runner.ok("wait 1.0");
  ASSERT_EQ(runner.scene(), "makeUp");
  EXPECT_EQ(screen(runner, "pageNo"), 1);
  EXPECT_EQ(selection(runner, "eyeShadow"), 0);
  EXPECT_EQ(selection(runner, "faceshadow"), 0);
  const Shown chosen[] = {
      {"eyeShadowSprite", "eyesadow_makeup_1.png", false},
      {"eyeShadowPhoto", "eyesadow_makeup_1.png", false},
      {"blushSprite", "blush_makeup_1.png", false},
      {"blushPhoto", "blush_makeup_1.png", false},
  };
  for (const Shown& s : chosen) {
    SCOPED_TRACE(s.name);
    Json n = node(runner, s.name);
    EXPECT_EQ(n["file"].str(), s.file);
    EXPECT_EQ(n["visible"].boolean, s.visible);
  }
}

TEST(MakeUpSession, EachItemStripPutsItsChoiceOnTheFaceAtOnce) {
  Runner runner;
  openMakeUp(runner);
  struct Item {
    int page;
    const char* icon;
    int strip;
    int tag;
    const char* sprite;
    const char* file;
    const char* selection;
    Point burst;
    const char* burstName;  // the choice that completes a page gets the big reward burst
    double parkedY;         // y of the other strips; < 0: each keeps its own
  };
  const Item items[] = {
      {1, "eyeColourIcon", 1, 108, "eyeballSprite", "eyeball_main_8.png", "eyeBallNo", {403.47, 635.3}, "burst", -1},
      {1, "hairIcon", 2, 209, "hairSprite", "main_hair_9.png", "hair", {382, -1}, "rewardBurst", 315},
      {2, "eyelashIcon", 3, 308, "eyelashSprite", "eyelesh_makeup_8.png", "eyeLesh", {399.97, 645.28}, "burst", 265},
      {4, "earringIcon", 7, 708, "earringSprite", "makeup_earring_8.png", "earring1", {405.96, 492.53}, "burst", 315},
      {4,
       "necklaceIcon",
       8,
       808,
       "necklaceSprite",
       "nacklece_makeup_8.png",
       "nackless1",
       {400.47, 384.23},
       "rewardBurst",
       315},
  };
  const Point shownAt[] = {{645, 275}, {645, 275}, {645, 265}, {645, 275},
                           {645, 275}, {665, 270}, {645, 265}, {650, 275}};
  for (const Item& item : items) {
    SCOPED_TRACE(item.sprite);
    turnTo(runner, item.page);
    runner.events();
    runner.ok(std::string("tap ") + item.icon);
    EXPECT_EQ(soundsPlayed(runner), std::vector<std::string>{"Tap_Button.mp3"});
    for (int k = 1; k <= 8; ++k) {
      Json strip = node(runner, "itemStrips[" + std::to_string(k) + "]");
      if (k == item.strip) {
        EXPECT_EQ(strip["x"].num(), shownAt[k - 1].x);
        EXPECT_EQ(strip["y"].num(), shownAt[k - 1].y);
        continue;
      }
      EXPECT_EQ(strip["x"].num(), 6650) << "strip " << k;
      if (item.parkedY >= 0) {
        EXPECT_EQ(strip["y"].num(), item.parkedY) << "strip " << k;
      }
    }
    EXPECT_TRUE(node(runner, "sidePanel")["visible"].boolean);

    runner.ok("tap itemButton[" + std::to_string(item.tag) + "]");
    EXPECT_EQ(selection(runner, item.selection), item.tag % 100);
    EXPECT_EQ(node(runner, item.sprite)["file"].str(), item.file);
    EXPECT_EQ(soundsPlayed(runner), (std::vector<std::string>{"btn_click.mp3", "dianti2.mp3"}));
    std::vector<Point> found = bursts(runner, item.burstName);
    ASSERT_EQ(found.size(), 1u) << "the bursts of earlier choices are gone";
    EXPECT_NEAR(found.back().x, item.burst.x, 0.01);
    // The hair's burst sits 130 below the top of its picture, whatever the art's height.
    Json picture = node(runner, item.sprite);
    double burstY = item.burst.y < 0 ? picture["y"].num() + picture["size"][1].num() / 2 - 130 : item.burst.y;
    EXPECT_NEAR(found.back().y, burstY, 0.01);
    runner.ok("wait 1.5");
  }
  EXPECT_TRUE(bursts(runner).empty());
  EXPECT_TRUE(bursts(runner, "rewardBurst").empty());
}

TEST(MakeUpSession, PaintedColoursArmTheirToolAndTheIconThenTakesItUp) {
  Runner runner;
  openMakeUp(runner);
  auto tag = [&](const char* name) { return node(runner, name)["tag"].integer(); };

  // Choosing a colour changes nothing on the face; it arms the brush.
  turnTo(runner, 2);
  runner.ok("tap eyeShadowIcon");
  runner.events();
  runner.ok("tap itemButton[408]");
  EXPECT_EQ(selection(runner, "eyeShadow"), 8);
  EXPECT_EQ(tag("eyeShadowBrush"), 1);
  EXPECT_FALSE(node(runner, "eyeShadowSprite")["visible"].boolean);
  EXPECT_EQ(soundsPlayed(runner), std::vector<std::string>{"btn_click.mp3"});
  EXPECT_TRUE(bursts(runner).empty());

  // With the brush armed the icon takes it up instead of opening the strip.
  runner.ok("tap eyelashIcon");
  runner.ok("wait 0.5");
  runner.events();
  Point icon = centre(runner, "eyeShadowIcon");
  touch(runner, "down", icon);
  EXPECT_EQ(screen(runner, "activeTool"), 2);
  Json brush = node(runner, "eyeShadowBrush");
  EXPECT_TRUE(brush["visible"].boolean);
  EXPECT_NEAR(brush["x"].num(), icon.x, 0.01);
  EXPECT_NEAR(brush["y"].num(), 1024 - icon.y, 0.01);
  EXPECT_FALSE(node(runner, "eyeShadowBrushIcon")["visible"].boolean);
  EXPECT_EQ(node(runner, "itemStrips[3]")["x"].num(), 645) << "the eyelash strip stays";
  EXPECT_EQ(node(runner, "itemStrips[4]")["x"].num(), 6650);
  EXPECT_EQ(soundsPlayed(runner), std::vector<std::string>{"Tap_Button.mp3"});
  touch(runner, "up", icon);
  EXPECT_EQ(screen(runner, "activeTool"), 0);
  brush = node(runner, "eyeShadowBrush");
  Json brushIcon = node(runner, "eyeShadowBrushIcon");
  EXPECT_FALSE(brush["visible"].boolean);
  EXPECT_TRUE(brushIcon["visible"].boolean);
  EXPECT_EQ(brush["x"].num(), brushIcon["x"].num());
  EXPECT_EQ(brush["y"].num(), brushIcon["y"].num());
  EXPECT_EQ(tag("eyeShadowBrush"), 1) << "putting the brush back keeps the colour armed";

  // A page turn keeps the eye shadow armed; lipstick arms with its picture.
  turnTo(runner, 3);
  EXPECT_EQ(tag("eyeShadowBrush"), 1);
  choose(runner, 3, "lipstickIcon", 610);
  EXPECT_EQ(selection(runner, "lips"), 10);
  EXPECT_EQ(node(runner, "lipstickIcon")["file"].str(), "Lipstic_move_10.png");
  EXPECT_EQ(node(runner, "lipstickTool")["file"].str(), "Lipstic_move_10.png");
  EXPECT_EQ(tag("lipstickTool"), 1);
  EXPECT_EQ(tag("eyeShadowBrush"), 0) << "every thumbnail disarms the others";
  EXPECT_EQ(node(runner, "lipsSprite")["file"].str(), "lipstic_makeup_11.png") << "nothing painted yet";

  choose(runner, 3, "blushIcon", 509);
  EXPECT_EQ(selection(runner, "faceshadow"), 9);
  EXPECT_EQ(tag("lipstickTool"), 0);
  EXPECT_EQ(tag("blushBrush"), 1);

  // A page turn disarms the lipstick and the blush.
  runner.ok("tap lipstickIcon");
  runner.ok("tap itemButton[610]");
  ASSERT_EQ(tag("lipstickTool"), 1);
  turnTo(runner, 2);
  EXPECT_EQ(tag("lipstickTool"), 0);
  EXPECT_EQ(tag("blushBrush"), 0);
  EXPECT_EQ(selection(runner, "lips"), 10) << "the choice itself stays";
}

TEST(MakeUpSession, PagesTurnWithTheArrowsAndSlideTheIconsInTime) {
  Runner runner;
  openMakeUp(runner);
  auto x = [&](const char* name) { return node(runner, name)["x"].num(); };

  runner.ok("tap arrowPrev");
  EXPECT_EQ(screen(runner, "pageNo"), 1) << "the dimmed arrow does nothing";
  EXPECT_TRUE(soundsPlayed(runner).empty());

  runner.ok("tap arrowNext");
  EXPECT_EQ(soundsPlayed(runner), std::vector<std::string>{"btn_click.mp3"});
  EXPECT_EQ(screen(runner, "pageNo"), 2);
  EXPECT_EQ(node(runner, "arrowPrev")["opacity"].integer(), 255);
  EXPECT_FALSE(node(runner, "sidePanel")["visible"].boolean);
  for (int k = 1; k <= 8; ++k) {
    Json strip = node(runner, "itemStrips[" + std::to_string(k) + "]");
    EXPECT_EQ(strip["x"].num(), 6650);
    EXPECT_EQ(strip["y"].num(), 315);
  }
  EXPECT_EQ(x("eyeColourIcon"), 248) << "0.1 s before the old icons move";
  runner.ok("wait 0.2");
  EXPECT_LT(x("eyeColourIcon"), 248);
  EXPECT_GT(x("eyeColourIcon"), -100);
  runner.ok("wait 0.15");
  EXPECT_EQ(x("eyeColourIcon"), 1000) << "after 0.3 s every icon is put off the right edge";
  Json brushIcon = node(runner, "eyeShadowBrushIcon");
  EXPECT_EQ(brushIcon["x"].num(), 900) << "the new page waits 0.1 s at the right edge";
  EXPECT_EQ(brushIcon["actions"].integer(), 1);
  runner.ok("wait 0.3");
  brushIcon = node(runner, "eyeShadowBrushIcon");
  EXPECT_EQ(brushIcon["x"].num(), 580);
  EXPECT_EQ(brushIcon["y"].num(), 120);
  EXPECT_EQ(x("eyelashIcon"), 227);

  turnTo(runner, 4);
  EXPECT_EQ(node(runner, "arrowNext")["opacity"].integer(), 150);
  runner.events();
  runner.ok("tap arrowNext");
  EXPECT_EQ(screen(runner, "pageNo"), 4);
  EXPECT_TRUE(soundsPlayed(runner).empty());

  // Back from page 4: its icons stay 0.3 s, then page 3 comes in from the left.
  runner.ok("tap arrowPrev");
  EXPECT_EQ(screen(runner, "pageNo"), 3);
  EXPECT_EQ(node(runner, "arrowNext")["opacity"].integer(), 255);
  runner.ok("wait 0.2");
  EXPECT_EQ(x("earringIcon"), 249);
  EXPECT_EQ(x("necklaceIcon"), 537);
  runner.ok("wait 0.15");
  EXPECT_EQ(x("earringIcon"), -100);
  EXPECT_EQ(x("lipstickIcon"), -100);
  runner.ok("wait 0.3");
  EXPECT_EQ(x("lipstickIcon"), 510);
  EXPECT_EQ(x("blushIcon"), 242);

  // Page 3 leaves to the right.
  runner.ok("tap arrowPrev");
  runner.ok("wait 0.25");
  EXPECT_GT(x("blushIcon"), 242 + 500);
  EXPECT_GT(x("lipstickIcon"), 510 + 300);
  runner.ok("wait 0.5");
  EXPECT_EQ(screen(runner, "pageNo"), 2);
  EXPECT_EQ(x("eyelashIcon"), 227);
  turnTo(runner, 1);
  EXPECT_EQ(node(runner, "arrowPrev")["opacity"].integer(), 150);
  EXPECT_EQ(x("eyeColourIcon"), 248);
}

TEST(MakeUpSession, OnlyATouchReleasedOnTheThumbnailChoosesIt) {
  Runner runner;
  openMakeUp(runner);
  Point thumb = centre(runner, "itemButton[109]");

  // A drag up the strip scrolls it towards its first thumbnails.
  touch(runner, "down", thumb);
  for (int dy : {20, 60, 100}) touch(runner, "move", {thumb.x, thumb.y - dy});
  touch(runner, "up", {thumb.x, thumb.y - 100});
  runner.ok("wait 0.5");
  EXPECT_NEAR(centre(runner, "itemButton[109]").y, thumb.y - 100, 1.0);
  // A press released away from the thumbnail.
  Point other = centre(runner, "itemButton[108]");
  touch(runner, "down", other);
  touch(runner, "up", {100, 500});
  EXPECT_EQ(selection(runner, "eyeBallNo"), 1);
  EXPECT_EQ(node(runner, "eyeballSprite")["file"].str(), "eyeball_main_1.png");
  EXPECT_TRUE(soundsPlayed(runner).empty());

  runner.ok("tap itemButton[108]");
  EXPECT_EQ(selection(runner, "eyeBallNo"), 8) << "the strip still chooses after the scroll";
}

TEST(MakeUpSession, LipstickSnapshotOnFirstContactOnlyThenNextOpensTheDressUp) {
  Runner runner;
  openMakeUp(runner);
  choose(runner, 3, "lipstickIcon", 610);
  Point icon = centre(runner, "lipstickIcon");
  // The lipstick's tip is 180 above and 5 left of the finger; the lips sit at
  // (382, 475), so a finger at frame y 729 (design y 295) paints across them.
  auto finger = [](double tipX) { return Point{tipX + 5, 1024 - (475 - 180)}; };
  runner.events();

  touch(runner, "down", icon);
  EXPECT_EQ(screen(runner, "activeTool"), 3);
  EXPECT_FALSE(node(runner, "lipstickIcon")["visible"].boolean);
  // The first move's last stamp is back at the icon: no contact yet.
  touch(runner, "move", finger(410));
  EXPECT_EQ(node(runner, "lipsSprite")["tag"].integer(), 0);
  EXPECT_TRUE(node(runner, "lipsPhoto")["visible"].boolean);
  EXPECT_EQ(storeFile(runner).find("LipsNo"), std::string::npos);

  touch(runner, "move", finger(322));
  Json lipsSprite = node(runner, "lipsSprite");
  EXPECT_EQ(lipsSprite["tag"].integer(), 1);
  EXPECT_EQ(lipsSprite["file"].str(), "lipstic_makeup_10.png");
  Json second = node(runner, "lipsSecondLayer");
  EXPECT_TRUE(second["visible"].boolean);
  EXPECT_EQ(second["file"].str(), "lipstic_makeup_10.png");
  Json photo = node(runner, "lipsPhoto");
  EXPECT_FALSE(photo["visible"].boolean);
  EXPECT_EQ(photo["file"].str(), "lipstic_makeup_10.png");
  EXPECT_NE(storeFile(runner).find("i LipsNo 10\n"), std::string::npos) << "written and flushed at once";
  for (double tip = 318; tip >= 300; tip -= 4) touch(runner, "move", finger(tip));
  touch(runner, "up", finger(300));
  EXPECT_EQ(photoLogs(runner.events("log")), 1) << "one snapshot per hold";
  EXPECT_EQ(screen(runner, "activeTool"), 0);
  EXPECT_EQ(node(runner, "lipsSprite")["tag"].integer(), 0);
  Json tool = node(runner, "lipstickTool");
  Json lipstickIcon = node(runner, "lipstickIcon");
  EXPECT_FALSE(tool["visible"].boolean);
  EXPECT_TRUE(lipstickIcon["visible"].boolean);
  EXPECT_EQ(tool["x"].num(), lipstickIcon["x"].num());
  EXPECT_EQ(tool["y"].num(), lipstickIcon["y"].num());
  EXPECT_EQ(tool["tag"].integer(), 1) << "still armed";

  // The next hold in the same colour goes on painting over the first: no new
  // snapshot covers it, and its stamps count from the first move.
  runner.ok("wait 0.5");
  touch(runner, "down", icon);
  touch(runner, "move", finger(326));
  EXPECT_EQ(node(runner, "lipsSprite")["tag"].integer(), 1);
  touch(runner, "move", finger(322));
  touch(runner, "move", finger(318));
  touch(runner, "up", finger(318));
  EXPECT_EQ(photoLogs(runner.events("log")), 0);

  // Half the lips painted; the next button, touched while holding the
  // lipstick, opens the dress-up scene, which builds the look from `lips`.
  runner.ok("wait 0.5");
  Point next = centre(runner, "nextButton");
  touch(runner, "down", icon);
  touch(runner, "move", {next.x, next.y});
  touch(runner, "up", {next.x, next.y});
  EXPECT_EQ(soundsPlayed(runner), (std::vector<std::string>{"Tap_Button.mp3", "btn_click.mp3"}));
  EXPECT_EQ(runner.scene(), "DressUP");
  EXPECT_EQ(selection(runner, "lips"), 10);
}

// The frame shapes: a 3:4 tablet and a 9:16 phone, where the whole layer is
// squashed to 0.75 and the tool must still sit under the finger.
TEST(MakeUpSession, LaysOutAndKeepsTheToolUnderTheFingerOnEveryFrameShape) {
  struct Frame {
    const char* size;
    double width, height;
    bool tall;
  };
  for (Frame frame : {Frame{"768x1024", 768, 1024, false}, Frame{"1080x1920", 1080, 1920, true}}) {
    SCOPED_TRACE(frame.size);
    Runner runner(frame.size, testing_support::kLayoutPictures);
    openMakeUp(runner);
    EXPECT_EQ(runner.state()["game"]["isIphone5"].boolean, frame.tall);
    EXPECT_EQ(node(runner, "makeUp")["scaleY"].num(), frame.tall ? 0.75 : 1.0);
    // The tall backdrop is drawn at the fit scale, like the 3:4 one.
    EXPECT_EQ(node(runner, "background")["file"].str(), frame.tall ? "makeup_bg_tall.png" : "makeup_bg.png");
    EXPECT_NEAR(node(runner, "background")["scaleX"].num(), 1.0, 1e-6);
    EXPECT_NEAR(node(runner, "sidePanel")["scaleY"].num(), frame.tall ? 1.1 : 1.0, 1e-6);
    EXPECT_EQ(node(runner, "toolLayer")["y"].num(), frame.tall ? -90 : 40);
    EXPECT_EQ(node(runner, "nextButton")["y"].num(), frame.tall ? 950 + 168 : 950);
    EXPECT_EQ(node(runner, "toolPanel")["file"].str(), frame.tall ? "spa_pannel1.png" : "spa_pannel.png");

    choose(runner, 3, "lipstickIcon", 610);
    ASSERT_EQ(runner.state()["game"]["lips"].integer(), 10);
    touch(runner, "down", centre(runner, "lipstickIcon"));
    ASSERT_EQ(screen(runner, "activeTool"), 3);
    // A stroke event leaves the tool at the end of its row of stamps nearest
    // the previous point; a nudge of one pixel is a single stamp at the finger.
    // The lipstick hangs from 0.2 of its height: that point is the finger.
    for (Point f : {Point{0.40, 0.70}, Point{0.45, 0.72}, Point{0.60, 0.50}}) {
      Point finger{f.x * frame.width + 1, f.y * frame.height};
      touch(runner, "move", {finger.x - 1, finger.y});
      touch(runner, "move", finger);
      Json box = node(runner, "lipstickTool")["screen"];
      EXPECT_NEAR(box[0].num() + 0.5 * box[2].num(), finger.x, 1.0);
      EXPECT_NEAR(box[1].num() + 0.8 * box[3].num(), finger.y, 1.0);
    }
    touch(runner, "up", {0.60 * frame.width, 0.50 * frame.height});
    EXPECT_EQ(screen(runner, "activeTool"), 0);
  }
}

namespace {

// On every shape the panel lies on the frame's bottom edge, and every icon,
// button, strip and panel lies wholly on the frame. On tall shapes each page's
// icons sit in the middle of the taller panel, and every strip in the middle
// of the side panel.
class MakeUpShape : public ::testing::TestWithParam<const char*> {};

TEST_P(MakeUpShape, PanelsAndStripsLieWhollyOnTheFrameWithTheIconsInTheMiddle) {
  const std::string frame = GetParam();
  Runner runner(frame, testing_support::kLayoutPictures);
  openMakeUp(runner);
  const double width = std::stod(frame), height = std::stod(frame.substr(frame.find('x') + 1));
  const bool tall = runner.state()["game"]["isIphone5"].boolean;
  const double pixelsPerPoint = width / 768;
  // The pink of the tall panel picture is 385 design points high.
  constexpr double kTallPanelHeight = 385;
  struct Page {
    int page;
    std::vector<std::pair<const char*, int>> icons;  // and the strip each opens
  };
  const Page pages[] = {{1, {{"eyeColourIcon", 1}, {"hairIcon", 2}}},
                        {2, {{"eyelashIcon", 3}, {"eyeShadowIcon", 4}, {"eyeShadowBrushIcon", 4}}},
                        {3, {{"lipstickIcon", 6}, {"blushIcon", 5}, {"blushBrushIcon", 5}}},
                        {4, {{"earringIcon", 7}, {"necklaceIcon", 8}}}};
  auto box = [&runner](const std::string& name) { return node(runner, name)["screen"]; };
  for (const Page& p : pages) {
    SCOPED_TRACE("page " + std::to_string(p.page));
    turnTo(runner, p.page);
    double highest = height, lowest = 0;
    for (auto [icon, strip] : p.icons) {
      Json b = box(icon);
      highest = std::min(highest, b[1].num());
      lowest = std::max(lowest, b[1].num() + b[3].num());
    }
    for (auto [icon, strip] : p.icons) {
      SCOPED_TRACE(icon);
      const std::string stripName = "itemStrips[" + std::to_string(strip) + "]";
      runner.ok(std::string("tap ") + icon);
      runner.ok("wait 0.5");
      std::vector<ButtonCheck> onFrame = {{.name = "nextButton", .round = true},
                                          {.name = "settingsItem", .round = true},
                                          {.name = "sidePanel"},
                                          {.name = stripName},
                                          {.name = "arrowNext"},
                                          {.name = "arrowPrev"}};
      for (auto [other, unused] : p.icons) onFrame.push_back({.name = other});
      testing_support::expectButtonsOnFrame(runner, frame, onFrame);
      if (!tall) continue;
      Json side = box("sidePanel"), shown = box(stripName);
      EXPECT_NEAR(shown[0].num() + shown[2].num() / 2, side[0].num() + side[2].num() / 2, 1.0) << "strip centred";
    }
    // The tall panel picture is two thirds of a point taller than 9:16: its
    // edges may pass the frame's by half a pixel.
    Json panel = box("toolPanel");
    const double panelBottom = panel[1].num() + panel[3].num();
    EXPECT_NEAR(panelBottom, height, 1.0) << "the panel stands on the bottom edge";
    EXPECT_GE(panel[0].num(), -1.0);
    EXPECT_LE(panel[0].num() + panel[2].num(), width + 1.0);
    if (!tall) continue;
    const double below = (panelBottom - lowest) / pixelsPerPoint;
    const double above = highest / pixelsPerPoint - (panelBottom / pixelsPerPoint - kTallPanelHeight);
    EXPECT_LT(below, kTallPanelHeight / 3) << "empty pink below the icons";
    EXPECT_NEAR(below, above, 20) << "icons in the middle of the panel";
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, MakeUpShape,
                         ::testing::Values("720x1280", "768x1024", "1080x1920", "1080x2340", "1440x3200"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
