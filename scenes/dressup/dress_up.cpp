#include "scenes/dressup/dress_up.h"

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/scene/director.h"
#include "scenes/menus/level_screen.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

bool DressUP::init() {
  if (!ScreenLayer::init()) return false;
  Currant_Level = 3;  // identifies the dress-up scene to the share capture
  Size win = Director::current()->winSize();
  background = addPicture(this, "background", "dressup_bg.png", {win.width / 2, win.height / 2}, {fitScaleX(), fitScaleY()}, 0);
  settingPanel = SettingPanel::create();
  if (settingPanel) addChild(settingPanel, 100);
  registerListeners();
  return true;
}

bool DressUP::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  return true;
}

void DressUP::onTouchMoved(Touch& touch, Event&) { updateTouchPoint(touch); }

void DressUP::onTouchEnded(Touch& touch, Event&) { updateTouchPoint(touch); }

void DressUP::onKeyReleased(KeyCode code, Event&) {
  if (code != KeyCode::Back) return;
  stopAllSounds();
  playSound("btn_click.mp3");
  switchToScene(LevelScreen::createScene());
}
