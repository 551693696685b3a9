// The scene-graph node: transform, hierarchy, drawing order, per-node actions
// and one-shot timers.
//
// Ownership: nodes are reference counted. A parent retains its children and
// releases them when they are removed or when it is destroyed; factories hand
// new nodes to the release pool, so an unparented node lives until the end of
// the frame. Code that keeps a node in a member holds a plain non-owning
// pointer that is valid while the node stays in the tree.
//
// Drawing order: children are sorted by z (stable: equal z keeps insertion
// order); children with negative z draw before their parent, the rest after.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref_counted.h"
#include "engine/render/gpu.h"

namespace engine {

class Action;
class EventDispatcher;
class JsonWriter;
class Renderer;
class Scheduler;

class Node : public RefCounted {
 public:
  static constexpr int kNoTag = -1;

  Node();
  static Node* create();
  // The node's own initialisation; subclasses extend it. False fails creation.
  virtual bool init() { return true; }

  // --- hierarchy
  // Virtual so that containers (a scroll view) can place children inside.
  virtual void addChild(Node* child, int z = 0, int tag = kNoTag);
  virtual void addChild(Node* child, int z, const std::string& name);
  // Removing stops the child's actions and timers (it leaves the running scene).
  virtual void removeChild(Node* child);
  void removeFromParent();
  virtual void removeAllChildren();
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  Node* childByTag(int tag) const;
  Node* childByName(const std::string& name) const;
  // Depth-first search of the subtree (this node included), in drawing order.
  Node* findByName(const std::string& name);

  // --- properties
  Vec2 position() const { return position_; }
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }
  void setPositionY(float y) { position_.y = y; }
  void setPositionX(float x) { position_.x = x; }
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 a) { anchor_ = a; }
  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Uniform scale; reading it is meaningful when both axes agree.
  float scale() const { return scaleX_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  // Degrees, clockwise.
  float rotation() const { return rotation_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  int z() const { return z_; }
  // Changes the drawing order among siblings (keeps the insertion rank).
  void setZ(int z);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool visible() const { return visible_; }
  // Visible, and so is every ancestor: the node can be seen (and touched).
  bool visibleWithAncestors() const {
    for (const Node* n = this; n; n = n->parent_)
      if (!n->visible_) return false;
    return true;
  }
  virtual void setVisible(bool v) { visible_ = v; }
  uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  Color3B color() const { return color_; }
  void setColor(Color3B c) { color_ = c; }
  BlendFunc blendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  // Layers and scenes place their origin at `position` and scale about their anchor.
  bool positionIgnoresAnchor() const { return ignoreAnchor_; }
  void setPositionIgnoresAnchor(bool v) { ignoreAnchor_ = v; }

  // --- geometry
  Affine nodeToParent() const;
  Affine nodeToWorld() const;
  Affine worldToNode() const { return nodeToWorld().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNode().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
  // The content rectangle in the parent's space.
  Rect boundingBox() const { return nodeToParent().apply(Rect(0, 0, contentSize_.width, contentSize_.height)); }
  // The content rectangle in world (design) coordinates.
  Rect worldBox() const { return nodeToWorld().apply(Rect(0, 0, contentSize_.width, contentSize_.height)); }

  // --- actions (owned by the node; stopped when it leaves the running scene)
  // Starts an action; returns it (non-owning) so it can be stopped by pointer.
  Action* runAction(std::unique_ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionsByTag(int tag);
  // Actions started and not yet finished or stopped.
  int runningActionCount() const;

  // --- one-shot timers
  // Calls `callback` once after `delay` seconds. Arming a key that is still
  // pending does nothing: the pending timer keeps its time and fires once.
  void scheduleOnce(std::function<void()> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAll();
  bool isScheduled(const std::string& key) const;

  // --- life cycle
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();
  // Advances actions and timers by dt; called by the scheduler.
  void update(float dt);
  // Asks for `frameUpdate` once per frame while the node runs (particle effects use it).
  void enableFrameUpdate();
  virtual void frameUpdate(float) {}

  // --- drawing
  // Draws this subtree with `parentWorld` as the parent's node-to-world transform.
  virtual void visit(Renderer& renderer, const Affine& parentWorld);
  virtual void draw(Renderer& renderer, const Affine& world);

  // --- inspection, for tools
  virtual const char* typeName() const { return "Node"; }
  // The picture or definition file shown by the node, if any.
  virtual std::string fileName() const { return {}; }
  // Writes the node's own state members (numbers and flags) into an open JSON object.
  virtual void describeState(JsonWriter&) const {}

  // Ordering rank among siblings; also the insertion counter.
  unsigned arrivalOrder() const { return arrival_; }

  // Sorts the children into drawing order if their order changed (checked
  // inline: every node's visit asks).
  void sortChildren() {
    if (childrenDirty_) sortByZ();
  }

 protected:
  ~Node() override;

 private:
  friend class Scheduler;
  friend class EventDispatcher;
  struct Timer {
    std::string key;
    float remaining;
    std::function<void()> callback;
    bool fresh;
    bool cancelled;
  };
  struct RunningAction {
    std::unique_ptr<Action> action;
    bool fresh;  // started during the current update: first step next frame
    bool stopped;
  };
  void attach(Node* child, int z);
  void detach(Node* child);
  void compact();
  void sortByZ();
  bool hasWork() const { return frameUpdates_ || !actions_.empty() || !timers_.empty(); }
  void registerIfBusy();

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool childrenDirty_ = false;

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  // The turn's cosine and sine, kept while the rotation stays the same.
  mutable float trigFor_ = 0, cos_ = 1, sin_ = 0;
  int z_ = 0;
  unsigned arrival_ = 0;
  int tag_ = kNoTag;
  std::string name_;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  BlendFunc blend_;
  bool ignoreAnchor_ = false;

  bool running_ = false;
  Scheduler* scheduler_ = nullptr;         // the one stepping this node, once it had work
  EventDispatcher* dispatcher_ = nullptr;  // the one holding this node's listeners
  bool frameUpdates_ = false;
  int updating_ = 0;  // > 0 while this node's actions or timers are being stepped
  std::vector<RunningAction> actions_;
  std::vector<Timer> timers_;
};

// Makes a T with `new (std::nothrow)`, runs its init(args...) and hands it to
// the release pool. Null when allocation or init fails.
template <class T, class... Args>
T* makeNode(Args&&... args) {
  T* node = new (std::nothrow) T();
  if (!node) return nullptr;
  if (!node->init(std::forward<Args>(args)...)) {
    node->release();
    return nullptr;
  }
  node->autorelease();
  return node;
}

}  // namespace engine
