// Action timing: hand-over inside sequences, repeats, easing, instant steps,
// stopping (also from a call-back) and the one-shot timer re-arm rule.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/action.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {
// Simulated time advances in these equal steps, which makes the results independent of the real
// clock.
constexpr float kFrame = 1 / 60.0f;

// Each test builds its own Stage, so no actions or timers carry over. The engine must stay the
// first member: the constructor uses its director.
struct Stage {
  testing_support::NullEngine engine;
  Scene* scene = Scene::create();
  Node* node = Node::create();
  Stage() {
    scene->addChild(node);
    engine.director.runWithScene(scene);
  }
  void run(float seconds) {
    // For example 0.15 s gives 9 frames; the added 0.5 guards against a float quotient slightly
    // below 9.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) engine.director.frame(kFrame);
  }
};
}  // namespace

// Both targets are absolute, so the second step must keep x at 100 while y climbs. The halfway
// check would read about 46.7 if the hand-over cost a frame.
TEST(Actions, SequenceHandsLeftoverTimeToTheNextStep) {
  Stage s;
  s.node->runAction(sequence(moveTo(0.5f, {100, 0}), moveTo(0.5f, {100, 100})));
  s.run(0.5f);
  EXPECT_NEAR(s.node->positionX(), 100, 1e-3);
  EXPECT_NEAR(s.node->positionY(), 0, 1e-3);
  s.run(0.25f);
  EXPECT_NEAR(s.node->positionY(), 50, 0.5);
  s.run(0.25f);
  EXPECT_NEAR(s.node->positionY(), 100, 1e-3);
  EXPECT_EQ(s.node->runningActionCount(), 0);
}

// One round lasts 0.5 s, giving four calls in 2 s and twenty more in the next 10 s. The action
// still counts as running afterwards.
TEST(Actions, RepeatForeverKeepsPeriodAndNeverFinishes) {
  Stage s;
  int calls = 0;
  s.node->runAction(repeatForever(sequence(delay(0.2f), callFunc([&] { ++calls; }), delay(0.3f))));
  s.run(2.0f);
  EXPECT_EQ(calls, 4);  // at 0.2, 0.7, 1.2 and 1.7 s
  s.run(10.0f);
  EXPECT_EQ(calls, 24);  // no drift after 12 s
  EXPECT_EQ(s.node->runningActionCount(), 1);
}

// First the bare curve is sampled at 101 points, then a real move is followed frame by frame,
// since its last position alone would hide the overshoot.
TEST(Actions, BackOutOvershootsThenSettles) {
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, backOut(i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
  Stage s;
  s.node->setPosition(0, -150);
  s.node->runAction(easeBackOut(moveTo(0.3f, {0, 100})));
  float highest = -150;
  for (int i = 0; i < 18; ++i) {
    s.run(kFrame);
    highest = std::max(highest, s.node->positionY());
  }
  EXPECT_GT(highest, 110) << "the button overshoots its place";
  EXPECT_NEAR(s.node->positionY(), 100, 1e-3);
}

// Both call-backs and the new scale must appear after one frame, so no zero-length step may wait
// for the next one.
TEST(Actions, ZeroDurationStepsCompleteInTheSameFrame) {
  Stage s;
  s.node->setVisible(true);
  std::vector<int> order;
  s.node->runAction(sequence(hide(), callFunc([&] { order.push_back(1); }), delay(0), scaleTo(0, 2.0f), show(),
                             callFunc([&] { order.push_back(2); })));
  s.run(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(s.node->visible());
  EXPECT_FLOAT_EQ(s.node->scaleX(), 2.0f);
  EXPECT_EQ(s.node->runningActionCount(), 0);
}

// The checks at 0.15, 0.3 and 0.6 s catch the first peak, the landing between the hops and the
// end. The scale shares the same 0.6 s.
TEST(Actions, JumpReturnsToItsLineAndSpawnRunsPartsTogether) {
  Stage s;
  s.node->runAction(spawn(jumpBy(0.6f, {0, 0}, 50, 2), scaleTo(0.6f, 3.0f)));
  s.run(0.15f);  // the top of the first hop
  EXPECT_NEAR(s.node->positionY(), 50, 1.0);
  s.run(0.15f);
  EXPECT_NEAR(s.node->positionY(), 0, 1.0);
  s.run(0.3f);
  EXPECT_NEAR(s.node->positionY(), 0, 1e-3);
  EXPECT_NEAR(s.node->scaleX(), 3.0f, 1e-3);
}

// The first call-back stops the node while its own sequence is being run; the next step must then
// be skipped.
TEST(Actions, StoppingFromInsideACallBackEndsTheSequence) {
  Stage s;
  int after = 0;
  s.node->runAction(sequence(callFunc([&] { s.node->stopAllActions(); }), callFunc([&] { ++after; })));
  // Would keep the count at 1 if the stop reached only the calling sequence.
  s.node->runAction(repeatForever(delay(1)));
  s.run(0.1f);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s.node->runningActionCount(), 0);
  // A node removed from the scene stops what it ran.
  Node* other = Node::create();
  s.scene->addChild(other);
  other->runAction(moveBy(1, {10, 0}));
  EXPECT_EQ(other->runningActionCount(), 1);
  other->removeFromParent();
  EXPECT_EQ(other->runningActionCount(), 0);
}

// Had the second call replaced the first, nothing would have fired by 0.55 s; had it added a
// timer, fired would be 101 by 1.55 s.
TEST(Timers, ArmingAPendingTimerAgainDoesNotAddASecond) {
  Stage s;
  int fired = 0;
  s.node->scheduleOnce([&] { ++fired; }, 0.5f, "go");
  s.run(0.3f);
  s.node->scheduleOnce([&] { fired += 100; }, 0.5f, "go");  // pending: ignored
  s.run(0.25f);
  EXPECT_EQ(fired, 1) << "fires once, at the time first armed";
  s.run(1.0f);
  EXPECT_EQ(fired, 1);
  s.node->scheduleOnce([&] { fired += 10; }, 0.1f, "go");  // after it fired, arming works again
  s.run(0.2f);
  EXPECT_EQ(fired, 11);
}

TEST(Actions, TwoFrameAnimationSwapsPicturesAndFadeReachesItsTarget) {
  Stage s;
  Image one{2, 2, false, std::vector<uint8_t>(16, 255)};
  Image two{4, 4, false, std::vector<uint8_t>(64, 255)};
  // Registers the pictures under the names that the sprite and the animation use below, so this
  // comes first.
  s.engine.director.textures().fromImage("drop_1.png", one);
  s.engine.director.textures().fromImage("drop_2.png", two);
  Sprite* drop = Sprite::create("drop_1.png");
  s.scene->addChild(drop);
  drop->runAction(repeatForever(animate({"drop_1.png", "drop_2.png"}, 0.5f)));
  drop->runAction(fadeTo(1.0f, 55));
  // The checks land at 0.25, 0.75 and 1.25 s, each in the middle of a 0.5 s picture slot.
  s.run(0.25f);
  EXPECT_EQ(drop->pictureName(), "drop_1.png");
  s.run(0.5f);
  EXPECT_EQ(drop->pictureName(), "drop_2.png");
  EXPECT_EQ(drop->contentSize(), Size(4, 4)) << "the size follows the picture";
  s.run(0.5f);
  EXPECT_EQ(drop->pictureName(), "drop_1.png") << "the loop starts over";
  // The fade ended at 1 s; the picture swap after it must leave the opacity alone.
  EXPECT_EQ(drop->opacity(), 55);
}
