#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/scene/services.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

// Past either end the content first follows the finger at half speed, and
// ever slower towards this share of the view height, which it never reaches.
constexpr float kOverdragResistance = 0.5f;
constexpr float kMaxOverdragShare = 0.5f;

// A fling loses this share of its speed every second: exp(-kFriction).
constexpr float kFriction = 2.5f;
// Slower let-gos do not fling; faster ones are capped (points per second).
constexpr float kMinFlingSpeed = 40, kMaxFlingSpeed = 4000;
// Below this speed a fling is at rest, and a spring within kRestDistance of its end.
constexpr float kRestSpeed = 10, kRestDistance = 0.5f;
// The spring back to an end is critically damped: no wobble, at rest
// within kBounceSeconds from any overdrag.
constexpr float kSpringRate = 20;

void cancelButtons(Node* node, int touchId) {
  if (auto* button = dynamic_cast<Button*>(node)) button->cancelPress(touchId);
  // A cancelled button's call-back may change the tree: walk a snapshot.
  std::vector<Node*> children = node->children();
  for (Node* child : children) {
    RetainGuard<Node> keep(child);
    cancelButtons(child, touchId);
  }
}

}  // namespace

ScrollView* enclosingScrollView(const Node* node) {
  for (Node* n = node ? node->parent() : nullptr; n; n = n->parent())
    if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
  return nullptr;
}

ScrollView* ScrollView::create() { return makeNode<ScrollView>(); }

bool ScrollView::init() {
  container_ = Node::create();
  sensor_ = Node::create();
  if (!container_ || !sensor_) return false;
  Node::addChild(container_, 0);
  Node::addChild(sensor_, INT_MAX);

  auto watcher = std::make_unique<TouchListener>();
  watcher->setSwallowTouches(false);  // the button under the finger must still get it
  watcher->onBegan = [this](Touch& t, Event& e) {
    bool stopOthers = false;
    bool taken = onBegan(t, stopOthers);
    if (stopOthers) e.stopPropagation();
    return taken;
  };
  watcher->onMoved = [this](Touch& t, Event&) { onMoved(t); };
  watcher->onEnded = [this](Touch& t, Event&) { onFinished(t); };
  watcher->onCancelled = [this](Touch& t, Event&) { onFinished(t); };
  watcher_ = services().events.addTouchListener(std::move(watcher), sensor_);

  auto catcher = std::make_unique<TouchListener>();
  catcher->setSwallowTouches(true);
  catcher->onBegan = [this](Touch& t, Event&) { return canTake(t); };
  catcher_ = services().events.addTouchListener(std::move(catcher), this);
  return true;
}

// --- sizes and offsets

void ScrollView::setContentSize(Size viewSize) {
  Node::setContentSize(viewSize);
  if (container_) layOut();
}

void ScrollView::setInnerContainerSize(Size size) {
  requestedInner_ = size;
  layOut();
}

Size ScrollView::innerContainerSize() const { return container_->contentSize(); }

void ScrollView::layOut() {
  Size view = contentSize();
  container_->setContentSize(
      {std::max(view.width, requestedInner_.width), std::max(view.height, requestedInner_.height)});
  stopMotion();
  placeContainer(minOffset());
}

float ScrollView::offset() const { return container_->positionY(); }

float ScrollView::minOffset() const { return std::min(0.0f, contentSize().height - container_->contentSize().height); }

void ScrollView::setOffset(float y) {
  stopMotion();
  placeContainer(std::clamp(y, minOffset(), maxOffset()));
}

// --- children go into the container

void ScrollView::addChild(Node* child, int z, int tag) { container_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { container_->addChild(child, z, name); }
void ScrollView::removeChild(Node* child) {
  // The view's own parts (container, watcher) are its direct children.
  if (child && child->parent() == this)
    Node::removeChild(child);
  else
    container_->removeChild(child);
}
void ScrollView::removeAllChildren() { container_->removeAllChildren(); }

// --- touches

void ScrollView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  watcher_->setEnabled(enabled);
  catcher_->setEnabled(enabled);
  if (!enabled) {
    touchId_ = -1;
    dragging_ = false;
  }
}

void ScrollView::setSwallowTouches(bool swallow) { catcher_->setSwallowTouches(swallow); }

bool ScrollView::containsInView(Vec2 glPoint) const {
  Size size = contentSize();
  return Rect(0, 0, size.width, size.height).contains(convertToNodeSpace(glPoint));
}

bool ScrollView::canTake(const Touch& touch) const {
  return touchEnabled_ && isRunning() && visibleWithAncestors() && containsInView(touch.location());
}

bool ScrollView::onBegan(Touch& touch, bool& stopOthers) {
  if (touchId_ >= 0 || !canTake(touch)) return false;
  enableFrameUpdate();  // the clock that times the drag
  touchId_ = touch.id();
  // A finger on a moving view catches the content where it is and drags it
  // from there; the button under it never hears of the touch.
  const bool caught = isMoving();
  stopMotion();
  dragging_ = caught;
  stopOthers = caught;
  float y = offset(), lo = minOffset(), hi = maxOffset();
  startOffset_ = y > hi ? hi + overdragPulled(y - hi) : y < lo ? lo - overdragPulled(lo - y) : y;
  pulled_ = startOffset_;
  startY_ = convertToNodeSpace(touch.location()).y;
  samples_.assign(1, {clock_, pulled_});
  return true;
}

void ScrollView::onMoved(Touch& touch) {
  if (touch.id() != touchId_) return;
  if (!dragging_) {
    if (std::fabs(touch.locationInView().y - touch.startLocationInView().y) <= kDragThreshold) return;
    dragging_ = true;
    RetainGuard<ScrollView> keepAlive(this);
    cancelPressesInside(touch.id());
    if (touchId_ != touch.id()) return;  // a call-back ended the drag
  }
  pulled_ = startOffset_ + (convertToNodeSpace(touch.location()).y - startY_);
  // Only the last moments matter for the speed; older samples go.
  while (samples_.size() > 1 && samples_[1].time < clock_ - kVelocityWindow) samples_.erase(samples_.begin());
  samples_.push_back({clock_, pulled_});
  float lo = minOffset(), hi = maxOffset();
  if (!bounce_) {
    placeContainer(std::clamp(pulled_, lo, hi));
  } else if (pulled_ > hi) {
    placeContainer(hi + overdragShown(pulled_ - hi));
  } else if (pulled_ < lo) {
    placeContainer(lo - overdragShown(lo - pulled_));
  } else {
    placeContainer(pulled_);
  }
}

void ScrollView::onFinished(Touch& touch) {
  if (touch.id() != touchId_) return;
  touchId_ = -1;
  const bool wasDragging = dragging_;
  dragging_ = false;
  if (wasDragging) {
    letGo();
  } else if (float y = offset(); y != std::clamp(y, minOffset(), maxOffset())) {
    velocity_ = 0;  // a tap on a view held past an end
    springTo_ = std::clamp(y, minOffset(), maxOffset());
    motion_ = Motion::Spring;
  }
}

float ScrollView::overdragShown(float pulled) const {
  const float most = contentSize().height * kMaxOverdragShare;
  if (most <= 0) return 0;
  return most * (1 - 1 / (1 + kOverdragResistance * pulled / most));
}

float ScrollView::overdragPulled(float shown) const {
  const float most = contentSize().height * kMaxOverdragShare;
  if (most <= 0) return 0;
  shown = std::min(shown, most * 0.99f);
  return shown * most / (kOverdragResistance * (most - shown));
}

// The finger's speed over the last kVelocityWindow seconds, reading the
// offset at the window's start between the samples either side of it. A drag
// seen within a single frame has no measurable speed.
float ScrollView::dragSpeed() const {
  const float from = clock_ - kVelocityWindow;
  const Sample& first = samples_.front();
  float startTime = first.time, startOffset = first.offset;
  for (size_t i = 1; i < samples_.size(); ++i) {
    const Sample &a = samples_[i - 1], &b = samples_[i];
    if (b.time < from || a.time > from) continue;
    const float share = b.time > a.time ? (from - a.time) / (b.time - a.time) : 1;
    startTime = from;
    startOffset = a.offset + share * (b.offset - a.offset);
    break;
  }
  const float span = clock_ - startTime;
  if (span <= 0) return 0;
  return std::clamp((pulled_ - startOffset) / span, -kMaxFlingSpeed, kMaxFlingSpeed);
}

void ScrollView::letGo() {
  samples_.push_back({clock_, pulled_});  // the finger still where it last was
  const float speed = dragSpeed();
  const float y = offset(), lo = minOffset(), hi = maxOffset();
  if (y > hi || y < lo) {
    // The content moved slower than the finger out there.
    const float past = y > hi ? pulled_ - hi : lo - pulled_;
    const float most = contentSize().height * kMaxOverdragShare;
    const float ease = 1 + kOverdragResistance * past / most;
    velocity_ = speed * kOverdragResistance / (ease * ease);
    springTo_ = y > hi ? hi : lo;
    motion_ = Motion::Spring;
  } else if (std::fabs(speed) >= kMinFlingSpeed) {
    velocity_ = speed;
    motion_ = Motion::Fling;
  }
}

void ScrollView::cancelPressesInside(int touchId) { cancelButtons(container_, touchId); }

void ScrollView::frameUpdate(float dt) {
  clock_ += dt;
  // A fling that reaches an end hands the rest of the frame to the spring.
  while (dt > 0 && motion_ == Motion::Fling) fling(dt);
  if (dt > 0 && motion_ == Motion::Spring) spring(dt);
}

// Speed v decays as v e^(-k t); the distance covered is v (1 - e^(-k t)) / k.
void ScrollView::fling(float& dt) {
  const float y = offset(), lo = minOffset(), hi = maxOffset();
  if (y > hi || y < lo) {
    springTo_ = y > hi ? hi : lo;
    motion_ = Motion::Spring;
    return;
  }
  const float end = velocity_ > 0 ? hi : lo;
  float step = dt;
  bool hits = false;
  // The glide left is v / k; when it reaches the end, find when.
  const float reach = (end - y) * kFriction / velocity_;
  if (reach < 1) {
    const float when = -std::log(1 - reach) / kFriction;
    if (when <= dt) {
      step = when;
      hits = true;
    }
  }
  const float decay = std::exp(-kFriction * step);
  velocity_ *= decay;
  dt -= step;
  if (hits) {
    placeContainer(end);
    springTo_ = end;
    motion_ = bounce_ ? Motion::Spring : Motion::None;
    return;
  }
  placeContainer(y + velocity_ / decay * (1 - decay) / kFriction);
  if (std::fabs(velocity_) < kRestSpeed) stopMotion();
  dt = 0;
}

// A critically damped spring: x(t) = (x0 + (v0 + w x0) t) e^(-w t).
void ScrollView::spring(float& dt) {
  const float x = offset() - springTo_;
  const float b = velocity_ + kSpringRate * x;
  const float decay = std::exp(-kSpringRate * dt);
  const float nextX = (x + b * dt) * decay;
  velocity_ = (velocity_ - kSpringRate * b * dt) * decay;
  dt = 0;
  if (std::fabs(nextX) < kRestDistance && std::fabs(velocity_) < kRestSpeed) {
    placeContainer(springTo_);
    stopMotion();
    return;
  }
  placeContainer(springTo_ + nextX);
}

// --- drawing

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld) {
  if (!visible()) return;
  Affine world = parentWorld * nodeToParent();
  Size size = contentSize();
  renderer.pushClip(world.apply(Rect(0, 0, size.width, size.height)));
  Node::visit(renderer, parentWorld);
  renderer.popClip();
}

}  // namespace engine
