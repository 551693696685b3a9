// A vertical scroll view: a window (its content size, lower-left corner at its
// position) onto an inner container that may be taller. Dragging moves the
// container up and down, and it moves on like a phone's list when let go:
//  - a fling keeps the finger's speed (measured over the last kVelocityWindow
//    seconds of the drag, so a finger that stopped before lifting does not
//    fling) and slows down with friction;
//  - with bounce on, a drag past either end is resisted more the further it
//    goes, a let-go past an end springs back to it, and a fling that hits an
//    end overshoots a little and springs back; with bounce off a fling stops
//    at the end;
//  - a finger that goes down on a moving view stops it there and is no press
//    for the button under it.
// The motion is the exact solution of its equations over each frame's time,
// so it is the same at any frame rate.
// Only what lies inside the window is drawn (a clip on the renderer) and only
// touches inside the window are taken.
//
// Offsets: the container's y position. The top of the content shows at
// minOffset() (view height minus container height, <= 0), the bottom at 0.
// A new view, and any change of the view or container size, shows the top.
//
// Touches and the buttons inside: the view listens twice.
//  - A watcher listener bound to an empty child drawn after everything else in
//    the view, so it is asked before any button inside. It claims a touch that
//    goes down inside the window but does not swallow it, so the button under
//    the finger still gets it. When the finger has moved more than
//    kDragThreshold design points vertically, the drag becomes a scroll: the
//    view calls Button::cancelPress on every button inside (the press reports
//    Cancelled and its Ended never comes) and moves the container from then on.
//  - A catcher listener bound to the view itself, behind its buttons, which
//    claims and (by default) swallows touches inside the window that no
//    button took, so a drag on the gaps between buttons does not reach a
//    layer drawn behind the strip.
// Touches outside the window are claimed by neither, and buttons outside the
// window refuse them too (Button::hitTest asks every enclosing scroll view).
//
// Children: addChild, removeChild and removeAllChildren on a ScrollView (also
// through a Node pointer) act on the inner container, so items scroll with it.
#pragma once

#include <vector>

#include "engine/scene/node.h"

namespace engine {

class TouchListener;
class Touch;

class ScrollView : public Node {
 public:
  // Design points, vertical: wide enough that a small child's wobbling
  // finger still taps the button under it.
  static constexpr float kDragThreshold = 20;
  // A spring-back from an overdrag or an overshoot is at rest within this.
  static constexpr float kBounceSeconds = 0.6f;
  static constexpr float kVelocityWindow = 0.1f;  // seconds of drag a fling takes its speed from

  static ScrollView* create();
  bool init() override;

  // The window's size; the container grows to be at least as large.
  void setContentSize(Size viewSize) override;
  Node* innerContainer() const { return container_; }
  void setInnerContainerSize(Size size);
  Size innerContainerSize() const;

  void addChild(Node* child, int z = 0, int tag = kNoTag) override;
  void addChild(Node* child, int z, const std::string& name) override;
  void removeChild(Node* child) override;
  void removeAllChildren() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }
  // Whether touches inside the window that no button took are kept from the
  // listeners behind the view (on by default).
  void setSwallowTouches(bool swallow);

  void scrollToTop() { setOffset(minOffset()); }
  void scrollToBottom() { setOffset(maxOffset()); }
  float offset() const;
  // Moves the container, clamped to the limits; stops a spring-back.
  void setOffset(float y);
  float minOffset() const;
  float maxOffset() const { return 0; }

  bool isDragging() const { return dragging_; }
  // Springing back to an end, after an overdrag or an overshoot.
  bool isBouncing() const { return motion_ == Motion::Spring; }
  // Moving with no finger on it: a fling or a spring-back.
  bool isMoving() const { return motion_ != Motion::None; }
  // The container's speed in points per second (offset units), 0 at rest.
  float velocity() const { return motion_ == Motion::None ? 0 : velocity_; }
  // Whether a point (design points, bottom-left origin) lies inside the window.
  bool containsInView(Vec2 glPoint) const;

  void visit(Renderer& renderer, const Affine& parentWorld) override;
  void frameUpdate(float dt) override;
  const char* typeName() const override { return "ScrollView"; }

 private:
  enum class Motion { None, Fling, Spring };
  struct Sample {
    float time, offset;
  };

  bool canTake(const Touch& touch) const;
  bool onBegan(Touch& touch, bool& stopOthers);
  void onMoved(Touch& touch);
  void onFinished(Touch& touch);
  void cancelPressesInside(int touchId);
  void layOut();
  void placeContainer(float y) { container_->setPositionY(y); }
  void stopMotion() { motion_ = Motion::None; }
  // Past an end, the drag shows less than the finger moved (and back).
  float overdragShown(float pulled) const;
  float overdragPulled(float shown) const;
  float dragSpeed() const;
  void letGo();
  void fling(float& dt);
  void spring(float& dt);

  Node* container_ = nullptr;  // child of this view
  Node* sensor_ = nullptr;     // child drawn last; the watcher listener's node
  TouchListener* watcher_ = nullptr;
  TouchListener* catcher_ = nullptr;
  Size requestedInner_;
  bool touchEnabled_ = true;
  bool bounce_ = false;

  int touchId_ = -1;
  bool dragging_ = false;
  float startOffset_ = 0;        // offset the finger asks for when it goes down, before any resistance
  float startY_ = 0;             // finger y in the view's space at that moment
  float pulled_ = 0;             // the offset the finger asks for now
  std::vector<Sample> samples_;  // pulled_ over the last moments of the drag

  float clock_ = 0;  // seconds of frames seen since the first touch
  Motion motion_ = Motion::None;
  float velocity_ = 0;
  float springTo_ = 0;
};

// The nearest ancestor of `node` that is a scroll view, or null.
ScrollView* enclosingScrollView(const Node* node);

}  // namespace engine
