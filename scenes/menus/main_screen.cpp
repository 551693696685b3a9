#include "scenes/menus/main_screen.h"

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "host/host_application.h"
#include "host/platform_helper.h"
#include "scenes/menus/level_screen.h"

using namespace engine;

bool MainScreen::init() {
  if (!ScreenLayer::init()) return false;
  Size win = Director::current()->winSize();
  float fx = fitScaleX(), fy = fitScaleY();
  playSound("glenvary_title.mp3");
  background = addPicture(this, "background", "main_bg.png", {win.width / 2, win.height / 2}, {fx, fy}, 0);
  title = addPicture(this, "title", "title.png", {280, Isiphone5POS + 835.0f}, {fx * 0.6f, fy * 0.6f}, 5);
  playButton = addPicture(this, "playButton", "play.png", {130, 388.96f}, {fx, fy}, 2);
  moreButton = addPicture(this, "moreButton", "more.png", {121.93f, 193.78f}, {fx, fy}, 0);
  girl = addPicture(this, "girl", "glenvary_girl.png", {400, Isiphone5POS - 300.0f}, {fx, fy}, 0);
  girl->setAnchor({0.5f, 0.1f});
  if (isIphone5) {
    background->setScaleY(1.35f);
    setScaleY(0.75f);
  }
  registerListeners();
  return true;
}

bool MainScreen::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  return true;
}

void MainScreen::onTouchMoved(Touch& touch, Event&) { updateTouchPoint(touch); }

void MainScreen::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  GAME_LOG("touch %f %f", touchPoint.x, touchPoint.y);
  if (playButton->boundingBox().contains(touchPoint)) {
    playSound("Tap_Button.mp3");
    setTouchOff();
    playButton->runAction(sequence(scaleTo(0.2f, 0.8f), scaleTo(0.2f, 1.0f)));
    runAction(sequence(delay(1.2f), callFunc([this] { OpenLevelScreen(); })));
  }
  if (moreButton->boundingBox().contains(touchPoint)) {
    playSound("Tap_Button.mp3");
    PlatformHelper::MoreApps();
  }
}

void MainScreen::onKeyReleased(KeyCode, Event&) {
  stopAllSounds();
  playSound("particles.mp3");
  if (auto* app = dynamic_cast<host::HostApplication*>(Application::current())) app->ExitPopUp();
}

void MainScreen::OpenLevelScreen() { switchToScene(LevelScreen::createScene()); }
