// The spa's tools as a player drags them: what completes a treatment, when,
// with which sounds, and what a release keeps or loses.
#include <gtest/gtest.h>

#include <vector>

#include "tests/scenes/spa/spa_session.h"
#include "tests/support/frame_checks.h"

using spa_test::faceRaster;
using spa_test::Json;
using spa_test::Point;
using spa_test::SpaSession;

namespace {

// Adds up the tags of the thirty cover spots. The sum is the number of marked spots as long as a
// mark is tag 1 and an unmarked spot keeps tag 0, which is how the tests below use it beside
// strokeCount.
int spotTagsSet(SpaSession& spa) {
  int n = 0;
  for (int i = 1; i <= 30; ++i) n += spa.node("coverSpot[" + std::to_string(i) + "]")["tag"].integer();
  return n;
}

// Waits 0.85 s because the arrows ignore taps during their 0.8 s pulse: with a shorter wait, the
// next call's tap would be lost and the session would stay on the same page.
void nextPage(SpaSession& spa) {
  spa.tap("arrowNext");
  spa.wait(0.85);
}

// The foam is laid over two drags: the marks of the first stay when the
// finger lifts, and the thirtieth spot, in the second, completes it once.
TEST(SpaTools, TheSpongeCompletesOnTheThirtiethSpotOnceAcrossDragsAndKeepsItsProgressOnRelease) {
  SpaSession spa;
  const std::vector<Point> path = faceRaster();
  // A row of faceRaster has 14 points, so the first drag takes indices 0 to 27 (y 470 and 540) and
  // the second takes 28 to 69 (y 610 to 750).
  const size_t half = 2 * 14;  // the two lowest rows
  int completedAt = -1;
  for (int drag = 1; drag <= 3; ++drag) {
    SCOPED_TRACE(drag);
    spa.down(spa.tool({170, 230}));
    EXPECT_EQ(spa.member("activeTool"), 1);
    // The lower rows, the rest, then the whole face once more.
    const size_t from = drag == 2 ? half : 0, to = drag == 1 ? half : path.size();
    for (size_t i = from; i < to; ++i) {
      spa.move(path[i]);
      // Fetched after every move, so the list holds the sounds of this step alone. The exact
      // two-file comparison below depends on that.
      std::vector<std::string> files = spa.played();
      if (SpaSession::count(files, "awesome.mp3")) {
        EXPECT_EQ(completedAt, -1) << "completes once";
        EXPECT_EQ(drag, 2);
        // Keeps the path index of the completing move. The value -1 means not yet, so a second
        // completion in any drag fails the check above, and the check after the loops fails if
        // none came.
        completedAt = static_cast<int>(i);
        EXPECT_EQ(spa.member("strokeCount"), 30);
        EXPECT_EQ(files, (std::vector<std::string>{"dianti2.mp3", "awesome.mp3"})) << "the chime and one voice";
        EXPECT_TRUE(spa.node("soapFoam")["visible"].boolean);
        Json burst = spa.node("rewardBurst");
        EXPECT_EQ(burst["z"].integer(), 90);
        EXPECT_NEAR(burst["scaleX"].num(), 1.8, 1e-4) << "the page reward, bigger than a tool's burst";
      }
    }
    EXPECT_EQ(spa.member("isEffectPlaying"), 1);
    const int marks = spotTagsSet(spa);
    if (drag == 1) {
      EXPECT_GT(marks, 0);
      EXPECT_LT(marks, 30) << "the lower rows leave spots for the second drag";
    }
    // The looping foam sound stops on release; the progress stays.
    unsigned id = static_cast<unsigned>(spa.member("effectId"));
    spa.up(path[to - 1]);
    bool stopped = false;
    // The moves above have already consumed the earlier sound events, so a stop found here comes
    // from the release. It must carry the id read before the finger lifted, or some other sound
    // was stopped.
    for (const Json& e : spa.game.events("sound"))
      stopped |= e["op"].str() == "stop" && e["id"].integer() == static_cast<int>(id);
    EXPECT_TRUE(stopped);
    // The count and the tags are two records of the same progress and must still agree after the
    // release, whether the drag ended with some of the spots marked or all of them.
    EXPECT_EQ(spa.member("strokeCount"), marks);
    EXPECT_EQ(spotTagsSet(spa), marks);
    EXPECT_EQ(spa.member("activeTool"), 0);
    EXPECT_EQ(spa.node("soapFoam")["tag"].integer(), 0);
    EXPECT_NEAR(spa.node("sponge")["x"].num(), 170, 1e-3);
  }
  EXPECT_GE(completedAt, 0);
}

// One session runs both tools in order: the shower wets the face and leaves the drops at opacity
// 250, and the towel then counts down from that value. The towel's move counts hold only after a
// full shower pass.
TEST(SpaTools, ShowerCompletesAt28FadesOnlyItsPageDustKeepsMarksAndTheTowelDriesAtExactly30) {
  SpaSession spa;
  spa.down(spa.tool({410, 150}));
  ASSERT_EQ(spa.member("activeTool"), 2);
  EXPECT_EQ(spa.member("activePage"), 1);
  int completions = 0;
  // The shower works 150 points above the finger, so the raster is lowered by that much: to wet a
  // spot at y 470 the finger goes to y 320.
  for (Point p : faceRaster(150)) {
    spa.move(p);
    completions += SpaSession::count(spa.played(), "dianti2.mp3");
  }
  // Summed over the whole raster, so spots marked after the completion must not chime again.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(spa.member("strokeCount"), 30);
  EXPECT_EQ(spa.node("dust")["opacity"].integer(), 0);
  EXPECT_EQ(spa.node("dust2a")["opacity"].integer(), 255) << "page 3 dust is not this page's";
  // Steps of 5 reach 250 in 50 moves. The raster has 70, so the value shows a cap and not just the
  // end of the path.
  EXPECT_EQ(spa.node("waterDrop[1]")["opacity"].integer(), 250) << "from 0 in steps of 5, no further";
  EXPECT_EQ(spa.node("waterDrop[10]")["opacity"].integer(), 250);
  spa.up({300, 300});
  EXPECT_EQ(spa.member("strokeCount"), 30) << "the shower keeps its marks";
  EXPECT_EQ(spotTagsSet(spa), 30);

  // The towel dries by 1 per move over the face and completes at exactly 30: 220 moves from 250.
  spa.down(spa.tool({625, 146}));
  ASSERT_EQ(spa.member("activeTool"), 3);
  // Stops one move short of the end: 250 - 219 = 31. The x alternates between 380 and 390 so that
  // every call really moves the finger while it stays over the face.
  for (int i = 0; i < 219; ++i) spa.move({i % 2 ? 380.0f : 390.0f, 560});
  EXPECT_EQ(spa.node("waterDrop[1]")["opacity"].integer(), 31);
  EXPECT_EQ(SpaSession::count(spa.played(), "awesome.mp3"), 0);
  // The 220th move brings the drops to 30, which completes the drying; they then go straight to 0
  // instead of fading through the remaining steps.
  spa.move({385, 560});
  std::vector<std::string> done = spa.played();
  EXPECT_EQ(SpaSession::count(done, "awesome.mp3"), 1);
  EXPECT_EQ(spa.node("waterDrop[1]")["opacity"].integer(), 0);
  spa.move({380, 560});
  EXPECT_EQ(SpaSession::count(spa.played(), "awesome.mp3"), 0);
  spa.up({380, 560});
  EXPECT_EQ(spotTagsSet(spa), 0) << "releasing the towel clears the marks";
  EXPECT_EQ(spa.node("towel")["file"].str(), "spa_towel_panel.png");
}

TEST(SpaTools, BrushTwoMaskSurvivesIntoPageThreeAndLeavesOnPageFour) {
  SpaSession spa;
  nextPage(spa);
  spa.played();
  spa.down(spa.tool({170, 200}));
  ASSERT_EQ(spa.member("activeTool"), 4);
  int completions = 0;
  // The brush paints 59 points above the finger and 10 to its left, so both offsets are added
  // back: the raster point (260, 470) needs the finger at (270, 411).
  for (Point p : faceRaster(59)) {
    spa.move({p.x + 10, p.y});
    completions += SpaSession::count(spa.played(), "filing_good.mp3");
  }
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(spa.node("faceMask1")["visible"].boolean);
  EXPECT_EQ(spa.node("faceMask1")["blend"][0].integer(), 773);
  spa.up({300, 300});
  nextPage(spa);
  EXPECT_TRUE(spa.node("faceMask1")["visible"].boolean) << "page 3 keeps the first mask";
  EXPECT_EQ(spa.node("canvas")["z"].integer(), 1) << "and the canvas that holds it";
  // Brush 1 scans before it strokes and completes at 28 as well.
  spa.down(spa.tool({170, 200}));
  ASSERT_EQ(spa.member("activeTool"), 5);
  // The counter is shared with the first brush and has to start again from zero, as both brushes
  // complete with the same voice.
  completions = 0;
  for (Point p : faceRaster(59)) {
    spa.move({p.x + 10, p.y});
    completions += SpaSession::count(spa.played(), "filing_good.mp3");
  }
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(spa.node("faceMask2")["visible"].boolean);
  spa.up({300, 300});
  nextPage(spa);
  EXPECT_FALSE(spa.node("faceMask1")["visible"].boolean);
  EXPECT_FALSE(spa.node("faceMask2")["visible"].boolean);
  // The canvas goes behind again once neither mask is shown; on page 3 it had to stay at 1 for the
  // first mask.
  EXPECT_EQ(spa.node("canvas")["z"].integer(), -1);
}

TEST(SpaTools, TweezersPluckSixHairsAndThePimpleToolTenWithItsAnnouncementOnTheSecondPickOnly) {
  SpaSession spa;
  for (int i = 0; i < 3; ++i) nextPage(spa);
  ASSERT_EQ(spa.member("stepNo"), 4);
  spa.played();
  const Point hairs[] = {{312.19f, 690}, {280.29f, 690}, {425.01f, 690},
                         {504.87f, 690}, {465.97f, 690}, {248.33f, 695}};
  spa.down(spa.tool({330, 150}));
  ASSERT_EQ(spa.member("activeTool"), 7);
  for (int round = 0; round < 2; ++round)  // hairs pass under the tips twice; each counts once
    for (size_t i = 0; i < 6; ++i) {
      // The tips are 200 points left of the finger and 25 above it: the hair at (312.19, 690) is
      // reached with the finger at (512.19, 665).
      spa.move({hairs[i].x + 200, hairs[i].y - 25});
      std::vector<std::string> files = spa.played();
      EXPECT_EQ(SpaSession::count(files, "plucker_Use.mp3"), round == 0 ? 1 : 0) << i;
      // The giggle falls on odd indices, so the first round gives three, at the second, fourth and
      // sixth hair. The sixth also brings the chime.
      EXPECT_EQ(SpaSession::count(files, "giggle.mp3"), round == 0 && i % 2 == 1 ? 1 : 0) << "every other pluck " << i;
      EXPECT_EQ(SpaSession::count(files, "dianti2.mp3"), round == 0 && i == 5 ? 1 : 0) << i;
    }
  EXPECT_EQ(spa.member("browHairCounter"), 0);
  EXPECT_EQ(spa.node("browHair[6]")["tag"].integer(), 1);
  spa.up({500, 500});
  EXPECT_FALSE(spa.node("tweezers")["visible"].boolean);

  const Point pimples[] = {{312, 710}, {450, 710}, {384, 690}, {384, 400}, {320, 520},
                           {420, 545}, {470, 550}, {310, 565}, {450, 440}, {275, 550}};
  // The first pick clears all ten pimples; the other two only lift the tool and put it down, to
  // show that the announcement belongs to the second pick and does not return on the third.
  for (int pick = 1; pick <= 3; ++pick) {
    SCOPED_TRACE(pick);
    spa.down(spa.tool({516.871246f, 130}));
    ASSERT_EQ(spa.member("activeTool"), 8);
    EXPECT_EQ(SpaSession::count(spa.played(), "pimples_are_gone.mp3"), pick == 2 ? 1 : 0);
    if (pick == 1) {
      for (size_t i = 0; i < 10; ++i) {
        // The tool's point is 15 left of the finger and 210 above it, so the pimple at (312, 710)
        // is reached from (327, 500).
        spa.move(spa.tool({pimples[i].x + 15, pimples[i].y - 210}));
        std::vector<std::string> files = spa.played();
        EXPECT_EQ(SpaSession::count(files, "fantastic.mp3"), i == 9 ? 1 : 0) << i;
      }
      EXPECT_EQ(spa.member("pimpleCounter"), 0);
      EXPECT_FALSE(spa.node("pimple[4]")["visible"].boolean);
    }
    spa.up({600, 600});
  }
  EXPECT_EQ(spa.member("pimpleToolPicks"), 3);
}

TEST(SpaTools, SlicesLandOnFreeEyesAndTheSteamerBlowsThemOffTogetherBackToThePlate) {
  SpaSession spa;
  for (int i = 0; i < 4; ++i) nextPage(spa);
  ASSERT_EQ(spa.member("stepNo"), 5);
  // Slice 1 on the left eye: the drag ends there.
  spa.down(spa.tool({161, 200}));
  ASSERT_EQ(spa.member("activeTool"), 9);
  EXPECT_TRUE(spa.node("eyesClosed")["visible"].boolean);
  EXPECT_EQ(spa.node("eyesClosed")["actions"].integer(), 0) << "the blink stops while a slice is held";
  spa.move({305, 640});
  // The eye members hold 0 for a slice on no eye, 1 for the left eye and 2 for the right.
  EXPECT_EQ(spa.member("slice1Eye"), 1);
  EXPECT_EQ(spa.member("activeTool"), 0);
  // The finger is still down but no longer holds anything: this move and the release must leave
  // the slice where it landed, at (280, 630).
  spa.move({600, 300});
  spa.up({600, 300});
  EXPECT_NEAR(spa.node("cucumber1")["x"].num(), 280, 1e-3);
  EXPECT_NEAR(spa.node("cucumber1")["y"].num(), 630, 1e-3);
  // Slice 2 cannot take the occupied eye; dropped elsewhere it goes back to the plate.
  spa.down(spa.tool({261, 200}));
  ASSERT_EQ(spa.member("activeTool"), 10);
  spa.move({305, 640});
  EXPECT_EQ(spa.member("slice2Eye"), 0);
  spa.move({600, 300});
  spa.up({600, 300});
  EXPECT_NEAR(spa.node("cucumber2")["x"].num(), 261, 1e-3);
  // A slice dropped by hand rests at y 215, not at the 200 it started from, so the next pick-up
  // aims at 215. Only the flight back from the steamer ends at 200 again.
  EXPECT_NEAR(spa.node("cucumber2")["y"].num(), 215, 1e-3);
  spa.wait(0.5);  // a slice still pulsing from its pick-up cannot be taken
  spa.down(spa.tool({261, 215}));
  spa.move({466, 640});
  EXPECT_EQ(spa.member("slice2Eye"), 2);
  spa.up({466, 640});
  // Discards the sounds of placing the slices, so the two counted below come from the steamer's
  // single move.
  spa.played();

  // The steamer over the face blows both off in one move.
  spa.down(spa.tool({440, 210}));
  ASSERT_EQ(spa.member("activeTool"), 11);
  spa.move(spa.tool({384, 600}));
  EXPECT_EQ(spa.member("slice1Eye"), 0);
  EXPECT_EQ(spa.member("slice2Eye"), 0);
  // Tag 2 marks a slice on its way back to the plate; it returns to 0 once the flight is over, as
  // checked after the 1.4 s wait.
  EXPECT_EQ(spa.node("cucumber1")["tag"].integer(), 2);
  EXPECT_EQ(spa.node("cucumber2")["tag"].integer(), 2);
  EXPECT_EQ(SpaSession::count(spa.played(), "cucumber_eye.mp3"), 2);
  EXPECT_TRUE(spa.node("eyesClosed")["visible"].boolean) << "she shuts her eyes in the steam";
  EXPECT_EQ(spa.node("eyesClosed")["actions"].integer(), 0);
  EXPECT_EQ(spa.node("waterDrop[1]")["opacity"].integer(), 1);
  spa.move(spa.tool({620, 300}));
  EXPECT_EQ(spa.node("eyesClosed")["actions"].integer(), 1) << "away from her face she blinks again";
  spa.up(spa.tool({620, 300}));
  spa.wait(1.4);
  for (auto [name, x] : {std::pair{"cucumber1", 161.0}, std::pair{"cucumber2", 261.0}}) {
    Json n = spa.node(name);
    EXPECT_EQ(n["tag"].integer(), 0) << name;
    EXPECT_NEAR(n["x"].num(), x, 1e-3) << name;
    EXPECT_NEAR(n["y"].num(), 200, 1e-3) << name;
    EXPECT_NEAR(n["scaleX"].num(), 1.0, 1e-3) << name;
    EXPECT_EQ(n["file"].str(), "spa_panel_cuke.png") << name;
  }
  // The steamer brings the drops to full once, then keeps them there without a second voice.
  spa.down(spa.tool({440, 210}));
  int voices = 0;
  // One move added 1 to the drops above, so 260 moves reach 255 even from 0 and leave at least
  // five over, in which a second voice would show.
  for (int i = 0; i < 260; ++i) {
    spa.move(spa.tool({i % 2 ? 600.0f : 610.0f, 300}));
    voices += SpaSession::count(spa.played(), "wow_its_amazing.mp3");
  }
  EXPECT_EQ(voices, 1);
  EXPECT_EQ(spa.node("waterDrop[1]")["opacity"].integer(), 255);
  spa.up({600, 300});
}

// Let go away from the face, a tool lies down at its rest on the panel; the
// towel too on page 5, where it waits further right until it is first used.
TEST(SpaTools, EveryToolLetGoAwayFromTheFaceLiesDownAtItsRest) {
  struct Case {
    int page;
    const char* node;
    Point pick, rest;
  };
  const Case cases[] = {
      {1, "showerHead", {410, 150}, {410, 150}}, {1, "towel", {625, 146}, {625, 146}},
      {2, "brush2", {170, 200}, {170, 200}},     {3, "brush1", {170, 200}, {170, 200}},
      {5, "towel", {652, 146}, {625, 146}},
  };
  // The session and the page number carry over from case to case and the loop only steps forward,
  // so the cases must stay in ascending page order.
  SpaSession spa;
  int page = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " on page " + std::to_string(c.page));
    for (; page < c.page; ++page) nextPage(spa);
    spa.down(spa.tool(c.pick));
    EXPECT_NE(spa.member("activeTool"), 0);
    spa.move(spa.tool({700, 400}));
    EXPECT_GT(spa.node(c.node)["x"].num(), 650) << "the drag carried it off";
    spa.up(spa.tool({700, 400}));
    EXPECT_EQ(spa.member("activeTool"), 0);
    EXPECT_NEAR(spa.node(c.node)["x"].num(), c.rest.x, 1e-3);
    EXPECT_NEAR(spa.node(c.node)["y"].num(), c.rest.y, 1e-3);
  }
}

TEST(SpaTools, ASpongeStrokeOnATallScreenCountsTheSameSpots) {
  SpaSession spa("1080x1920", testing_support::kLayoutPictures);
  // The tool layer sits at y -156 on this frame, so the pick-up is at (170, 74) in the spa layer.
  // The 0.75 squash about y 512 turns 74 into 183.5, which puts the finger near pixel (239, 1576).
  spa.down(spa.tool({170, 230}));
  ASSERT_EQ(spa.member("activeTool"), 1);
  int completions = 0;
  // The same raster as on the 3:4 frame: its points are in the layer's own units and the session
  // applies the squash when it converts them to pixels.
  for (Point p : faceRaster()) {
    spa.move(p);
    completions += SpaSession::count(spa.played(), "awesome.mp3");
  }
  EXPECT_EQ(completions, 1);
  spa.up({300, 300});
  EXPECT_EQ(spa.member("strokeCount"), 30) << "the marks stay for the next drag";
}

}  // namespace
