#include "scenes/menus/setting_panel.h"

bool SettingPanel::init() {
  if (!engine::Layer::init()) return false;
  setName("settingPanel");
  return true;
}

void SettingPanel::describeState(engine::JsonWriter& out) const { out.field("isMenuOpen", isMenuOpen); }
