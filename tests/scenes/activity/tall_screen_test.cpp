// The tall-screen squash that every screen shares: nothing on an ordinary
// screen; on a tall one the layer squashed, the backdrop stretched the way
// its row says, and the row's moved and grown nodes adjusted.
#include "scenes/activity/tall_screen.h"

#include <gtest/gtest.h>

#include "app/game_state.h"
#include "app/screen_shape.h"
#include "engine/scene/layer.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

TEST(TallScreen, SquashesOnlyTallScreensAndAppliesEachPartOfTheRow) {
  struct Case {
    const char* what;
    Size frame;
    bool tall;
    BackdropStretch stretch;
    bool tallBackdrop;
    Vec2 layerScale, backdropScale, movedTo, grownScale;
  };
  // 1000 x 1390 squashes by 0.959 without being tall: it keeps the 3:4
  // picture, so even a row with a tall backdrop stretches it there.
  const float squash = 1000.0f * 1024 / (768 * 1390), cover = 1 / squash;
  // clang-format off
  const Case cases[] = {
      {"ordinary screen", {768, 1024}, false, BackdropStretch::BothBy, false, {1, 1}, {2, 3}, {5, 6}, {1.5f, 0.5f}},
      {"ordinary screen, tall backdrop", {768, 1024}, false, BackdropStretch::BothBy, true, {1, 1}, {2, 3}, {5, 6},
       {1.5f, 0.5f}},
      {"tall, backdrop height set", {1080, 1920}, true, BackdropStretch::HeightTo, false, {1, 0.75f}, {2, 1.35f},
       {0, -90}, {1.5f * 1.1f, 0.5f * 1.1f}},
      {"tall, backdrop grown on both axes", {1080, 1920}, true, BackdropStretch::BothBy, false, {1, 0.75f},
       {2 * 1.35f, 3 * 1.35f}, {0, -90}, {1.5f * 1.1f, 0.5f * 1.1f}},
      {"tall, tall backdrop left as built", {1080, 1920}, true, BackdropStretch::BothBy, true, {1, 0.75f}, {2, 3},
       {0, -90}, {1.5f * 1.1f, 0.5f * 1.1f}},
      {"21:9, tall backdrop left as built", {1080, 2520}, true, BackdropStretch::HeightTo, true,
       {1, 1080.0f * 1024 / (768 * 2520)}, {2, 3}, {0, -90}, {1.5f * 1.1f, 0.5f * 1.1f}},
      {"squashed, not tall: the 3:4 backdrop stretched", {1000, 1390}, false, BackdropStretch::BothBy, true,
       {1, squash}, {2 * cover, 3 * cover}, {5, 6}, {1.5f, 0.5f}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::NullEngine engine;
    resetSharedGameState();
    isIphone5 = c.tall;
    measureScreenShape(c.frame);
    Layer* layer = Layer::create();
    Node* backdrop = Node::create();
    Node* moved = Node::create();
    Node* grown = Node::create();
    backdrop->setScale(2, 3);
    moved->setPosition(5, 6);
    grown->setScale(1.5f, 0.5f);
    squashForTallScreen(*layer, {.backdrop = backdrop,
                                 .stretch = c.stretch,
                                 .tallBackdrop = c.tallBackdrop,
                                 .moved = moved,
                                 .movedTo = {0, -90},
                                 .grown = grown,
                                 .growth = 1.1f});
    EXPECT_FLOAT_EQ(layer->scaleX(), c.layerScale.x);
    EXPECT_FLOAT_EQ(layer->scaleY(), c.layerScale.y);
    EXPECT_FLOAT_EQ(backdrop->scaleX(), c.backdropScale.x);
    EXPECT_FLOAT_EQ(backdrop->scaleY(), c.backdropScale.y);
    EXPECT_EQ(moved->position(), c.movedTo);
    EXPECT_EQ(Vec2(grown->scaleX(), grown->scaleY()), c.grownScale);
    // A row that names nothing squashes the layer alone.
    squashForTallScreen(*layer, {});
    EXPECT_FLOAT_EQ(layer->scaleY(), c.layerScale.y);
  }
  resetSharedGameState();
}
