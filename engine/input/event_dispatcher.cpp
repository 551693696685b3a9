/*
 * Turns touch and key input into calls on listeners bound to scene nodes, asking the frontmost
 * first. A touch that begins picks its claiming listeners, which active_ remembers by touch id;
 * moves and the end then go to those alone. While a handler runs, removal only marks a listener:
 * dispatching_ counts the deliveries under way, and collectGarbage frees the marked ones once it
 * is back at zero, so the raw pointers in a snapshot stay valid throughout.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/node.h"

namespace engine {

EventDispatcher::~EventDispatcher() {
  // These nodes outlive the dispatcher, so their back pointers must not be left dangling.
  for (Node* node : nodes_) node->dispatcher_ = nullptr;
}

template <class L>
L* EventDispatcher::add(std::vector<std::unique_ptr<L>>& list, std::unique_ptr<L> listener, Node* node) {
  listener->node_ = node;
  if (node && !node->dispatcher_) {
    node->dispatcher_ = this;
    nodes_.push_back(node);
  }
  // Rises with each registration, so of two listeners on one node the later is asked first.
  listener->order_ = ++registrations_;
  list.push_back(std::move(listener));
  return list.back().get();
}

// A node's listeners all live in one dispatcher, so the node's destructor
// finds every one of them.
TouchListener* EventDispatcher::addTouchListener(std::unique_ptr<TouchListener> listener, Node* node) {
  if (node && node->dispatcher_ && node->dispatcher_ != this)
    return node->dispatcher_->addTouchListener(std::move(listener), node);
  return add(touch_, std::move(listener), node);
}

KeyListener* EventDispatcher::addKeyListener(std::unique_ptr<KeyListener> listener, Node* node) {
  if (node && node->dispatcher_ && node->dispatcher_ != this)
    return node->dispatcher_->addKeyListener(std::move(listener), node);
  return add(keys_, std::move(listener), node);
}

void EventDispatcher::removeListener(TouchListener* listener) {
  for (auto& l : touch_)
    if (l.get() == listener) l->removed_ = true;
  collectGarbage();
}

void EventDispatcher::removeListener(KeyListener* listener) {
  for (auto& l : keys_)
    if (l.get() == listener) l->removed_ = true;
  collectGarbage();
}

void EventDispatcher::removeListenersOf(Node* node) {
  auto bound = std::find(nodes_.begin(), nodes_.end(), node);
  if (bound != nodes_.end()) {
    // Unbinds the node, so its next listener may go to another dispatcher.
    node->dispatcher_ = nullptr;
    nodes_.erase(bound);
  }
  for (auto& l : touch_)
    if (l->node_ == node) l->removed_ = true;
  for (auto& l : keys_)
    if (l->node_ == node) l->removed_ = true;
  collectGarbage();
}

void EventDispatcher::collectGarbage() {
  // Put off while a handler runs, nested deliveries included; the outermost one calls again after
  // its decrement.
  if (dispatching_ > 0) return;
  // Claims go first: they are raw pointers, and the test reads the listener behind them.
  for (auto& [id, t] : active_)
    t.claimed.erase(std::remove_if(t.claimed.begin(), t.claimed.end(), [](TouchListener* l) { return l->removed_; }),
                    t.claimed.end());
  touch_.erase(std::remove_if(touch_.begin(), touch_.end(), [](const auto& l) { return l->removed_; }), touch_.end());
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const auto& l) { return l->removed_; }), keys_.end());
}

bool EventDispatcher::live(const TouchListener* l) const {
  // removed_ is tested first, as a marked listener can outlast its node and node_ must not be
  // followed then.
  return !l->removed_ && l->enabled_ && l->node_ && l->node_->isRunning();
}

namespace {
// Numbers the nodes of a tree in the order they are drawn.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next) {
  // Sorting comes first, because the loop below stops at the first child whose z is not negative.
  // For a root with children A at -1 and B at 0, the numbers are A 1, the root 2, B 3, so events
  // reach B, then the root, then A.
  node->sortChildren();
  const auto& children = node->children();
  size_t i = 0;
  for (; i < children.size() && children[i]->z() < 0; ++i) numberInDrawingOrder(children[i], order, next);
  order[node] = ++next;
  for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order, next);
}
}  // namespace

// Live listeners of the running scene, frontmost first.
template <class L>
std::vector<L*> EventDispatcher::inDrawingOrder(const std::vector<std::unique_ptr<L>>& listeners) {
  std::vector<L*> result;
  if (!root_) return result;
  std::unordered_map<const Node*, unsigned> order;
  unsigned next = 0;
  numberInDrawingOrder(root_, order, next);
  for (const auto& l : listeners)
    if (!l->removed_ && l->enabled_ && l->node_ && l->node_->isRunning() && order.count(l->node_))
      result.push_back(l.get());
  std::stable_sort(result.begin(), result.end(), [&](const L* a, const L* b) {
    unsigned oa = order[a->node_], ob = order[b->node_];
    return oa != ob ? oa > ob : a->order_ > b->order_;
  });
  return result;
}

void EventDispatcher::touchBegan(int id, Vec2 view) {
  ++dispatching_;
  ActiveTouch& active = active_[id];
  active = ActiveTouch{view, view, {}};
  std::vector<TouchListener*> candidates = inDrawingOrder(touch_);
  for (TouchListener* l : candidates) {
    if (!live(l) || !l->onBegan) continue;
    Touch touch(id, view, view, view, viewHeight_);
    Event event;
    bool claimed = l->onBegan(touch, event);
    // Looked up again, since a handler may have emptied active_.
    auto it = active_.find(id);
    if (it == active_.end()) break;  // touches were cancelled by the handler (scene switch)
    if (claimed) {
      // Recorded before event.stopped is looked at, so a listener that claims and stops still gets
      // the moves.
      it->second.claimed.push_back(l);
      if (l->swallow_) break;
    }
    if (event.stopped) break;
  }
  --dispatching_;
  collectGarbage();
}

void EventDispatcher::touchMoved(int id, Vec2 view) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  ++dispatching_;
  Vec2 previous = it->second.last, start = it->second.start;
  it->second.last = view;
  // Copied, as a handler may drop the entry while the loop runs.
  std::vector<TouchListener*> claimed = it->second.claimed;
  for (TouchListener* l : claimed) {
    if (!live(l) || !l->onMoved) continue;
    Touch touch(id, view, previous, start, viewHeight_);
    Event event;
    l->onMoved(touch, event);
    if (event.stopped) break;
  }
  --dispatching_;
  collectGarbage();
}

void EventDispatcher::finish(int id, Vec2 view, bool cancelled) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  ++dispatching_;
  ActiveTouch done = std::move(it->second);
  // The entry goes before the handlers run, so one that ends the same id again finds nothing.
  active_.erase(it);
  for (TouchListener* l : done.claimed) {
    auto& handler = cancelled ? l->onCancelled : l->onEnded;
    if (!live(l) || !handler) continue;
    Touch touch(id, view, done.last, done.start, viewHeight_);
    Event event;
    handler(touch, event);
    if (event.stopped) break;
  }
  --dispatching_;
  collectGarbage();
}

void EventDispatcher::touchEnded(int id, Vec2 view) { finish(id, view, false); }
void EventDispatcher::touchCancelled(int id, Vec2 view) { finish(id, view, true); }

void EventDispatcher::keyReleased(KeyCode code) {
  ++dispatching_;
  for (KeyListener* l : inDrawingOrder(keys_)) {
    if (l->removed_ || !l->enabled_ || !l->onKeyReleased) continue;
    Event event;
    l->onKeyReleased(code, event);
    if (event.stopped) break;
  }
  --dispatching_;
  collectGarbage();
}

// No onCancelled is called. A move or end under way works on its own copies and goes on with the
// listeners still live.
void EventDispatcher::cancelAllTouches() { active_.clear(); }

}  // namespace engine
