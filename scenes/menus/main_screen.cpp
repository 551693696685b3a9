#include "scenes/menus/main_screen.h"

#include <algorithm>

#include "app/build_table.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "app/screen_shape.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "host/host_application.h"
#include "host/platform_helper.h"
#include "scenes/activity/tall_screen.h"
#include "scenes/activity/touch_target.h"

using namespace engine;

namespace {

using Row = BuildRow<MainScreen>;

// In the order they are added; equal z draws in this order. The buttons start
// below the screen and slide in. The title keeps to the top edge and the
// buttons to the bottom one; the girl's place is set after the build
// (girlShift).
// clang-format off
const Row kPictures[] = {
    {.name = "background", .file = "main_bg.png", .tallFile = "main_bg_tall.png", .place = {.share = {0.5f, 0.5f}},
     .keep = keep<&MainScreen::background>},
    {.name = "snow", .kind = NodeKind::Particles, .file = "tovrain_snow.plist",
     .place = {.share = {0.5f, 0}, .at = {0, 1100}, .raise = true}, .scaleBy = ScaleBy::AsIs},
    {.name = "title", .file = "title.png", .z = 5, .place = {.at = {280, 835}, .raise = true, .side = Side::Left},
     .scale = {0.6f, 0.6f},
     .keep = keep<&MainScreen::title>},
    {.name = "playButton", .file = "play.png", .z = 2, .place = {.at = {130, -150}, .drop = true, .side = Side::Left},
     .keep = keep<&MainScreen::playButton>},
    {.name = "moreButton", .file = "more.png", .place = {.at = {121.43f, -150}, .drop = true, .side = Side::Left},
     .keep = keep<&MainScreen::moreButton>},
    {.name = "girl", .file = "glenvary_girl.png", .place = {.at = {400, -300}, .tallAt = Vec2{400, -132}},
     .anchor = Vec2{0.5f, 0.1f},
     .keep = keep<&MainScreen::girl>},
};
// clang-format on

// Where the buttons come to rest (kept, like their start, at their distance
// from the bottom edge and clear of the left inset) and how long each waits
// between its flips.
struct ButtonEntry {
  Sprite* MainScreen::*member;
  Vec2 rest;
  float flipPause;
};
const ButtonEntry kButtons[] = {
    {&MainScreen::playButton, {130, 388.96f}, 2.0f},
    {&MainScreen::moreButton, {121.93f, 193.78f}, 4.0f},
};
constexpr float kSlideIn = 0.3f;
constexpr float kFlipHalf = 0.2f;  // to a sliver and back, each half

constexpr float kTitleJumpTime = 0.6f, kTitleJumpHeight = 50, kTitlePause = 1.0f;
constexpr int kTitleJumps = 2;
constexpr float kBreath = 1.0f, kBreathScaleY = 0.99f;

constexpr float kPressScale = 0.8f, kPressHalf = 0.2f;
constexpr float kOpenDelay = 1.2f;

// The girl stands under the title: on frames shorter than the layout's she
// comes down with it, on longer ones she keeps to the bottom edge, so the
// end of her picture stays below the frame and a longer frame shows more sky
// above her. Whichever is lower.
float girlShift() { return std::min(topRaise() - static_cast<float>(Isiphone5POS), -bottomDrop()); }

// Squashes the picture to a vertical sliver and back (reads as a flip).
ActionPtr flip() { return sequence(scaleTo(kFlipHalf, 0, 1), scaleTo(kFlipHalf, 1, 1)); }

}  // namespace

bool MainScreen::init() {
  if (!ScreenLayer::init()) return false;
  playSound("glenvary_title.mp3");
  if (!buildTable(*this, kPictures)) return false;
  girl->setPositionY(girl->positionY() + girlShift());

  // The title grows from 0.6 to full size on its first flip, then hops.
  title->runAction(repeatForever(sequence(
      flip(), delay(kTitlePause), jumpBy(kTitleJumpTime, {0, 0}, kTitleJumpHeight, kTitleJumps), delay(kTitlePause))));
  for (const ButtonEntry& b : kButtons) {
    Sprite* button = this->*b.member;
    const Vec2 rest{b.rest.x + safeLeft(), b.rest.y - bottomDrop()};
    button->runAction(easeBackOut(moveTo(kSlideIn, rest)));
    button->runAction(repeatForever(sequence(flip(), delay(b.flipPause))));
  }
  girl->runAction(repeatForever(sequence(scaleTo(kBreath, 1, kBreathScaleY), scaleTo(kBreath, 1, 1))));

  squashForTallScreen(*this, {.backdrop = background, .tallBackdrop = true});
  registerListeners();
  return true;
}

bool MainScreen::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  return true;
}

void MainScreen::onTouchMoved(Touch& touch, Event&) { updateTouchPoint(touch); }

// Only where the finger is lifted counts.
void MainScreen::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  GAME_LOG("touch %f %f", touchPoint.x, touchPoint.y);
  if (touchTarget(*playButton).contains(touchPoint)) {
    playSound("Tap_Button.mp3");
    // No second press while the button squeezes and the switch is pending.
    setTouchOff();
    playButton->runAction(sequence(scaleTo(kPressHalf, kPressScale), scaleTo(kPressHalf, 1.0f)));
    runAction(sequence(delay(kOpenDelay), callFunc([this] { OpenLevelScreen(); })));
  }
  if (touchTarget(*moreButton).contains(touchPoint)) {
    playSound("Tap_Button.mp3");
    PlatformHelper::MoreApps();
  }
}

// Any key: the title is the last screen, so leaving is the host's question.
void MainScreen::onKeyReleased(KeyCode, Event&) {
  stopAllSounds();
  playSound("particles.mp3");
  if (auto* app = dynamic_cast<host::HostApplication*>(Application::current())) app->ExitPopUp();
}

void MainScreen::OpenLevelScreen() { goTo(Destination::Selection); }
