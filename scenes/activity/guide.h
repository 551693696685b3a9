// How an activity shows a child what to do next and that she did well.
// Nothing here takes a touch from the game: the hint watches touches
// without swallowing them, and every effect is a plain action, particle
// node or sound.
//
//  - IdleHint: after some seconds with no finger down, the node she should
//    use next wiggles (a small rock and swell every couple of seconds) until
//    the next touch, which puts it back at once.
//  - IdleHint::invite(): one short wiggle now, for a tool that a choice has
//    just made ready.
//  - reward(): a page or a treatment done: a big star burst and a chime.
//  - celebrate(): the activity done: confetti over the screen and praise.
#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/node.h"

class IdleHint : public engine::Node {
 public:
  // Seconds without a touch before the hint shows.
  static constexpr float kDefaultIdle = 4;

  // Added to `host` (an activity) under the name "idleHint", above every
  // other child so it sees each touch first; null when it cannot be made.
  static IdleHint* addTo(engine::Node* host, float idleSeconds = kDefaultIdle);
  const char* typeName() const override { return "IdleHint"; }
  // Writes "target" (its name, "" for none) and "showing".
  void describeState(engine::JsonWriter& out) const override;

  // The node to wiggle after the idle time; null shows nothing. A scene
  // points it at the next useful node as the child goes on, and forgets it
  // before that node leaves the screen. A hint showing moves to the new one.
  void setTarget(engine::Node* target);
  engine::Node* target() const { return target_; }
  // One short wiggle of `node` now; a touch ends it like a hint.
  void invite(engine::Node* node);
  // Lets go of a node that is about to leave the screen (it is no longer
  // the target nor put back by a touch).
  void forget(engine::Node* node);
  // A wiggle (hint or invitation) is running.
  bool showing() const { return moving_ != nullptr; }
  // Ends what shows and starts the wait again, as a touch does.
  void restart();

  bool init() override;

 private:
  void startWait();
  void begin();
  void wiggle(engine::Node* node, bool forever);
  void end();

  float idle_ = kDefaultIdle;
  int fingersDown_ = 0;
  engine::Node* target_ = nullptr;
  engine::Node* moving_ = nullptr;  // the node wiggling now
  bool hinting_ = false;            // ...as a hint, not a one-off invitation
  float baseRotation_ = 0;
  engine::Vec2 baseScale_{1, 1};
};

// A page or a treatment done: a burst of stars `scale` times the tool
// burst's size at `at` in `parent`, over its other children, and the chime.
void reward(engine::Node* parent, engine::Vec2 at, float scale = 1.8f);

// The activity done: confetti falls over the whole of `parent` (a screen
// layer) and a praise line sounds.
void celebrate(engine::Node* parent);
