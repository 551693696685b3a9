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
    bool tall;
    BackdropStretch stretch;
    Vec2 layerScale, backdropScale, movedTo, grownScale;
  };
  // clang-format off
  const Case cases[] = {
      {"ordinary screen", false, BackdropStretch::BothBy, {1, 1}, {2, 3}, {5, 6}, {1.5f, 0.5f}},
      {"tall, backdrop height set", true, BackdropStretch::HeightTo, {1, 0.75f}, {2, 1.35f}, {0, -90},
       {1.5f * 1.1f, 0.5f * 1.1f}},
      {"tall, backdrop grown on both axes", true, BackdropStretch::BothBy, {1, 0.75f}, {2 * 1.35f, 3 * 1.35f}, {0, -90},
       {1.5f * 1.1f, 0.5f * 1.1f}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::NullEngine engine;
    resetSharedGameState();
    isIphone5 = c.tall;
    measureScreenShape(c.tall ? Size(1080, 1920) : Size(768, 1024));
    Layer* layer = Layer::create();
    Node* backdrop = Node::create();
    Node* moved = Node::create();
    Node* grown = Node::create();
    backdrop->setScale(2, 3);
    moved->setPosition(5, 6);
    grown->setScale(1.5f, 0.5f);
    squashForTallScreen(*layer, {.backdrop = backdrop,
                                 .stretch = c.stretch,
                                 .moved = moved,
                                 .movedTo = {0, -90},
                                 .grown = grown,
                                 .growth = 1.1f});
    EXPECT_EQ(Vec2(layer->scaleX(), layer->scaleY()), c.layerScale);
    EXPECT_EQ(Vec2(backdrop->scaleX(), backdrop->scaleY()), c.backdropScale);
    EXPECT_EQ(moved->position(), c.movedTo);
    EXPECT_EQ(Vec2(grown->scaleX(), grown->scaleY()), c.grownScale);
    // A row that names nothing squashes the layer alone.
    squashForTallScreen(*layer, {});
    EXPECT_EQ(layer->scaleY(), c.layerScale.y);
  }
  resetSharedGameState();
}
