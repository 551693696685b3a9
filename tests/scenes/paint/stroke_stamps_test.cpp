// A finger that jumps absurdly far while a painting tool is held: the spa's
// sponge and the make-up lipstick stamp at most their cap in that move, and
// the move returns. In process on the null backend, counting the quads the
// move draws.
#include "scenes/paint/stroke_stamps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "app/game_state.h"
#include "engine/core/file_system.h"
#include "engine/scene/layer.h"
#include "engine/ui/scroll_view.h"
#include "scenes/makeup/make_up.h"
#include "scenes/spa/spa.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Stage {
  Stage() {
    savedAssets = files().assetRoot();
    files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
    resetSharedGameState();
  }
  ~Stage() {
    resetSharedGameState();
    files().setAssetRoot(savedAssets);
  }
  Director& director() { return engine.director; }
  void wait(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) director().frame(1.0f / 60);
  }
  // The centre of a node, in frame pixels.
  Vec2 centreOf(const Node* node) {
    Vec2 world = node->convertToWorldSpace({node->contentSize().width / 2, node->contentSize().height / 2});
    return director().viewToFrame(director().convertToView(world));
  }
  void tap(Vec2 at) {
    director().touchDown(0, at);
    director().frame(1.0f / 60);
    director().touchUp(0, at);
  }
  template <class Screen>
  Screen* run(engine::Scene* scene) {
    director().runWithScene(scene);
    wait(0.6f);
    return dynamic_cast<Screen*>(director().runningScene()->children().front());
  }

  std::string savedAssets;
  testing_support::NullEngine engine;
};

// Puts a tool in the hand and makes one ordinary move; returns the finger's frame point.
using TakeUp = std::function<Vec2(Stage&)>;

const TakeUp spaSponge = [](Stage& stage) {
  Spa* spa = stage.run<Spa>(Spa::createScene());
  stage.director().touchDown(0, stage.centreOf(spa->sponge));
  EXPECT_EQ(spa->activeTool, 1);
  return Vec2{300, 500};
};

const TakeUp makeUpLipstick = [](Stage& stage) {
  makeUp* scene = stage.run<makeUp>(makeUp::createScene());
  for (int turn = 0; turn < 2; ++turn) {
    stage.tap(stage.centreOf(scene->arrowNext));
    stage.wait(0.7f);
  }
  stage.tap(stage.centreOf(scene->lipstickIcon));
  Node* thumbnail = scene->itemStrip(6)->innerContainer()->childByTag(610);  // in sight below the none tile
  if (!thumbnail) return Vec2{};
  stage.tap(stage.centreOf(thumbnail));
  stage.wait(0.5f);
  stage.director().touchDown(0, stage.centreOf(scene->lipstickIcon));
  EXPECT_EQ(scene->activeTool, 3);
  return Vec2{360, 730};
};

struct Case {
  const char* what;
  const TakeUp* takeUp;
  Vec2 jumpTo;
  bool reachesCanvas;  // some of the spread stamps still land on the canvas
};

}  // namespace

TEST(StrokeStamps, AHugeMoveWithAToolInTheHandDrawsAtMostTheCapAndReturns) {
  const Case cases[] = {
      {"sponge, a million pixels away", &spaSponge, {1e6f, 1e6f}, true},
      {"sponge, near the largest float", &spaSponge, {3e38f, 3e38f}, true},
      {"sponge, at infinity", &spaSponge, {300, -kInf}, false},
      // Spread 690 points apart, none of the stamps reaches the lips' canvas.
      {"lipstick, a million pixels away", &makeUpLipstick, {1e6f, -1e6f}, false},
      {"lipstick, near the largest float", &makeUpLipstick, {-3e38f, 3e38f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    Vec2 finger = (*c.takeUp)(stage);
    stage.director().touchMove(0, finger);
    stage.director().renderer().resetStats();
    stage.director().touchMove(0, c.jumpTo);
    stage.director().flush();
    // A stamp, and for the sponge its mask drawn after it.
    EXPECT_LE(stage.director().renderer().stats().quads, 2 * kMaxStrokeStamps + 8);
    if (c.reachesCanvas) {
      EXPECT_GT(stage.director().renderer().stats().quads, 0) << "the move still paints";
    }
    stage.director().touchUp(0, c.jumpTo);
    stage.wait(0.1f);
  }
}

TEST(StrokeStamps, OnePerUnitUpToTheCapThenSpreadOverTheStroke) {
  struct Row {
    Vec2 from, to;
    StrokeEnd end;
    int stamps;
    Vec2 last;
  };
  const Row rows[] = {
      {{0, 0}, {10, 0}, StrokeEnd::Excluded, 10, {9, 0}},
      {{0, 0}, {10.5f, 0}, StrokeEnd::Excluded, 11, {10, 0}},
      {{0, 0}, {10, 0}, StrokeEnd::Included, 11, {10, 0}},
      {{5, 5}, {5, 5}, StrokeEnd::Included, 1, {5, 5}},
      {{5, 5}, {5, 5}, StrokeEnd::Excluded, 0, {0, 0}},
      {{0, 0}, {0, 2047}, StrokeEnd::Included, 2048, {0, 2047}},
      {{0, 0}, {0, 1e6f}, StrokeEnd::Included, kMaxStrokeStamps, {0, 1e6f}},
      {{0, 0}, {1e9f, 0}, StrokeEnd::Excluded, kMaxStrokeStamps, {1e9f * (kMaxStrokeStamps - 1) / kMaxStrokeStamps, 0}},
      {{7, 8}, {kInf, 0}, StrokeEnd::Included, 1, {7, 8}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.to.x) + "," + std::to_string(r.to.y));
    int n = 0;
    Vec2 last{};
    forEachStrokeStamp(r.from, r.to, r.end, [&](Vec2 p) {
      ++n;
      last = p;
    });
    EXPECT_EQ(n, r.stamps);
    EXPECT_NEAR(last.x, r.last.x, std::abs(r.last.x) * 1e-5f + 1e-3f);
    EXPECT_NEAR(last.y, r.last.y, std::abs(r.last.y) * 1e-5f + 1e-3f);
  }
}
