#include "scenes/activity/activity.h"

#include "app/game_state.h"
#include "app/navigation.h"
#include "engine/core/log.h"
#include "scenes/menus/setting_panel.h"

bool Activity::init() {
  if (!ScreenLayer::init()) return false;
  Currant_Level = level_;
  settingPanel = SettingPanel::create();
  if (!settingPanel) return false;
  addChild(settingPanel, 100);
  settingPanel->controlsLeftOutOfShare = [this] { return leftOutOfShare(); };
  if (!build()) return false;
  squashForTallScreen(*this, tallScreen());
  start();
  registerListeners();
  return true;
}

void Activity::onKeyReleased(engine::KeyCode code, engine::Event&) {
  if (code != engine::KeyCode::Back) return;
  stopAllSounds();
  playSound("btn_click.mp3");
  goTo(Destination::Selection);
}

void Activity::describeSettingPanel(engine::JsonWriter& out) const {
  out.key("settingPanel").beginObject();
  if (settingPanel) settingPanel->describeState(out);
  out.endObject();
}

bool Activity::keepLook() {
  engine::logLine("gallery", "no gallery in this build: the look was not kept");
  return false;
}
