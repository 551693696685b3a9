#include "scenes/menus/level_screen.h"

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "scenes/dressup/dress_up.h"
#include "scenes/makeup/make_up.h"
#include "scenes/menus/main_screen.h"
#include "scenes/spa/spa.h"

using namespace engine;

bool LevelScreen::init() {
  if (!ScreenLayer::init()) return false;
  Size win = Director::current()->winSize();
  float fx = fitScaleX(), fy = fitScaleY();
  contentLayer = Layer::create();
  contentLayer->setName("contentLayer");
  // The activity pictures ride on this layer (the bounce and drag move what is
  // touched), so it draws above the background added after it.
  addChild(contentLayer, 1);
  background = addPicture(this, "background", "level_bg.png", {win.width / 2, win.height / 2}, {fx, fy}, 0);
  homeButton = addPicture(this, "homeButton", "home.png", {60, Isiphone5POS + 950.0f}, {fx, fy}, 0);
  spaButton = addPicture(contentLayer, "spaButton", "spa.png", {160, 230}, {fx, fy}, 0);
  makeUpButton = addPicture(contentLayer, "makeUpButton", "make_up.png", {240, 500}, {fx, fy}, 0);
  dressUpButton = addPicture(contentLayer, "dressUpButton", "dress_up.png", {570, 870}, {fx, fy}, 0);
  if (isIphone5) setScaleY(0.75f);
  registerListeners();
  return true;
}

bool LevelScreen::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  if (homeButton->boundingBox().contains(touchPoint)) {
    playSound("Tap_Button.mp3");
    switchToScene(MainScreen::createScene());
  }
  if (background->boundingBox().contains(touchPoint)) {
    dragLastPoint = touchPoint;
    isDragging = 1;
  }
  return true;
}

void LevelScreen::onTouchMoved(Touch& touch, Event&) { updateTouchPoint(touch); }

void LevelScreen::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  isDragging = 0;
  Vec2 p = contentLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
  struct Choice {
    Sprite* picture;
    int activity;
  };
  for (Choice c : {Choice{spaButton, 1}, Choice{dressUpButton, 2}, Choice{makeUpButton, 3}}) {
    if (!c.picture->boundingBox().contains(p)) continue;
    playSound("btn_click.mp3");
    chosenActivity = c.activity;
    scheduleOnce([this] { go_to_play(); }, 0.5f, "go_to_play");
    c.picture->runAction(sequence(scaleTo(0.2f, 0.8f), scaleTo(0.2f, 1.0f)));
    break;
  }
}

void LevelScreen::onKeyReleased(KeyCode code, Event&) {
  if (code != KeyCode::Back) return;
  stopAllSounds();
  playSound("btn_click.mp3");
  switchToScene(MainScreen::createScene());
}

void LevelScreen::go_to_play() {
  switch (chosenActivity) {
    case 1: switchToScene(Spa::createScene()); break;
    case 2: switchToScene(DressUP::createScene()); break;
    case 3: switchToScene(makeUp::createScene()); break;
    default: break;
  }
}

void LevelScreen::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.key("dragLastPoint").beginArray().value(dragLastPoint.x).value(dragLastPoint.y).endArray();
  out.field("isDragging", isDragging).field("chosenActivity", chosenActivity);
}
