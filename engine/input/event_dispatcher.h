// Delivers touches and keys to the listeners of the running scene.
// Listeners are owned here and removed with their node. Handlers may add or
// remove listeners, destroy nodes or replace the scene: delivery works on a
// snapshot and skips what was removed meanwhile. The game's one lives in
// engine/scene/services.h.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

class EventDispatcher {
 public:
  EventDispatcher() = default;
  // Nodes whose listeners are still here forget this dispatcher.
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Registers with scene-graph priority for `node`; returns the listener (owned
  // here, or by the dispatcher that already holds the node's other listeners).
  TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener, Node* node);
  KeyListener* addKeyListener(std::unique_ptr<KeyListener> listener, Node* node);
  void removeListener(TouchListener* listener);
  void removeListener(KeyListener* listener);
  void removeListenersOf(Node* node);

  // Touch phases in view coordinates (design points, top-left origin).
  void touchBegan(int id, Vec2 view);
  void touchMoved(int id, Vec2 view);
  void touchEnded(int id, Vec2 view);
  void touchCancelled(int id, Vec2 view);
  void keyReleased(KeyCode code);

  // The scene whose nodes may receive events.
  void setRoot(Node* root) { root_ = root; }
  // The window's height in design points, which turns the touches' view
  // coordinates into GL ones; none while no window is known.
  void setViewHeight(std::optional<float> height) { viewHeight_ = height; }
  size_t listenerCount() const { return touch_.size() + keys_.size(); }
  // Forgets every touch in progress (used when the scene is replaced).
  void cancelAllTouches();

 private:
  struct ActiveTouch {
    Vec2 start, last;
    std::vector<TouchListener*> claimed;
  };
  template <class L>
  L* add(std::vector<std::unique_ptr<L>>& list, std::unique_ptr<L> listener, Node* node);
  template <class L>
  std::vector<L*> inDrawingOrder(const std::vector<std::unique_ptr<L>>& listeners);
  void finish(int id, Vec2 view, bool cancelled);
  void collectGarbage();
  bool live(const TouchListener* l) const;

  Node* root_ = nullptr;
  std::optional<float> viewHeight_;
  std::vector<std::unique_ptr<TouchListener>> touch_;
  std::vector<std::unique_ptr<KeyListener>> keys_;
  std::map<int, ActiveTouch> active_;
  std::vector<Node*> nodes_;  // the nodes whose listeners are here
  int dispatching_ = 0;
  unsigned registrations_ = 0;
};

}  // namespace engine
