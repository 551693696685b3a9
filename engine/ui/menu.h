// Image menus: picture items that call one call-back when tapped, gathered in
// a menu that takes the touches for them.
//
// A menu is a full-window layer whose origin sits at the centre of the window
// (its default position), so items are placed relative to the centre. Its
// swallowing listener has scene-graph priority: a menu drawn above a layer is
// asked first, claims a touch only when it goes down on an enabled, visible
// item (the frontmost one where items overlap) and lets every other touch
// fall through to the listeners behind. The pressed item shows its selected
// picture while the finger is on it, and its call-back runs when the finger
// is lifted on that same item. Hidden or disabled items, and a hidden or
// disabled menu, take no touches.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/scene/layer.h"

namespace engine {

class Texture;
class TouchListener;

class MenuItemImage : public Node {
 public:
  using Callback = std::function<void(MenuItemImage* sender)>;

  static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = {});
  bool init() override { return init({}, {}, {}); }
  bool init(const std::string& normal, const std::string& selected, Callback callback);

  // The content size follows the normal picture.
  void setNormalPicture(const std::string& picture);
  void setSelectedPicture(const std::string& picture);
  const std::string& normalPicture() const { return normalName_; }
  const std::string& selectedPicture() const { return selectedName_; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected) { selected_ = selected; }
  // Runs the call-back with this item as the sender (only when enabled).
  void activate();

  // Whether a point (design points, bottom-left origin) lies on the item, or
  // within the minimum touch side around its centre.
  bool contains(Vec2 glPoint) const;
  // A small picture answers over at least `side` points of its parent's
  // space around its centre (0, the default: over the picture only).
  void setMinTouchSide(float side) { minTouchSide_ = side; }
  float minTouchSide() const { return minTouchSide_; }

  void draw(Renderer& renderer, const Affine& world) override;
  const char* typeName() const override { return "MenuItemImage"; }
  std::string fileName() const override { return normalName_; }

 private:
  std::string normalName_, selectedName_;
  std::shared_ptr<Texture> normal_, selectedTexture_;
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
  float minTouchSide_ = 0;
};

class Menu : public Layer {
 public:
  // Items are added in order, so later ones are drawn (and hit) on top.
  static Menu* create(std::initializer_list<MenuItemImage*> items = {});
  bool init() override;
  bool init(std::initializer_list<MenuItemImage*> items);

  void addItem(MenuItemImage* item, int z = 0) { addChild(item, z); }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // The enabled, visible item under a point (frontmost first), or null.
  MenuItemImage* itemAt(Vec2 glPoint);

  const char* typeName() const override { return "Menu"; }

 private:
  bool began(Touch& touch);
  void moved(Touch& touch);
  void finished(Touch& touch, bool cancelled);

  TouchListener* listener_ = nullptr;  // owned by the event dispatcher
  MenuItemImage* pressed_ = nullptr;   // the item the finger went down on; a child
  int touchId_ = -1;
  bool enabled_ = true;
};

}  // namespace engine
