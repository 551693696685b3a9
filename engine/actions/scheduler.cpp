/*
 * Keeps a list of nodes and steps the running ones, tolerating nodes that join or leave mid-pass.
 */
#include "engine/actions/scheduler.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {

Scheduler::~Scheduler() {
  for (Node* node : nodes_)
    if (node) node->scheduler_ = nullptr;
}

void Scheduler::add(Node* node) {
  node->scheduler_ = this;
  nodes_.push_back(node);
}

void Scheduler::remove(Node* node) {
  auto it = std::find(nodes_.begin(), nodes_.end(), node);
  if (it == nodes_.end()) return;
  node->scheduler_ = nullptr;
  *it = nullptr;  // compacted after the current pass
  // Erasing mid-pass would shift later nodes under the loop's index, skipping one.
  if (!updating_) nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), nullptr), nodes_.end());
}

void Scheduler::update(float dt) {
  ++updating_;
  // Fixed before the loop, so a node added mid-pass waits for a later update.
  size_t count = nodes_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* node = nodes_[i];
    if (node && node->isRunning()) node->update(dt);
  }
  --updating_;
  if (!updating_) nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), nullptr), nodes_.end());
}

}  // namespace engine
