/*
 * Runs timed and instant changes on a scene node and combines them into larger actions. An
 * interval action turns elapsed time into a progress from 0 to 1, and its update() applies that to
 * values captured in start(), so start() must come before step(). Composites own their children
 * and pass them the frame's dt; a sequence or a repeat also hands a finished child's overrun() to
 * what runs next. Easing bends either the progress or the inner action's clock. The builder
 * functions at the end are the way in to these file-local classes.
 */
#include "engine/actions/action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {

// Keeps a plain pointer without a reference of its own, so the node must stay alive for as long as
// the action is stepped.
void Action::start(Node* target) { target_ = target; }

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
}

// Negative dt counts as zero, so progress cannot run backwards. A duration of zero or less gives t
// = 1 at once, which avoids the division and applies the end state on the first step.
void IntervalAction::step(float dt) {
  elapsed_ += std::max(0.0f, dt);
  float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
  update(t);
}

float backOut(float t) {
  // Overshoot of about 10% near the end, as the classic back-out curve.
  const float s = 1.70158f;
  // Shifting t to -1..0 makes the curve exactly 0 at the start and 1 at the end. It peaks near t =
  // 0.58 at about 1.1, so update() methods must accept progress above 1.
  t -= 1.0f;
  return t * t * ((s + 1) * t + s) + 1.0f;
}

namespace {

class MoveAction : public IntervalAction {
 public:
  MoveAction(float d, Vec2 value, bool relative) : IntervalAction(d), value_(value), relative_(relative) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    from_ = target->position();
    // Both modes reduce to a start and an offset. Because they are taken at each start, a repeated
    // relative move continues from where the last round ended.
    delta_ = relative_ ? value_ : value_ - from_;
  }
  // Writes an absolute position from the captured start, so rounding does not build up over
  // frames. Two moves on one node at once do not add up: the later update wins.
  void update(float t) override { target_->setPosition(from_ + delta_ * t); }

 private:
  Vec2 value_, from_, delta_;
  bool relative_;
};

class ScaleAction : public IntervalAction {
 public:
  ScaleAction(float d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
  }
  void update(float t) override { target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t); }

 private:
  float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateAction : public IntervalAction {
 public:
  RotateAction(float d, float degrees) : IntervalAction(d), delta_(degrees) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    from_ = target->rotation();
  }
  void update(float t) override { target_->setRotation(from_ + delta_ * t); }

 private:
  float delta_, from_ = 0;
};

class JumpAction : public IntervalAction {
 public:
  // At least one hop is forced, so zero or negative counts still give a single arc.
  JumpAction(float d, Vec2 value, float height, int jumps, bool relative)
      : IntervalAction(d), value_(value), height_(height), jumps_(std::max(1, jumps)), relative_(relative) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    from_ = target->position();
    delta_ = relative_ ? value_ : value_ - from_;
  }
  void update(float t) override {
    // Each hop is a parabola: 0 at both ends of the hop, `height` in the middle.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // Also covers eased progress beyond 1: with 2 jumps, t = 1.1 would otherwise leave a hop of
    // 0.2 and lift the node again while it settles.
    if (t >= 1.0f) hop = 0;
    // The factor 4 scales the peak to the full height: with 2 jumps, t = 0.25 gives hop 0.5 and a
    // lift of height * 4 * 0.25 = height.
    float lift = height_ * 4.0f * hop * (1.0f - hop);
    target_->setPosition(from_.x + delta_.x * t, from_.y + delta_.y * t + lift);
  }

 private:
  Vec2 value_, from_, delta_;
  float height_;
  int jumps_;
  bool relative_;
};

class FadeAction : public IntervalAction {
 public:
  FadeAction(float d, uint8_t to) : IntervalAction(d), to_(to) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    from_ = target->opacity();
  }
  void update(float t) override {
    float v = from_ + (static_cast<float>(to_) - from_) * t;
    // An eased fade can pass its target: 0 to 255 at progress 1.1 is about 280, which the cast to
    // uint8_t would wrap to about 24 without the clamp.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)));
  }

 private:
  uint8_t to_;
  float from_ = 255;
};

class DelayAction : public IntervalAction {
 public:
  using IntervalAction::IntervalAction;
  // Changes nothing on the node; the base class still counts the time.
  void update(float) override {}
};

// Shows the pictures in equal shares of the duration. On a target that is not a Sprite it changes
// nothing but still takes its full time.
class AnimateAction : public IntervalAction {
 public:
  AnimateAction(std::vector<std::string> pictures, float perFrame, bool restore)
      : IntervalAction(perFrame * static_cast<float>(pictures.size())),
        pictures_(std::move(pictures)),
        restore_(restore) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->pictureName() : std::string();
  }
  void update(float t) override {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || pictures_.empty()) return;
    int n = static_cast<int>(pictures_.size());
    // With 4 pictures, t = 0.5 picks index 2; t = 1 would give 4, so it is held at the last index,
    // 3.
    int frame = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
    // Without a picture name saved at start there is nothing to go back to, and the last picture
    // stays.
    if (t >= 1.0f && restore_ && !original_.empty()) {
      sprite->setPicture(original_);
      shown_ = -1;
      return;
    }
    // Sets the picture only when the index changes, not on each frame.
    if (frame != shown_) {
      sprite->setPicture(pictures_[static_cast<size_t>(frame)]);
      shown_ = frame;
    }
  }

 private:
  std::vector<std::string> pictures_;
  bool restore_;
  int shown_ = -1;
  std::string original_;
};

// An action that happens once, at its first step.
class InstantAction : public Action {
 public:
  explicit InstantAction(std::function<void(Node*)> effect) : effect_(std::move(effect)) {}
  void start(Node* target) override {
    Action::start(target);
    done_ = false;
    overrun_ = 0;
  }
  void step(float dt) override {
    if (done_) return;
    // Set before the effect runs, so a nested step() from inside the effect returns at once
    // instead of running it again.
    done_ = true;
    // No time is used up, so the whole dt is passed on: after a dt of 0.016, the next step of a
    // sequence still gets 0.016 in the same frame.
    overrun_ = std::max(0.0f, dt);
    effect_(target_);
  }
  bool isDone() const override { return done_; }
  float duration() const override { return 0; }
  float overrun() const override { return overrun_; }

 private:
  std::function<void(Node*)> effect_;
  bool done_ = false;
  float overrun_ = 0;
};

class SequenceAction : public Action {
 public:
  explicit SequenceAction(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
    // Null steps are dropped first, since the duration sum and step() dereference each entry.
    steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
    for (const ActionPtr& s : steps_) total_ += s->duration();
  }
  void start(Node* target) override {
    Action::start(target);
    index_ = 0;
    startedIndex_ = -1;
    overrun_ = 0;
  }
  void step(float dt) override {
    float remaining = dt;
    while (index_ < steps_.size()) {
      // Each step is started only when its turn comes, so a move or fade captures the state its
      // predecessors left behind. startedIndex_ keeps a step that spans several frames from being
      // started again.
      Action* current = steps_[index_].get();
      if (startedIndex_ != static_cast<int>(index_)) {
        current->start(target_);
        startedIndex_ = static_cast<int>(index_);
      }
      current->step(remaining);
      // The stop test comes first: after a stop request the index stays put and no later step is
      // started, even if the current one has just finished.
      if (stopRequested_ || !current->isDone()) return;
      current->stop();
      remaining = current->overrun();
      ++index_;
      // A step's call-back may have stopped this very sequence; the node
      // keeps it alive until the step returns, and a stopped sequence does
      // nothing more.
    }
    overrun_ = remaining;
  }
  bool isDone() const override { return index_ >= steps_.size(); }
  void requestStop() override {
    Action::requestStop();
    // Passed down so that a nested composite also leaves its own loop when a call-back stops the
    // outer action.
    for (ActionPtr& s : steps_) s->requestStop();
  }
  float duration() const override { return total_; }
  float overrun() const override { return overrun_; }

 private:
  std::vector<ActionPtr> steps_;
  size_t index_ = 0;
  int startedIndex_ = -1;
  float total_ = 0;
  float overrun_ = 0;
};

// Runs its parts side by side: each gets the same dt, and the whole is done when the slowest part
// is. With no parts it is done at once.
class SpawnAction : public Action {
 public:
  explicit SpawnAction(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
    parts_.erase(std::remove(parts_.begin(), parts_.end(), nullptr), parts_.end());
    for (const ActionPtr& p : parts_) total_ = std::max(total_, p->duration());
  }
  void start(Node* target) override {
    Action::start(target);
    elapsed_ = 0;
    for (ActionPtr& p : parts_) p->start(target);
  }
  void step(float dt) override {
    elapsed_ += std::max(0.0f, dt);
    for (ActionPtr& p : parts_)
      if (!stopRequested_ && !p->isDone()) {
        p->step(dt);
        // Finished parts are skipped from then on, so stop() reaches each of them once per run.
        if (p->isDone()) p->stop();
      }
  }
  bool isDone() const override {
    for (const ActionPtr& p : parts_)
      if (!p->isDone()) return false;
    return true;
  }
  float duration() const override { return total_; }
  // Time past the longest part: parts of 0.2 and 0.5 with 0.6 elapsed leave 0.1.
  float overrun() const override { return std::max(0.0f, elapsed_ - total_); }
  void requestStop() override {
    Action::requestStop();
    for (ActionPtr& p : parts_) p->requestStop();
  }

 private:
  std::vector<ActionPtr> parts_;
  float total_ = 0;
  float elapsed_ = 0;
};

class RepeatAction : public Action {
 public:
  RepeatAction(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
  void start(Node* target) override {
    Action::start(target);
    count_ = 0;
    overrun_ = 0;
    if (inner_) inner_->start(target);
  }
  void step(float dt) override {
    if (!inner_ || isDone()) return;
    // An inner action of 0.5 that reports an overrun of 0.2 starts its next round 0.2 in, which
    // keeps loops in time with the clock. If the round limit below is reached, the rest of dt is
    // dropped.
    float remaining = dt;
    // An inner action without duration completes once per frame, so a
    // zero-length loop cannot spin forever within one step.
    for (int guard = 0; guard < 10000; ++guard) {
      inner_->step(remaining);
      if (stopRequested_ || !inner_->isDone()) return;
      inner_->stop();
      remaining = inner_->overrun();
      ++count_;
      if (isDone()) {
        overrun_ = remaining;
        return;
      }
      // Restarting makes the inner action capture its start values afresh, so a repeated relative
      // move or turn adds up.
      inner_->start(target_);
      if (inner_->duration() <= 0 || remaining <= 0) return;
    }
  }
  bool isDone() const override { return times_ >= 0 && count_ >= times_; }
  // An endless repeat reports 0, which adds nothing to a sequence's total and makes EaseAction let
  // it run uneased.
  float duration() const override { return times_ < 0 || !inner_ ? 0 : inner_->duration() * times_; }
  float overrun() const override { return overrun_; }
  void requestStop() override {
    Action::requestStop();
    if (inner_) inner_->requestStop();
  }

 private:
  ActionPtr inner_;
  int times_;  // -1 forever
  int count_ = 0;
  float overrun_ = 0;
};

// Eases any action. An interval action is shown at the eased progress itself,
// so a back-out moves past its end and settles. Any other action (a sequence,
// a spawn, a repeat) runs on its own clock, which is moved to the eased time;
// that clock only goes forward, so there an overshoot holds at the end. An
// action of no duration (instant, repeat forever) has nothing to ease and
// runs as it is.
class EaseAction : public IntervalAction {
 public:
  // The base is initialised before the members, so the duration is read before inner is moved
  // from. interval_ reads inner_, so inner_ must stay declared ahead of it.
  EaseAction(ActionPtr inner, float (*curve)(float))
      : IntervalAction(inner ? inner->duration() : 0),
        inner_(std::move(inner)),
        interval_(dynamic_cast<IntervalAction*>(inner_.get())),
        curve_(curve) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    clock_ = 0;
    if (inner_) inner_->start(target);
  }
  void step(float dt) override {
    if (passThrough()) {
      inner_->step(dt);
      return;
    }
    IntervalAction::step(dt);
  }
  void update(float t) override {
    if (!inner_) return;
    // The end is set to exactly 1 rather than taken from the curve, so float error in the curve
    // cannot leave the target slightly off.
    const float eased = t >= 1.0f ? 1.0f : curve_(t);
    if (interval_) {
      interval_->update(eased);
      return;
    }
    // The closing step below does not advance clock_, so this test is what keeps a finished inner
    // action from being stepped again.
    if (inner_->isDone()) return;
    if (t >= 1.0f) {
      // Past the end whatever the float sums: every part reaches its end.
      inner_->step(duration_ - clock_ + duration_ * 1e-3f + 1e-6f);
      return;
    }
    const float to = std::clamp(eased, 0.0f, 1.0f) * duration_;
    if (to <= clock_) return;
    // Gives only the difference in eased time. With duration 2 and the sine curve, t = 0.25 moves
    // the clock to about 0.29, then t = 0.5 moves it to 1.0 with a step of about 0.71.
    inner_->step(to - clock_);
    clock_ = to;
  }
  bool isDone() const override { return passThrough() ? inner_->isDone() : IntervalAction::isDone(); }
  float overrun() const override { return passThrough() ? inner_->overrun() : IntervalAction::overrun(); }
  void stop() override {
    if (inner_) inner_->stop();
  }
  void requestStop() override {
    Action::requestStop();
    if (inner_) inner_->requestStop();
  }

 private:
  // Without this, an endless repeat of duration 0 would jump to t = 1 on its first step and end
  // there.
  bool passThrough() const { return inner_ && !interval_ && duration_ <= 0; }

  ActionPtr inner_;
  IntervalAction* interval_;  // inner_ when it maps progress itself
  float (*curve_)(float);
  float clock_ = 0;  // time given to a composite inner action so far
};

// Slow at both ends: 0.25 maps to about 0.15, 0.5 to 0.5 and 0.75 to about 0.85.
float sineInOut(float t) { return -0.5f * (std::cos(3.14159265f * t) - 1.0f); }

}  // namespace

ActionPtr moveTo(float d, Vec2 p) { return std::make_unique<MoveAction>(d, p, false); }
ActionPtr moveBy(float d, Vec2 p) { return std::make_unique<MoveAction>(d, p, true); }
ActionPtr scaleTo(float d, float s) { return std::make_unique<ScaleAction>(d, s, s); }
ActionPtr scaleTo(float d, float sx, float sy) { return std::make_unique<ScaleAction>(d, sx, sy); }
ActionPtr rotateBy(float d, float deg) { return std::make_unique<RotateAction>(d, deg); }
ActionPtr jumpBy(float d, Vec2 delta, float h, int n) { return std::make_unique<JumpAction>(d, delta, h, n, true); }
ActionPtr jumpTo(float d, Vec2 p, float h, int n) { return std::make_unique<JumpAction>(d, p, h, n, false); }
ActionPtr fadeTo(float d, uint8_t o) { return std::make_unique<FadeAction>(d, o); }
ActionPtr fadeOut(float d) { return std::make_unique<FadeAction>(d, 0); }
ActionPtr delay(float d) { return std::make_unique<DelayAction>(d); }
ActionPtr show() {
  return std::make_unique<InstantAction>([](Node* n) { n->setVisible(true); });
}
ActionPtr hide() {
  return std::make_unique<InstantAction>([](Node* n) { n->setVisible(false); });
}
ActionPtr place(Vec2 p) {
  return std::make_unique<InstantAction>([p](Node* n) { n->setPosition(p); });
}
// An empty callback is allowed and does nothing; calling it unchecked would throw. Whatever the
// callback refers to must outlive the action.
ActionPtr callFunc(std::function<void()> callback) {
  return std::make_unique<InstantAction>([cb = std::move(callback)](Node*) {
    if (cb) cb();
  });
}
ActionPtr animate(std::vector<std::string> pictures, float frameDuration, bool restoreOriginal) {
  return std::make_unique<AnimateAction>(std::move(pictures), frameDuration, restoreOriginal);
}
ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_unique<SequenceAction>(std::move(steps)); }
ActionPtr spawn(std::vector<ActionPtr> parts) { return std::make_unique<SpawnAction>(std::move(parts)); }
// A count of 0 is done before its first step, and any negative count repeats forever.
ActionPtr repeat(ActionPtr inner, int times) { return std::make_unique<RepeatAction>(std::move(inner), times); }
// Never finishes by itself, so steps placed after it in a sequence are not reached.
ActionPtr repeatForever(ActionPtr inner) { return std::make_unique<RepeatAction>(std::move(inner), -1); }
ActionPtr easeBackOut(ActionPtr inner) { return std::make_unique<EaseAction>(std::move(inner), backOut); }
ActionPtr easeSineInOut(ActionPtr inner) { return std::make_unique<EaseAction>(std::move(inner), sineInOut); }

}  // namespace engine
