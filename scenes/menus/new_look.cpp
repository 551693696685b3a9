#include "scenes/menus/new_look.h"

#include <memory>

#include "app/build_table.h"
#include "app/game_state.h"
#include "app/screen.h"
#include "engine/actions/action.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/services.h"
#include "scenes/activity/guide.h"
#include "scenes/activity/touch_target.h"

using namespace engine;

namespace {

using Row = BuildRow<NewLook>;
constexpr auto kOnCard = on<&NewLook::newLookCard>;
// Above the selection's cards and clouds.
constexpr int kNewLookZ = 50;
constexpr int kHoldTag = 7301;
// The ring starts this small over the tick and grows round it while it is held.
constexpr float kRingStart = 0.2f;

// At the top, between the home button and the dress-up card, clear of both
// (and of anything along the bottom edge); the card in the middle of the
// screen, the tick and the cross far apart on it (card points).
// clang-format off
const Row kPictures[] = {
    {.name = "newLookButton", .file = "new_look.png", .place = {.at = {330, 950}, .raise = true},
     .keep = keep<&NewLook::newLookButton>},
    {.name = "newLookCard", .file = "new_look_card.png", .z = 1, .place = {.share = {0.5f, 0.5f}}, .hidden = true,
     .keep = keep<&NewLook::newLookCard>},
    {.name = "newLookYes", .file = "new_look_yes.png", .parent = kOnCard, .place = {.at = {130, 118}},
     .scaleBy = ScaleBy::AsIs, .keep = keep<&NewLook::newLookYes>},
    {.name = "newLookRing", .file = "new_look_ring.png", .parent = kOnCard, .z = 1, .place = {.at = {130, 118}},
     .scaleBy = ScaleBy::AsIs, .hidden = true, .keep = keep<&NewLook::newLookRing>},
    {.name = "newLookNo", .file = "new_look_no.png", .parent = kOnCard, .place = {.at = {320, 118}},
     .scaleBy = ScaleBy::AsIs, .keep = keep<&NewLook::newLookNo>},
};
// clang-format on

}  // namespace

NewLook* NewLook::addTo(Node* screen) {
  NewLook* layer = createScreen<NewLook>();
  if (!layer || !screen) return nullptr;
  screen->addChild(layer, kNewLookZ);
  return layer;
}

bool NewLook::init() {
  if (!Layer::init()) return false;
  setName("newLook");
  if (!buildTable(*this, kPictures)) return false;
  auto touch = std::make_unique<TouchListener>();
  touch->setSwallowTouches(true);
  touch->onBegan = [this](Touch& t, Event&) { return began(t); };
  touch->onMoved = [this](Touch& t, Event&) { moved(t); };
  touch->onEnded = [this](Touch& t, Event&) { ended(t); };
  touch->onCancelled = [this](Touch&, Event&) {
    stopHold();
    pressed = Pressed::Nothing;
  };
  services().events.addTouchListener(std::move(touch), this);
  return true;
}

bool NewLook::isOpen() const { return newLookCard->visible(); }

NewLook::Pressed NewLook::under(Touch& touch) const {
  const Vec2 gl = touch.location();
  if (!isOpen())
    return touchTarget(*newLookButton).contains(convertToNodeSpace(gl)) ? Pressed::Button : Pressed::Nothing;
  const Vec2 onCard = newLookCard->convertToNodeSpace(gl);
  if (touchTarget(*newLookYes).contains(onCard)) return Pressed::Yes;
  if (touchTarget(*newLookNo).contains(onCard)) return Pressed::No;
  const Size card = newLookCard->contentSize();
  return Rect{0, 0, card.width, card.height}.contains(onCard) ? Pressed::Nothing : Pressed::Outside;
}

bool NewLook::began(Touch& touch) {
  pressed = under(touch);
  if (!isOpen()) return pressed == Pressed::Button;
  if (pressed == Pressed::Yes) startHold();
  return true;  // open, the card keeps every touch from the screen behind it
}

void NewLook::moved(Touch& touch) {
  if (holding && under(touch) != Pressed::Yes) stopHold();
}

// A press counts where it went down and came up on the same thing.
void NewLook::ended(Touch& touch) {
  const Pressed was = pressed;
  pressed = Pressed::Nothing;
  stopHold();
  if (was == Pressed::Nothing || under(touch) != was) return;
  if (was == Pressed::Button) {
    open();
  } else if (was == Pressed::No || was == Pressed::Outside) {
    playSound("btn_click.mp3");
    close();
  }
}

void NewLook::open() {
  GAME_LOG("new look: asked");
  playSound("Tap_Button.mp3");
  newLookCard->setVisible(true);
}

void NewLook::close() {
  stopHold();
  newLookCard->setVisible(false);
}

void NewLook::startHold() {
  holding = true;
  newLookRing->stopAllActions();
  newLookRing->setScale(kRingStart);
  newLookRing->setVisible(true);
  ActionPtr fill = sequence(scaleTo(kHoldSeconds, 1.0f), callFunc([this] { confirmed(); }));
  fill->setTag(kHoldTag);
  newLookRing->runAction(std::move(fill));
}

void NewLook::stopHold() {
  holding = false;
  newLookRing->stopActionsByTag(kHoldTag);
  newLookRing->setVisible(false);
}

void NewLook::confirmed() {
  resetLook();
  holding = false;
  close();
  reward(this, newLookButton->position());
}

void NewLook::describeState(JsonWriter& out) const { out.field("isOpen", isOpen()).field("holding", holding); }
