// Timed actions run by a node. An action is started on its target, stepped
// by the frame time and stopped when done. Time carries over: a sequence
// hands the time left over by one step to the next, and a repeat restarts
// its inner action with the leftover, so long chains do not drift. Steps of
// zero duration complete at once, in the same frame.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Node;

class Action {
 public:
  virtual ~Action() = default;
  virtual void start(Node* target);
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  virtual void stop() {}
  // Seconds for one run (0 for instant actions; forever-repeats report 0).
  virtual float duration() const = 0;
  // Time stepped beyond the end once done.
  virtual float overrun() const = 0;
  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // Set by the node when the action is stopped while it may be mid-step, so
  // composite actions do not run their remaining steps.
  virtual void requestStop() { stopRequested_ = true; }
  bool stopRequested() const { return stopRequested_; }

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;
  bool stopRequested_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

// An action that maps elapsed time to progress t in [0, 1].
class IntervalAction : public Action {
 public:
  explicit IntervalAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return elapsed_ >= duration_; }
  float duration() const override { return duration_; }
  float overrun() const override { return elapsed_ - duration_; }
  // Applies progress t (0 at start, 1 at the end).
  virtual void update(float t) = 0;

 protected:
  float duration_;
  float elapsed_ = 0;
};

// --- construction helpers

ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr rotateBy(float duration, float degrees);
// Hops `jumps` times of `height` while moving by `delta`.
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps);
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr fadeOut(float duration);
ActionPtr delay(float duration);
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 position);
ActionPtr callFunc(std::function<void()> callback);
// Shows each picture in turn for `frameDuration` seconds (sprites only).
ActionPtr animate(std::vector<std::string> pictures, float frameDuration, bool restoreOriginal = false);
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);
// Eases any action with a back-out curve (an interval action overshoots, then
// settles) or a slow start and end. The eased action ends where the plain one
// does; a composite follows the curve without the overshoot.
ActionPtr easeBackOut(ActionPtr inner);
ActionPtr easeSineInOut(ActionPtr inner);

// sequence(a, b, c) without building a vector by hand.
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
  std::vector<ActionPtr> steps;
  steps.push_back(std::move(first));
  (steps.push_back(std::forward<A>(rest)), ...);
  return sequence(std::move(steps));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
  std::vector<ActionPtr> parts;
  parts.push_back(std::move(first));
  (parts.push_back(std::forward<A>(rest)), ...);
  return spawn(std::move(parts));
}

// The back-out curve used by easeBackOut (exposed for tests).
float backOut(float t);

}  // namespace engine
