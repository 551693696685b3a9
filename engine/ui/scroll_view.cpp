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

// Past either end the content follows the finger at half speed, at most this
// share of the view height.
constexpr float kOverdragResistance = 0.5f;
constexpr float kMaxOverdragShare = 0.5f;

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
  watcher->onBegan = [this](Touch& t, Event&) { return onBegan(t); };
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
  bouncing_ = false;
  placeContainer(minOffset());
}

float ScrollView::offset() const { return container_->positionY(); }

float ScrollView::minOffset() const { return std::min(0.0f, contentSize().height - container_->contentSize().height); }

void ScrollView::setOffset(float y) {
  bouncing_ = false;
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

bool ScrollView::onBegan(Touch& touch) {
  if (touchId_ >= 0 || !canTake(touch)) return false;
  touchId_ = touch.id();
  dragging_ = false;
  bouncing_ = false;  // the finger catches the content where it is
  startOffset_ = offset();
  startY_ = convertToNodeSpace(touch.location()).y;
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
  float wanted = startOffset_ + (convertToNodeSpace(touch.location()).y - startY_);
  float lo = minOffset(), hi = maxOffset();
  if (!bounce_) {
    placeContainer(std::clamp(wanted, lo, hi));
    return;
  }
  float limit = contentSize().height * kMaxOverdragShare;
  if (wanted > hi) wanted = hi + std::min(limit, (wanted - hi) * kOverdragResistance);
  if (wanted < lo) wanted = lo - std::min(limit, (lo - wanted) * kOverdragResistance);
  placeContainer(wanted);
}

void ScrollView::onFinished(Touch& touch) {
  if (touch.id() != touchId_) return;
  touchId_ = -1;
  dragging_ = false;
  float y = offset(), target = std::clamp(y, minOffset(), maxOffset());
  if (y == target) return;
  bouncing_ = true;
  bounceFrom_ = y;
  bounceTo_ = target;
  bounceTime_ = 0;
  enableFrameUpdate();
}

void ScrollView::cancelPressesInside(int touchId) { cancelButtons(container_, touchId); }

void ScrollView::frameUpdate(float dt) {
  if (!bouncing_) return;
  bounceTime_ += dt;
  float t = std::min(1.0f, bounceTime_ / kBounceSeconds);
  float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // fast at first, settling at the end
  placeContainer(bounceFrom_ + (bounceTo_ - bounceFrom_) * eased);
  if (t >= 1) bouncing_ = false;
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
