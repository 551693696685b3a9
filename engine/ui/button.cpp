/*
 * Turns touches from the event dispatcher into Began, Moved, Ended and Cancelled reports and draws
 * the picture that fits the current state. The press lives in pressed_, highlighted_ and touchId_:
 * onBegan sets them, onMoved updates the highlight, and onEnded, cancelPress or a disabling call
 * clears them through dropPress. Moves and lifts count only while pressed_ is set and the touch id
 * matches, so a dropped press stays silent. init must run before the touch setters, which use
 * listener_ directly.
 */
#include "engine/ui/button.h"

#include "engine/core/ref_counted.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/scroll_view.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  return makeNode<Button>(normal, pressed, disabled);
}

bool Button::init() { return init({}, {}, {}); }

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  setAnchor({0.5f, 0.5f});
  setPictures(normal, pressed, disabled);
  auto listener = std::make_unique<TouchListener>();
  listener->setSwallowTouches(true);
  listener->onBegan = [this](Touch& t, Event&) { return onBegan(t); };
  listener->onMoved = [this](Touch& t, Event&) { onMoved(t); };
  listener->onEnded = [this](Touch& t, Event&) { onEnded(t, false); };
  listener->onCancelled = [this](Touch& t, Event&) { onEnded(t, true); };
  // Removed by the node's destructor with every other listener bound to it.
  listener_ = services().events.addTouchListener(std::move(listener), this);
  return true;
}

void Button::setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  normalName_ = normal;
  pressedName_ = pressed;
  disabledName_ = disabled;
  normalTexture_ = loadPicture(normal);
  pressedTexture_ = loadPicture(pressed);
  disabledTexture_ = loadPicture(disabled);
  // The normal picture alone sets the touch area; without one the size is zero even when the other
  // pictures exist.
  setContentSize(normalTexture_ ? normalTexture_->size() : Size{});
}

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) dropPress();
}

void Button::setTouchEnabled(bool enabled) {
  listener_->setEnabled(enabled);
  if (!enabled) dropPress();
}

bool Button::isTouchEnabled() const { return listener_->enabled(); }

void Button::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

void Button::dropPress() {
  pressed_ = highlighted_ = false;
  touchId_ = -1;
}

bool Button::insideContent(Vec2 glPoint) const {
  Size size = contentSize();
  if (!Rect(0, 0, size.width, size.height).contains(convertToNodeSpace(glPoint))) return false;
  // Every enclosing scroll view is asked, not just the nearest, since an outer one can clip what
  // an inner one shows.
  for (const Node* n = parent(); n; n = n->parent())
    if (auto* view = dynamic_cast<const ScrollView*>(n); view && !view->containsInView(glPoint)) return false;
  return true;
}

bool Button::hitTest(Vec2 glPoint) const {
  return enabled_ && isRunning() && visibleWithAncestors() && insideContent(glPoint);
}

bool Button::onBegan(Touch& touch) {
  if (pressed_ || !hitTest(touch.location())) return false;
  pressed_ = highlighted_ = true;
  touchId_ = touch.id();
  report(TouchEventType::Began);
  return true;
}

void Button::onMoved(Touch& touch) {
  if (!pressed_ || touch.id() != touchId_) return;
  highlighted_ = insideContent(touch.location());
  report(TouchEventType::Moved);
}

void Button::onEnded(Touch& touch, bool cancelled) {
  if (!pressed_ || touch.id() != touchId_) return;
  bool inside = !cancelled && enabled_ && insideContent(touch.location());
  // Cleared before reporting, so a call-back that asks isPressed() gets false; no member is read
  // after report, whose call-back may remove the button.
  dropPress();
  report(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Button::cancelPress(int touchId) {
  if (!pressed_ || touchId != touchId_) return;
  dropPress();
  report(TouchEventType::Cancelled);
}

void Button::report(TouchEventType type) {
  if (!callback_) return;
  // The call-back may remove this button from the scene.
  RetainGuard<Button> keepAlive(this);
  // Running a copy lets the call-back set a new one without destroying the function in progress.
  Callback callback = callback_;
  callback(this, type);
}

void Button::draw(Renderer& renderer, const Affine& world) {
  const Texture* picture = normalTexture_.get();
  if (!enabled_ && disabledTexture_)
    picture = disabledTexture_.get();
  else if (highlighted_ && pressedTexture_)
    picture = pressedTexture_.get();
  if (!picture) return;
  // Other pictures keep their own size, centred on the normal one.
  Size size = contentSize(), own = picture->size();
  float dx = (size.width - own.width) * 0.5f, dy = (size.height - own.height) * 0.5f;
  Affine centred = world;
  // The offset is in the button's own space, so it goes through world's rotation and scale. A
  // 100x40 normal and an 80x30 pressed picture give dx 10 and dy 5; a larger picture gives
  // negative values.
  centred.tx += world.a * dx + world.c * dy;
  centred.ty += world.b * dx + world.d * dy;
  drawTexturedQuad(renderer, picture, blendFunc(), centred, own, color(), opacity(), false, false);
}

}  // namespace engine
