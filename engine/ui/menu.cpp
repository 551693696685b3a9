/*
 * Draws picture items and passes taps on them to their call-backs, with the menu as the one touch
 * listener for its items. began finds the frontmost item through itemAt and stores it with the
 * touch id, moved keeps its selected state in step with the finger, and finished clears the press
 * and activates the item if the finger is still on it. pressed_ is a bare pointer that does not
 * keep the item alive, so moved and finished look for it among the children before using it.
 */
#include "engine/ui/menu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ref_counted.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

namespace engine {

// --- items

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
  return makeNode<MenuItemImage>(normal, selected, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, Callback callback) {
  setAnchor({0.5f, 0.5f});
  setNormalPicture(normal);
  setSelectedPicture(selected);
  callback_ = std::move(callback);
  return true;
}

void MenuItemImage::setNormalPicture(const std::string& picture) {
  normalName_ = picture;
  normal_ = loadPicture(picture);
  setContentSize(normal_ ? normal_->size() : Size{});
}

void MenuItemImage::setSelectedPicture(const std::string& picture) {
  selectedName_ = picture;
  selectedTexture_ = loadPicture(picture);
}

void MenuItemImage::setEnabled(bool enabled) {
  enabled_ = enabled;
  // The menu's press itself goes on, but moved keeps a disabled item unselected.
  if (!enabled) selected_ = false;
}

void MenuItemImage::activate() {
  if (!enabled_ || !callback_) return;
  RetainGuard<MenuItemImage> keepAlive(this);
  // Running a copy lets the call-back replace itself through setCallback without destroying the
  // function in progress.
  Callback callback = callback_;
  callback(this);
}

bool MenuItemImage::contains(Vec2 glPoint) const {
  Size size = contentSize();
  // The side is in the parent's points: in the item's own it shrinks by the item's scale.
  float sx = std::fabs(scaleX()), sy = std::fabs(scaleY());
  // An item 40 wide at scale 0.5 with a minimum side of 60 gets w = max(40, 120) = 120, from x -40
  // to 80 in its own space, which is 60 points in the parent's. A scale of zero skips the
  // division.
  float w = sx > 0 ? std::max(size.width, minTouchSide_ / sx) : size.width;
  float h = sy > 0 ? std::max(size.height, minTouchSide_ / sy) : size.height;
  return Rect((size.width - w) / 2, (size.height - h) / 2, w, h).contains(convertToNodeSpace(glPoint));
}

void MenuItemImage::draw(Renderer& renderer, const Affine& world) {
  const Texture* picture = selected_ && selectedTexture_ ? selectedTexture_.get() : normal_.get();
  if (!picture) return;
  // A selected picture of another size stays centred on the normal one.
  Size size = contentSize();
  Affine centred = world;
  Size own = picture->size();
  float dx = (size.width - own.width) * 0.5f, dy = (size.height - own.height) * 0.5f;
  centred.tx += world.a * dx + world.c * dy;
  centred.ty += world.b * dx + world.d * dy;
  drawTexturedQuad(renderer, picture, blendFunc(), centred, own, color(), opacity(), false, false);
}

// --- the menu

Menu* Menu::create(std::initializer_list<MenuItemImage*> items) { return makeNode<Menu>(items); }

bool Menu::init() { return init({}); }

bool Menu::init(std::initializer_list<MenuItemImage*> items) {
  if (!Layer::init()) return false;
  Size win = contentSize();
  setPosition(win.width / 2, win.height / 2);
  for (MenuItemImage* item : items) addItem(item);

  auto listener = std::make_unique<TouchListener>();
  listener->setSwallowTouches(true);
  listener->onBegan = [this](Touch& t, Event&) { return began(t); };
  listener->onMoved = [this](Touch& t, Event&) { moved(t); };
  listener->onEnded = [this](Touch& t, Event&) { finished(t, false); };
  listener->onCancelled = [this](Touch& t, Event&) { finished(t, true); };
  listener_ = services().events.addTouchListener(std::move(listener), this);
  return true;
}

MenuItemImage* Menu::itemAt(Vec2 glPoint) {
  if (!enabled_ || !visibleWithAncestors()) return nullptr;
  // The reverse walk meets the frontmost item first only if the children are in drawing order.
  sortChildren();
  const auto& children = this->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItemImage*>(*it);
    if (item && item->visible() && item->isEnabled() && item->contains(glPoint)) return item;
  }
  return nullptr;
}

bool Menu::began(Touch& touch) {
  // A touchId_ of -1 marks the menu as free; while one finger is held, a second is not claimed.
  if (touchId_ >= 0) return false;
  MenuItemImage* item = itemAt(touch.location());
  if (!item) return false;
  pressed_ = item;
  touchId_ = touch.id();
  item->setSelected(true);
  return true;
}

void Menu::moved(Touch& touch) {
  if (touch.id() != touchId_) return;
  // The pressed item may have been removed meanwhile.
  const auto& children = this->children();
  if (std::find(children.begin(), children.end(), pressed_) == children.end()) return;
  pressed_->setSelected(pressed_->isEnabled() && pressed_->contains(touch.location()));
}

void Menu::finished(Touch& touch, bool cancelled) {
  if (touch.id() != touchId_) return;
  MenuItemImage* item = pressed_;
  // Cleared before activate, so the call-back finds the menu ready for a new touch, and no member
  // is read after a call that may remove the menu.
  pressed_ = nullptr;
  touchId_ = -1;
  const auto& children = this->children();
  if (std::find(children.begin(), children.end(), item) == children.end()) return;
  item->setSelected(false);
  // An item disabled during the press can pass this test, but activate then refuses it.
  if (!cancelled && enabled_ && item->visible() && visibleWithAncestors() && item->contains(touch.location()))
    item->activate();
}

}  // namespace engine
