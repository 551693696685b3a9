#include "scenes/activity/guide.h"

#include <cmath>
#include <memory>

#include "app/screen.h"
#include "app/screen_shape.h"
#include "engine/actions/action.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/services.h"

using namespace engine;

namespace {

// One wiggle: three rocks of the angle fading out while the node swells and
// settles; then a rest before the next while a hint lasts.
struct WiggleRow {
  float seconds, degrees, swell, rest;
  int rocks;
};
constexpr WiggleRow kWiggle = {.seconds = 0.7f, .degrees = 12, .swell = 0.12f, .rest = 1.3f, .rocks = 3};

constexpr int kHintZ = 100000;  // above every control, so it sees each touch first
constexpr int kWiggleTag = 0x4849;
constexpr const char* kWaitKey = "idleHint";

constexpr const char* kRewardBurst = "complete_star_running_particle.plist";
constexpr const char* kRewardChime = "dianti2.mp3";
constexpr const char* kConfetti = "celebration_confetti.plist";
constexpr const char* kPraise = "wow_its_amazing.mp3";
constexpr int kEffectZ = 90;  // over the girl and the tools, under the settings panel
// The confetti's band starts just above the layer's top on a 3:4 screen; a
// taller one shows more above it, so the band goes up with the frame's top.
constexpr Vec2 kConfettiFrom = {384, 1100};

// Sets the node from its rest pose at progress t; exact at t = 0 and 1, so a
// wiggle that ends leaves no drift.
class Wiggle : public IntervalAction {
 public:
  Wiggle(float rotation, Vec2 scale) : IntervalAction(kWiggle.seconds), rotation_(rotation), scale_(scale) {}
  void update(float t) override {
    constexpr float kPi = 3.14159265f;
    const bool rest = t <= 0 || t >= 1;
    const float rock = rest ? 0 : std::sin(t * 2 * kPi * kWiggle.rocks) * (1 - t) * kWiggle.degrees;
    const float swell = rest ? 1 : 1 + kWiggle.swell * std::sin(t * kPi);
    target_->setRotation(rotation_ + rock);
    target_->setScale(scale_.x * swell, scale_.y * swell);
  }

 private:
  float rotation_;
  Vec2 scale_;
};

}  // namespace

IdleHint* IdleHint::addTo(Node* host, float idleSeconds) {
  if (!host) return nullptr;
  IdleHint* hint = makeNode<IdleHint>();
  if (!hint) return nullptr;
  hint->idle_ = idleSeconds;
  hint->setName("idleHint");
  host->addChild(hint, kHintZ);
  hint->startWait();
  return hint;
}

bool IdleHint::init() {
  if (!Node::init()) return false;
  auto touch = std::make_unique<TouchListener>();
  // Claimed, so the end of the touch is seen too, but never swallowed.
  touch->setSwallowTouches(false);
  touch->onBegan = [this](Touch&, Event&) {
    ++fingersDown_;
    end();
    unschedule(kWaitKey);
    return true;
  };
  auto lifted = [this](Touch&, Event&) {
    if (fingersDown_ > 0) --fingersDown_;
    if (fingersDown_ == 0) startWait();
  };
  touch->onEnded = lifted;
  touch->onCancelled = lifted;
  return services().events.addTouchListener(std::move(touch), this) != nullptr;
}

void IdleHint::describeState(JsonWriter& out) const {
  out.field("target", target_ ? target_->name() : std::string());
  out.field("showing", showing());
}

void IdleHint::setTarget(Node* target) {
  if (target == target_) return;
  const bool wasHinting = moving_ && moving_ == target_ && hinting_;
  if (moving_ == target_) end();
  target_ = target;
  if (wasHinting) begin();
}

void IdleHint::invite(Node* node) {
  if (!node) return;
  end();
  wiggle(node, false);
  startWait();
}

void IdleHint::forget(Node* node) {
  if (!node) return;
  if (moving_ == node) moving_ = nullptr;
  if (target_ == node) target_ = nullptr;
}

void IdleHint::restart() {
  end();
  startWait();
}

void IdleHint::startWait() {
  unschedule(kWaitKey);
  if (fingersDown_ > 0) return;
  scheduleOnce([this] { begin(); }, idle_, kWaitKey);
}

void IdleHint::begin() {
  if (moving_ == target_) return;
  if (!target_ || !target_->visibleWithAncestors()) {
    startWait();  // nothing to show yet: look again after another wait
    return;
  }
  end();
  GAME_LOG("hint: %s", target_->name().c_str());
  wiggle(target_, true);
}

void IdleHint::wiggle(Node* node, bool forever) {
  moving_ = node;
  hinting_ = forever;
  baseRotation_ = node->rotation();
  baseScale_ = {node->scaleX(), node->scaleY()};
  ActionPtr once = std::make_unique<Wiggle>(baseRotation_, baseScale_);
  ActionPtr action = forever ? repeatForever(sequence(std::move(once), delay(kWiggle.rest)))
                             : sequence(std::move(once), callFunc([this, node] {
                                          if (moving_ == node) moving_ = nullptr;
                                        }));
  action->setTag(kWiggleTag);
  node->runAction(std::move(action));
}

void IdleHint::end() {
  if (!moving_) return;
  moving_->stopActionsByTag(kWiggleTag);
  moving_->setRotation(baseRotation_);
  moving_->setScale(baseScale_.x, baseScale_.y);
  moving_ = nullptr;
}

void reward(Node* parent, Vec2 at, float scale) {
  if (!parent) return;
  if (ParticleSystemNode* burst = ParticleSystemNode::create(kRewardBurst)) {
    burst->setName("rewardBurst");
    burst->setPosition(at);
    burst->setScale(scale);
    burst->setAutoRemoveOnFinish(true);
    parent->addChild(burst, kEffectZ);
  }
  playSound(kRewardChime);
}

void celebrate(Node* parent) {
  if (!parent) return;
  if (ParticleSystemNode* confetti = ParticleSystemNode::create(kConfetti)) {
    confetti->setName("celebration");
    confetti->setPosition(kConfettiFrom.x, kConfettiFrom.y + topRaise());
    confetti->setAutoRemoveOnFinish(true);
    parent->addChild(confetti, kEffectZ);
  }
  playSound(kPraise);
}
