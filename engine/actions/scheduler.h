// Steps the actions and one-shot timers of every busy node once per frame.
// Nodes register themselves when they get work and unregister when
// destroyed; nodes outside the running scene are skipped. The game's one lives
// in engine/scene/services.h.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  Scheduler() = default;
  // Nodes still registered forget this scheduler.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  void add(Node* node);
  void remove(Node* node);
  // Advances every registered running node by dt, in registration order.
  void update(float dt);
  // True while update() runs: work started now waits for the next frame.
  bool updating() const { return updating_ > 0; }
  std::size_t size() const { return nodes_.size(); }

 private:
  std::vector<Node*> nodes_;
  int updating_ = 0;
};

}  // namespace engine
