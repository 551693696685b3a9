// Action timing: hand-over inside sequences, repeats, easing, instant steps,
// stopping (also from a call-back) and the one-shot timer re-arm rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/action.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {
// The fixed step of each simulated frame. The spans passed to run() are whole multiples of it, so
// 0.25 s is 15 frames.
constexpr float kFrame = 1 / 60.0f;

// The engine is declared before the two nodes because members are built in order, and its director
// must exist when the constructor hands it the scene. Stage holds scene and node as raw pointers
// and does not delete them itself.
struct Stage {
  testing_support::NullEngine engine;
  Scene* scene = Scene::create();
  Node* node = Node::create();
  Stage() {
    scene->addChild(node);
    engine.director.runWithScene(scene);
  }
  // Adding 0.5 rounds to the nearest frame count. Plain truncation could drop a frame when the
  // float quotient lands just under a whole number.
  void run(float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) engine.director.frame(kFrame);
  }
};
}  // namespace

// The second move starts from where the first ended, so 15 of its 30 frames bring y to 50. One
// frame is worth about 3.3 points, so the 0.5 tolerance would expose a frame lost at the
// hand-over.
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

// Calls fall at 0.2 + 0.5k seconds. The 24th is due at 11.7 s; if each round lost one frame it
// would slip to about 12.08 s and the count would be 23.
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

// The path is 250 points long, so 110 lies 4% of it beyond the target. The loop steps 18 single
// frames (0.3 s) because the overshoot is gone by the end and shows only in between.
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

// A single frame must carry the whole chain, including the zero-length delay and scale. The node
// ends visible only if show() runs after hide().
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

// Two hops share 0.6 s, so each lasts 0.3 s: the first peaks at 0.15 s and touches down at 0.3 s.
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

TEST(Actions, StoppingFromInsideACallBackEndsTheSequence) {
  Stage s;
  int after = 0;
  s.node->runAction(sequence(callFunc([&] { s.node->stopAllActions(); }), callFunc([&] { ++after; })));
  // A second, endless action on the same node: the count can reach 0 only if the call-back's stop
  // covers it too.
  s.node->runAction(repeatForever(delay(1)));
  s.run(0.1f);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s.node->runningActionCount(), 0);
  // A node removed from the scene stops what it ran.
  Node* other = Node::create();
  s.scene->addChild(other);
  other->runAction(moveBy(1, {10, 0}));
  EXPECT_EQ(other->runningActionCount(), 1);
  // The pointer is read again after this call, so the test relies on the node outliving its
  // removal.
  other->removeFromParent();
  EXPECT_EQ(other->runningActionCount(), 0);
}

// The increments 1, 100 and 10 tell the timers apart: 11 at the end means the first and third
// fired and the second did not.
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

// Each picture holds for 0.5 s, and the checks at 0.25, 0.75 and 1.25 s fall mid-slot, away from
// the swaps. The fade runs beside the loop and is over at 1 s.
TEST(Actions, TwoFrameAnimationSwapsPicturesAndFadeReachesItsTarget) {
  Stage s;
  // Pixel data is four bytes each: 2 x 2 x 4 = 16 here and 4 x 4 x 4 = 64 below.
  Image one{2, 2, false, std::vector<uint8_t>(16, 255)};
  Image two{4, 4, false, std::vector<uint8_t>(64, 255)};
  s.engine.director.textures().fromImage("drop_1.png", one);
  s.engine.director.textures().fromImage("drop_2.png", two);
  Sprite* drop = Sprite::create("drop_1.png");
  s.scene->addChild(drop);
  drop->runAction(repeatForever(animate({"drop_1.png", "drop_2.png"}, 0.5f)));
  drop->runAction(fadeTo(1.0f, 55));
  s.run(0.25f);
  EXPECT_EQ(drop->pictureName(), "drop_1.png");
  s.run(0.5f);
  EXPECT_EQ(drop->pictureName(), "drop_2.png");
  EXPECT_EQ(drop->contentSize(), Size(4, 4)) << "the size follows the picture";
  s.run(0.5f);
  EXPECT_EQ(drop->pictureName(), "drop_1.png") << "the loop starts over";
  EXPECT_EQ(drop->opacity(), 55);
}

namespace {

// An interval action that counts how many of its kind are alive, so a test
// sees an inner action that nobody deletes.
class Probe : public IntervalAction {
 public:
  explicit Probe(float d) : IntervalAction(d) { ++alive; }
  ~Probe() override { --alive; }
  void update(float) override {}
  static int alive;
};
// Shared by all cases and not reset between them, so one leaked probe would also fail the cases
// after it.
int Probe::alive = 0;
ActionPtr probe(float d = 0.1f) { return std::make_unique<Probe>(d); }

struct EndState {
  float x, y, scaleX, scaleY, rotation;
  int opacity;
  bool visible;
  int actions;
};
// The values are matched to EndState by position, so both lists must keep the same order.
EndState endState(Node* n) {
  return {n->positionX(), n->positionY(), n->scaleX(),  n->scaleY(),
          n->rotation(),  n->opacity(),   n->visible(), n->runningActionCount()};
}

}  // namespace

TEST(Actions, EasingAnyKindOfActionEndsWhereThePlainOneDoesAndFreesIt) {
  struct Case {
    const char* name;
    // A factory rather than an action, since the plain and the eased node each need their own
    // instance.
    std::function<ActionPtr()> make;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"interval", [] { return moveTo(0.4f, {40, -20}); }},
      {"sequence", [] { return sequence(moveBy(0.3f, {10, 0}), probe(), rotateBy(0.2f, 45)); }},
      {"spawn", [] { return spawn(moveBy(0.3f, {0, 30}), fadeTo(0.5f, 100), probe()); }},
      {"repeat", [] { return repeat(sequence(moveBy(0.1f, {5, 5}), probe(0.05f)), 3); }},
      {"instant", [] { return place({7, 9}); }},
      {"instant sequence", [] { return sequence(hide(), place({1, 2}), show()); }},
      {"jump and scale", [] { return sequence(jumpBy(0.3f, {20, 0}, 15, 2), scaleTo(0.2f, 2, 3)); }},
      {"ease of an ease", [] { return easeSineInOut(sequence(probe(), moveTo(0.2f, {3, 4}))); }},
      {"repeat forever", [] { return repeatForever(sequence(rotateBy(0.25f, 30), probe(0.25f))); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Both functions must have the same type for this braced list to compile.
    for (auto ease : {easeBackOut, easeSineInOut}) {
      SCOPED_TRACE(c.name);
      {
        // The inner block destroys the stage before the probes are counted; the endless case still
        // holds one until then.
        Stage s;
        Node* eased = Node::create();
        s.scene->addChild(eased);
        s.node->runAction(c.make());
        eased->runAction(ease(c.make()));
        // Longer than the finite cases, the longest of which takes 0.6 s. The endless one is
        // caught mid-round, 0.2 s into its fourth, so easing must leave its pace unchanged too.
        s.run(1.7f);
        const EndState plain = endState(s.node), got = endState(eased);
        EXPECT_NEAR(got.x, plain.x, 1e-3);
        EXPECT_NEAR(got.y, plain.y, 1e-3);
        EXPECT_NEAR(got.scaleX, plain.scaleX, 1e-4);
        EXPECT_NEAR(got.scaleY, plain.scaleY, 1e-4);
        EXPECT_NEAR(got.rotation, plain.rotation, 1e-3);
        EXPECT_EQ(got.opacity, plain.opacity);
        EXPECT_EQ(got.visible, plain.visible);
        EXPECT_EQ(got.actions, plain.actions);
      }
      EXPECT_EQ(Probe::alive, 0);
    }
  }
}

TEST(Actions, EasedSequenceFollowsTheCurveAndStopsFromItsOwnCallBack) {
  Stage s;
  // Sine in-out is slow at first: a quarter of the way in, the eased
  // sequence has covered less than a quarter of its path.
  s.node->runAction(easeSineInOut(sequence(moveBy(0.5f, {100, 0}), moveBy(0.5f, {100, 0}))));
  s.run(0.25f);
  // The curve gives 0.5 * (1 - cos(45°)), about 0.146 of 200 points, or 29. Without easing, or
  // with each step eased on its own, x would be 50, which the upper bound rules out.
  EXPECT_GT(s.node->positionX(), 5);
  EXPECT_LT(s.node->positionX(), 40);
  // Clears the unfinished move so that the final count concerns only the next sequence.
  s.node->stopAllActions();

  int after = 0;
  Node* n = s.node;
  n->runAction(
      easeBackOut(sequence(delay(0.1f), callFunc([n] { n->stopAllActions(); }), callFunc([&after] { ++after; }))));
  s.run(1.0f);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(n->runningActionCount(), 0);
}
