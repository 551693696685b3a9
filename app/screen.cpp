/*
 * Gives screens their common behaviour, with helpers for pictures, names, sounds and scene
 * changes. registerListeners() forwards touches and key releases to the screen's hooks and keeps
 * the touch listener, which setTouchOn() and setTouchOff() then switch. On entry a one-shot timer
 * runs the screen's late loading. Sounds and scene changes go through the current director, which
 * must exist by then.
 */
#include "app/screen.h"

#include <memory>

#include "engine/core/memory_release.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"

using engine::Director;

namespace {
// A few frames: the director drops the pictures of the screen left at the
// end of the first one.
constexpr float kSettleSeconds = 0.05f;
}  // namespace

void ScreenLayer::setTouchOn() {
  // Before registerListeners() there is no listener, and the call does nothing.
  if (touchListener) touchListener->setEnabled(true);
}

// Stops touches only; the key listener stays on.
void ScreenLayer::setTouchOff() {
  if (touchListener) touchListener->setEnabled(false);
}

void ScreenLayer::registerListeners() {
  auto touch = std::make_unique<engine::TouchListener>();
  touch->setSwallowTouches(true);
  touch->onBegan = [this](engine::Touch& t, engine::Event& e) { return onTouchBegan(t, e); };
  touch->onMoved = [this](engine::Touch& t, engine::Event& e) { onTouchMoved(t, e); };
  touch->onEnded = [this](engine::Touch& t, engine::Event& e) { onTouchEnded(t, e); };
  touchListener = engine::services().events.addTouchListener(std::move(touch), this);

  auto keys = std::make_unique<engine::KeyListener>();
  keys->onKeyReleased = [this](engine::KeyCode code, engine::Event& e) { onKeyReleased(code, e); };
  engine::services().events.addKeyListener(std::move(keys), this);
}

void ScreenLayer::onEnter() {
  Layer::onEnter();
  // Booked on each entry, so a loadLater() override must bear being run again if its screen is
  // entered again.
  scheduleOnce(
      [this] {
        loadLater();
        engine::releaseFreeMemory();
      },
      kSettleSeconds, "settled");
}

void ScreenLayer::updateTouchPoint(engine::Touch& touch) { touchPoint = convertToNodeSpace(touch.location()); }

void ScreenLayer::describeState(engine::JsonWriter& out) const {
  out.key("touchPoint").beginArray().value(touchPoint.x).value(touchPoint.y).endArray();
  // False both when touches are switched off and when no listener is registered yet.
  out.field("touchEnabled", touchListener && touchListener->enabled());
}

void switchToScene(engine::Scene* scene) { Director::current()->replaceScene(scene); }

unsigned playSound(const std::string& file) {
  return Director::current()->audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void stopAllSounds() { Director::current()->audio().stopAllEffects(); }

engine::Sprite* addPicture(engine::Node* parent, const std::string& member, const std::string& file,
                           engine::Vec2 position, engine::Vec2 scale, int z) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  if (!sprite) return nullptr;
  sprite->setName(member);
  sprite->setPosition(position);
  sprite->setScale(scale.x, scale.y);
  parent->addChild(sprite, z);
  return sprite;
}

void holdPicture(engine::Button* button, const std::string& picture, bool shown) {
  // Nothing to do when the button already shows a picture, or already shows none, as asked.
  // Repeated calls therefore load nothing, but a button showing one picture does not change to
  // another here.
  if (!button || shown == !button->normalPicture().empty()) return;
  button->setPictures(shown ? picture : std::string(), "", "");
  // Comes after setPictures(), because until then the button itself still uses the picture.
  if (!shown) Director::current()->textures().dropIfUnused(picture);
}

std::string numberedPicture(const char* pattern, int n) {
  std::string name = pattern;
  // Replaces the first "%d" only; a pattern without one comes back unchanged.
  if (size_t at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(n));
  return name;
}

std::string numberedName(const char* family, int n) { return std::string(family) + "[" + std::to_string(n) + "]"; }
