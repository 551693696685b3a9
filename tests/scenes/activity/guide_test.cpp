// The idle hint every activity shares: it waits while the child plays,
// wiggles the next useful node after the idle time, lets a touch through
// while putting the node back at once, and never leaves a pose drifted.
#include "scenes/activity/guide.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_stage.h"

using namespace engine;

namespace {

struct HintStage : ui_test::Stage {
  Node* tool = Node::create();
  IdleHint* hint = nullptr;
  HintStage() {
    tool->setName("sponge");
    tool->setRotation(-12);
    tool->setScale(0.5f, 0.75f);
    layer->addChild(tool);
    hint = IdleHint::addTo(layer, 3);
    hint->setTarget(tool);
  }
  bool atRest() const { return tool->rotation() == -12 && tool->scaleX() == 0.5f && tool->scaleY() == 0.75f; }
};

TEST(IdleHint, WiggleStartsAfterTheIdleTimeAndATouchPutsTheToolBackAndGoesThrough) {
  HintStage stage;
  stage.frames(2.5f);
  EXPECT_FALSE(stage.hint->showing());
  EXPECT_TRUE(stage.atRest());

  stage.frames(0.9f);
  ASSERT_TRUE(stage.hint->showing());
  EXPECT_GT(stage.tool->runningActionCount(), 0);
  EXPECT_FALSE(stage.atRest()) << "a hint that shows nothing";

  // The touch reaches the layer behind and the tool is back in its pose on
  // the same event, before the game sees it.
  stage.down({100, 100});
  EXPECT_FALSE(stage.hint->showing());
  EXPECT_TRUE(stage.atRest());
  EXPECT_EQ(stage.layerLog, (std::vector<std::string>{"began"}));

  // No hint while the finger is down, however long.
  stage.frames(6);
  EXPECT_FALSE(stage.hint->showing());
  stage.up({100, 100});
  EXPECT_EQ(stage.layerLog.back(), "ended");
  stage.frames(2.5f);
  EXPECT_FALSE(stage.hint->showing()) << "the wait starts again when the finger lifts";
  stage.frames(1);
  EXPECT_TRUE(stage.hint->showing());
}

TEST(IdleHint, RetargetingMovesTheHintAndAnInvitationEndsAtRest) {
  HintStage stage;
  Node* arrow = Node::create();
  arrow->setName("arrowNext");
  stage.layer->addChild(arrow);
  stage.frames(3.5f);
  ASSERT_TRUE(stage.hint->showing());

  stage.hint->setTarget(arrow);
  EXPECT_TRUE(stage.atRest()) << "the old target is put back";
  stage.frames(0.2f);
  EXPECT_NE(arrow->rotation(), 0) << "the hint moved to the new target";

  // An invitation is one wiggle, then the pose is exact again.
  stage.hint->setTarget(nullptr);
  EXPECT_EQ(arrow->rotation(), 0);
  stage.hint->invite(stage.tool);
  stage.frames(0.3f);
  EXPECT_TRUE(stage.hint->showing());
  stage.frames(0.6f);
  EXPECT_FALSE(stage.hint->showing());
  EXPECT_TRUE(stage.atRest());

  // Moving the target during an invitation of the old one starts no hint.
  stage.hint->setTarget(stage.tool);
  stage.hint->invite(stage.tool);
  stage.hint->setTarget(arrow);
  stage.frames(0.2f);
  EXPECT_FALSE(stage.hint->showing());
  EXPECT_EQ(arrow->rotation(), 0);
  EXPECT_TRUE(stage.atRest());
  stage.hint->setTarget(nullptr);

  // A hidden target shows nothing; a forgotten one is never touched again.
  stage.hint->setTarget(stage.tool);
  stage.tool->setVisible(false);
  stage.frames(4);
  EXPECT_FALSE(stage.hint->showing());
  stage.tool->setVisible(true);
  stage.hint->forget(stage.tool);
  EXPECT_EQ(stage.hint->target(), nullptr);
}

}  // namespace
