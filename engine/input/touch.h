// Touches and keys as the game sees them, and the listeners that receive them.
//
// A single-touch listener is bound to a node; listeners are asked in the
// node's front-to-back drawing order, and one that claims a touch on began
// (and swallows) hides it from every listener behind. Only the claiming
// listeners receive that touch's moves, end and cancel. A disabled listener,
// or one whose node is outside the running scene, receives nothing.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/geometry.h"

namespace engine {

class Node;

class Touch {
 public:
  // `viewHeight` is the window's height in design points, when a window is known.
  Touch(int id, Vec2 viewLocation, Vec2 previousView, Vec2 startView, std::optional<float> viewHeight = {})
      : id_(id), view_(viewLocation), previous_(previousView), start_(startView), viewHeight_(viewHeight) {}
  int id() const { return id_; }
  // In view coordinates: design points, origin at the top left.
  Vec2 locationInView() const { return view_; }
  Vec2 previousLocationInView() const { return previous_; }
  Vec2 startLocationInView() const { return start_; }
  // In GL coordinates: design points, origin at the bottom left (as in view
  // when no window is known).
  Vec2 location() const { return toGL(view_); }
  Vec2 previousLocation() const { return toGL(previous_); }

 private:
  Vec2 toGL(Vec2 view) const { return viewHeight_ ? Vec2{view.x, *viewHeight_ - view.y} : view; }

  int id_;
  Vec2 view_, previous_, start_;
  std::optional<float> viewHeight_;
};

// Passed along with a touch or key; a handler may stop it reaching others.
struct Event {
  bool stopped = false;
  void stopPropagation() { stopped = true; }
};

class TouchListener {
 public:
  std::function<bool(Touch&, Event&)> onBegan;
  std::function<void(Touch&, Event&)> onMoved;
  std::function<void(Touch&, Event&)> onEnded;
  std::function<void(Touch&, Event&)> onCancelled;

  void setSwallowTouches(bool s) { swallow_ = s; }
  bool swallowTouches() const { return swallow_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool enabled() const { return enabled_; }
  Node* node() const { return node_; }

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  bool enabled_ = true;
  bool removed_ = false;
  Node* node_ = nullptr;
  unsigned order_ = 0;
};

// Key codes the game distinguishes; Back is the Android back button and the
// Escape key of a desktop keyboard.
enum class KeyCode { Unknown = 0, Back = 6, Escape = Back, Menu = 15, Other = 1000 };

class KeyListener {
 public:
  std::function<void(KeyCode, Event&)> onKeyReleased;
  void setEnabled(bool e) { enabled_ = e; }
  bool enabled() const { return enabled_; }
  Node* node() const { return node_; }

 private:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool removed_ = false;
  Node* node_ = nullptr;
  unsigned order_ = 0;
};

}  // namespace engine
