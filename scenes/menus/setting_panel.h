// The settings overlay of the three activities: a settings button that
// unfolds level, sound, music and share buttons. Built with the common
// factory and added by each activity at z 100, so its menu is asked about a
// touch before the activity is; it has no listeners of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/screen.h"

namespace engine {
struct Image;
class Menu;
class MenuItemImage;
}  // namespace engine

class SettingPanel : public engine::Layer {
 public:
  static SettingPanel* create() { return createScreen<SettingPanel>(); }
  bool init() override;
  const char* typeName() const override { return "SettingPanel"; }
  // Writes isMenuOpen; the activity scenes call it from their own.
  void describeState(engine::JsonWriter& out) const override;

  // The one call-back of the five items; dispatches on the sender's tag.
  void menuItemFunction(engine::Node* sender);

  engine::MenuItemImage* settingsItem = nullptr;
  engine::MenuItemImage* levelItem = nullptr;
  engine::MenuItemImage* soundItem = nullptr;
  engine::MenuItemImage* musicItem = nullptr;
  engine::MenuItemImage* shareItem = nullptr;
  engine::Menu* menu = nullptr;
  int32_t isMenuOpen = 0;
  // The activity's other controls to leave out of the shared picture (its
  // arrows, tool panels, next buttons), asked for at each capture; only those
  // showing are hidden and shown again.
  std::function<std::vector<engine::Node*>()> controlsLeftOutOfShare;

  // Draws the activity as the screen shows it, one pixel a frame pixel,
  // without this menu and the controls left out of the share, and hands the
  // picture (empty when it could not be drawn) to `use` while those controls
  // are still hidden. What the share and the kept looks both picture.
  void captureActivity(const std::function<void(const engine::Image&)>& use);

  // Shows the small "could not save" picture at `at` in `layer` for a moment
  // (a share or a kept look that could not be written); the log says why.
  static constexpr const char* kCouldNotSaveName = "couldNotSave";
  static void showCouldNotSave(engine::Node* layer, engine::Vec2 at);

 private:
  void unfold();
  void fold();
  void pulse(engine::MenuItemImage* item);
  void applySoundSwitch();
  void applyMusicSwitch();
  void shareCapture();
  // Writes the picture the host shares (Image_Save.png in the writable
  // directory); false when it is empty or could not be written.
  static bool saveSharedPicture(const engine::Image& picture);
  // Removes the shared picture of an earlier share, so that the host can
  // never be handed it in place of one that failed.
  static void forgetSharedPicture();
};
