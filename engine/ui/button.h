// A push button: a picture that reports the touches on it to one call-back.
//
// Touch rules: Began when a finger goes down inside the button's content
// rectangle while the button, its touches and every ancestor are enabled and
// visible (and, inside a scroll view, where the view shows it); Moved while
// that finger is held; Ended when it is lifted inside the button; Cancelled
// when it is lifted outside, when the platform cancels the touch, or when an
// enclosing scroll view turns the press into a scroll (`cancelPress`). The
// pressed picture shows while the held finger is inside.
//
// The button registers its own swallowing listener with scene-graph priority
// when it is made, so a button claims the touch before whatever is drawn
// behind it. One finger at a time: a second finger is not claimed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace engine {

class Texture;
class TouchListener;
class Touch;

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

class Button : public Node {
 public:
  using Callback = std::function<void(Button* sender, TouchEventType type)>;

  // An empty name means no picture of that kind.
  static Button* create(const std::string& normal, const std::string& pressed = {}, const std::string& disabled = {});
  bool init() override;
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

  // Swaps the pictures; the content size follows the normal one.
  void setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);
  const std::string& normalPicture() const { return normalName_; }

  void setTouchEventCallback(Callback callback) { callback_ = std::move(callback); }

  // A disabled button shows its disabled picture (if any) and ignores touches.
  // Disabling a held button drops the press without reporting it.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const;
  void setSwallowTouches(bool swallow);

  // True while a finger that went down on the button is held.
  bool isPressed() const { return pressed_; }
  // True while that finger is inside (the pressed picture shows).
  bool isHighlighted() const { return highlighted_; }
  // Ends the press of touch `touchId` with Cancelled; later events of that
  // touch are ignored. Scroll views call it when a drag becomes a scroll.
  void cancelPress(int touchId);

  // Whether a touch at `glPoint` (design points, bottom-left origin) would
  // press the button now.
  bool hitTest(Vec2 glPoint) const;

  void draw(Renderer& renderer, const Affine& world) override;
  const char* typeName() const override { return "Button"; }
  std::string fileName() const override { return normalName_; }

 private:
  bool insideContent(Vec2 glPoint) const;
  bool onBegan(Touch& touch);
  void onMoved(Touch& touch);
  void onEnded(Touch& touch, bool cancelled);
  void report(TouchEventType type);
  void dropPress();

  std::string normalName_, pressedName_, disabledName_;
  std::shared_ptr<Texture> normalTexture_, pressedTexture_, disabledTexture_;
  Callback callback_;
  TouchListener* listener_ = nullptr;  // owned by the event dispatcher
  bool enabled_ = true;
  bool pressed_ = false;
  bool highlighted_ = false;
  int touchId_ = -1;
};

}  // namespace engine
