/*
 * Holds the scene tree and steps, places and draws its nodes. `attach` and `detach` edit the child
 * list and pass on `onEnter` and `onExit`, so a node's running state follows its parent's.
 * `runAction`, `scheduleOnce` and `enableFrameUpdate` give a node work and register it with the
 * scheduler for `update`; entries that end are first marked, and `compact` erases them once no
 * step is in progress. `visit` walks down the tree, multiplying transforms and drawing in z order.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/actions/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/scene/services.h"

namespace engine {
namespace {
unsigned g_arrivalCounter = 0;
}

Node::Node() = default;

Node* Node::create() { return makeNode<Node>(); }

Node::~Node() {
  if (scheduler_) scheduler_->remove(this);
  if (dispatcher_) dispatcher_->removeListenersOf(this);
  // Children may outlive this node through other references, so their back pointer is cleared
  // before the release.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::attach(Node* child, int z) {
  if (!child || child == this) return;
  if (child->parent_) {
    // Moving a node between parents keeps it alive across the switch.
    child->retain();
    child->parent_->detach(child);
    child->parent_ = nullptr;
  } else {
    child->retain();
  }
  child->z_ = z;
  child->arrival_ = ++g_arrivalCounter;
  child->parent_ = this;
  children_.push_back(child);
  childrenDirty_ = true;
  if (running_) child->onEnter();
}

void Node::addChild(Node* child, int z, int tag) {
  if (!child) return;
  if (tag != kNoTag) child->tag_ = tag;
  attach(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  attach(child, z);
}

void Node::detach(Node* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  if (child->running_) child->onExit();
  children_.erase(it);
}

void Node::removeChild(Node* child) {
  if (!child || child->parent_ != this) return;
  detach(child);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
  std::vector<Node*> old;
  // The member list is emptied first, so call-backs from `onExit` see no children and cannot
  // disturb the loop.
  old.swap(children_);
  for (Node* child : old) {
    if (child->running_) child->onExit();
    child->parent_ = nullptr;
    child->release();
  }
}

Node* Node::childByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

Node* Node::findByName(const std::string& name) {
  if (name_ == name) return this;
  sortChildren();
  for (Node* child : children_)
    if (Node* found = child->findByName(name)) return found;
  return nullptr;
}

void Node::setZ(int z) {
  if (z_ == z) return;
  z_ = z;
  // Only marks the parent; the sort waits until something next needs the order, so several changes
  // cost one sort.
  if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortByZ() {
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

Affine Node::nodeToParent() const {
  float w = contentSize_.width, h = contentSize_.height;
  Vec2 anchorPoints{anchor_.x * w, anchor_.y * h};
  Vec2 origin = position_;
  // For a 100x50 node at (0, 0) with anchor (0.5, 0.5), this makes the pivot (50, 25). Without
  // rotation, `tx` is then 0 at scale 1 and 50 - 25 = 25 at scale 0.5, so the node shrinks about
  // its centre.
  if (ignoreAnchor_) origin = origin + anchorPoints;
  // The sine and cosine are worked out again only when the angle changes. For 90 degrees they are
  // -1 and 0, which turns (1, 0) into (0, -1): clockwise with y pointing up.
  if (rotation_ != trigFor_) {
    float radians = -rotation_ * 3.14159265358979f / 180.0f;  // clockwise degrees
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
    trigFor_ = rotation_;
  }
  float cs = cos_, sn = sin_;
  Affine t;
  t.a = cs * scaleX_;
  t.b = sn * scaleX_;
  t.c = -sn * scaleY_;
  t.d = cs * scaleY_;
  // Scale and rotate about the anchor, then move the anchor to `origin`.
  t.tx = origin.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
  t.ty = origin.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
  return t;
}

Affine Node::nodeToWorld() const {
  Affine t = nodeToParent();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
  return t;
}

// --- actions

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  Action* raw = action.get();
  raw->start(this);
  // `fresh` is set when the scheduler is in the middle of a pass, so `update` skips the action
  // once and does not step it by time that passed before it started.
  actions_.push_back({std::move(action), services().scheduler.updating(), false});
  registerIfBusy();
  return raw;
}

void Node::stopAllActions() {
  for (RunningAction& a : actions_) {
    a.stopped = true;
    a.action->requestStop();
  }
  compact();
}

void Node::stopAction(Action* action) {
  for (RunningAction& a : actions_)
    if (a.action.get() == action) {
      a.stopped = true;
      a.action->requestStop();
    }
  compact();
}

void Node::stopActionsByTag(int tag) {
  for (RunningAction& a : actions_)
    if (a.action->tag() == tag) {
      a.stopped = true;
      a.action->requestStop();
    }
  compact();
}

int Node::runningActionCount() const {
  int n = 0;
  for (const RunningAction& a : actions_)
    if (!a.stopped) ++n;
  return n;
}

// --- timers

void Node::scheduleOnce(std::function<void()> callback, float delay, const std::string& key) {
  if (isScheduled(key)) return;
  timers_.push_back({key, delay, std::move(callback), services().scheduler.updating(), false});
  registerIfBusy();
}

void Node::unschedule(const std::string& key) {
  for (Timer& t : timers_)
    if (t.key == key) t.cancelled = true;
  compact();
}

void Node::unscheduleAll() {
  for (Timer& t : timers_) t.cancelled = true;
  compact();
}

bool Node::isScheduled(const std::string& key) const {
  for (const Timer& t : timers_)
    if (t.key == key && !t.cancelled) return true;
  return false;
}

void Node::enableFrameUpdate() {
  frameUpdates_ = true;
  registerIfBusy();
}

void Node::registerIfBusy() {
  if (!scheduler_ && hasWork()) services().scheduler.add(this);
}

// Drops stopped actions and cancelled timers, unless they are being stepped
// right now (an action's call-back may stop its own node's actions).
void Node::compact() {
  if (updating_ > 0) return;
  actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const RunningAction& a) { return a.stopped; }),
                 actions_.end());
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                timers_.end());
}

void Node::update(float dt) {
  if (!running_) return;
  // A call-back may remove this node from its parent and drop the last other reference; the guard
  // keeps the members valid to the end of this function.
  RetainGuard<Node> keepAlive(this);
  ++updating_;
  if (frameUpdates_) frameUpdate(dt);
  // Only what existed before this pass is stepped; work added meanwhile waits a frame.
  size_t actionCount = actions_.size();
  // Checking `running_` again ends the pass as soon as a call-back takes the node out of the
  // scene. Entries are reached by index because call-backs may add some and so move the vector's
  // storage.
  for (size_t i = 0; i < actionCount && running_; ++i) {
    if (actions_[i].stopped || actions_[i].fresh) continue;
    Action* action = actions_[i].action.get();
    action->step(dt);
    if (i < actions_.size() && !actions_[i].stopped && action->isDone()) {
      action->stop();
      actions_[i].stopped = true;
    }
  }
  size_t timerCount = timers_.size();
  for (size_t i = 0; i < timerCount && running_; ++i) {
    if (timers_[i].cancelled || timers_[i].fresh) continue;
    timers_[i].remaining -= dt;
    // The small margin lets a timer with only rounding error left fire now instead of a frame
    // later.
    if (timers_[i].remaining <= 1e-6f) {
      timers_[i].cancelled = true;  // one-shot: gone before its call-back runs
      // Moved out because the call-back may arm a timer and reallocate `timers_` while it runs. It
      // may even reuse its own key, as this entry is already cancelled.
      auto callback = std::move(timers_[i].callback);
      callback();
    }
  }
  --updating_;
  for (RunningAction& a : actions_) a.fresh = false;
  for (Timer& t : timers_) t.fresh = false;
  compact();
}

// --- life cycle

void Node::onEnter() {
  running_ = true;
  sortChildren();
  // A child added during the loop is entered by `attach`, as `running_` is already true; looping
  // over a copy keeps it from being entered twice.
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) child->onEnter();
}

void Node::onExit() {
  // Set first, so an `update` pass in progress ends after the current call-back.
  running_ = false;
  // Leaving the running scene ends the node's animations and pending timers.
  stopAllActions();
  unscheduleAll();
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot)
    if (child->running_) child->onExit();
}

// --- drawing

void Node::visit(Renderer& renderer, const Affine& parentWorld) {
  if (!visible_) return;
  Affine world = parentWorld * nodeToParent();
  if (children_.empty()) {  // most nodes: a sprite with nothing on it
    draw(renderer, world);
    return;
  }
  sortChildren();
  size_t i = 0;
  // Sorting puts negative z first, so one index serves both loops: with z of -1, 0 and 2, the -1
  // child draws, then this node, then 0 and 2.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, world);
  draw(renderer, world);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const Affine&) {}

}  // namespace engine
