#include "scenes/menus/level_screen.h"

#include "app/build_table.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "app/screen_shape.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "scenes/activity/guide.h"
#include "scenes/activity/tall_screen.h"
#include "scenes/activity/touch_target.h"
#include "scenes/menus/gallery_screen.h"
#include "scenes/menus/look_choice.h"
#include "scenes/menus/new_look.h"

using namespace engine;

namespace {

using Row = BuildRow<LevelScreen>;

// The activity pictures stay on the screen layer, where the touch is tested:
// carried by contentLayer, its rest at y 100 would push the dress-up card
// off the top of a 3:4 screen and the drag would take the spa card off the
// bottom. The bounce and the drag move the empty contentLayer only. The
// clouds draw over the pictures. The highest card keeps to the top edge and
// the lowest to the bottom one (on tall screens the column below places all
// three).
constexpr int kContentZ = 1, kCloudZ = 2;

// clang-format off
const Row kPictures[] = {
    {.name = "contentLayer", .kind = NodeKind::Layer, .z = kContentZ, .scaleBy = ScaleBy::AsIs,
     .keep = keep<&LevelScreen::contentLayer>},
    {.name = "background", .file = "level_bg.png", .tallFile = "level_bg_tall.png", .place = {.share = {0.5f, 0.5f}},
     .keep = keep<&LevelScreen::background>},
    {.name = "snow", .kind = NodeKind::Particles, .file = "tovrain_snow.plist",
     .place = {.share = {0.5f, 0}, .at = {0, 1100}, .raise = true}, .scaleBy = ScaleBy::AsIs},
    {.name = "homeButton", .file = "home.png", .place = {.at = {60, 950}, .raise = true, .side = Side::Left},
     .keep = keep<&LevelScreen::homeButton>},
    {.name = "spaButton", .file = "spa.png", .place = {.at = {180, 230}, .drop = true, .side = Side::Left},
     .keep = keep<&LevelScreen::spaButton>},
    {.name = "makeUpButton", .file = "make_up.png", .place = {.at = {240, 500}},
     .keep = keep<&LevelScreen::makeUpButton>},
    {.name = "dressUpButton", .file = "dress_up.png", .place = {.at = {570, 870}, .raise = true, .side = Side::Right},
     .keep = keep<&LevelScreen::dressUpButton>},
    {.name = "upperCloud", .file = "cloud_Big.png", .z = kCloudZ, .place = {.at = {-40, 749.61f}},
     .keep = keep<&LevelScreen::upperCloud>},
    {.name = "lowerCloud", .file = "cloud_Big.png", .z = kCloudZ, .place = {.at = {-70, 600}},
     .keep = keep<&LevelScreen::lowerCloud>},
};
// clang-format on

// On tall screens the cards spread over the frame's length, from below the
// home button to near the bottom edge, and the clouds drift over the same
// places between them as on 3:4: each sits at its share of that column
// (0 its bottom, 1 its top).
struct ColumnRow {
  Sprite* LevelScreen::*member;
  float share;
};
const ColumnRow kTallColumn[] = {
    {&LevelScreen::spaButton, 0},      {&LevelScreen::makeUpButton, 0.5f}, {&LevelScreen::dressUpButton, 1},
    {&LevelScreen::lowerCloud, 0.58f}, {&LevelScreen::upperCloud, 0.81f},
};
// The column's ends on 9:16 (card centres): the top moves with topRaise(),
// the bottom with bottomDrop(), so both keep their distance from the edges.
constexpr float kColumnTop = 722, kColumnBottom = -20;

// Each picture grows to 1.08 and back, then rests; the rests differ so the
// three do not pulse together. At its peak a card still clears the edges.
struct Pulse {
  Sprite* LevelScreen::*member;
  float pause;
};
const Pulse kPulses[] = {
    {&LevelScreen::spaButton, 1.0f},
    {&LevelScreen::makeUpButton, 2.5f},
    {&LevelScreen::dressUpButton, 3.0f},
};
constexpr float kPulseHalf = 0.5f, kPulseScale = 1.08f;

// A cloud drifts to its far stop mirrored and back unmirrored, for ever; on
// tall screens both stops move with the cloud's place in the column.
struct Drift {
  Sprite* LevelScreen::*member;
  Vec2 home, far;
  float leg;
};
const Drift kDrifts[] = {
    {&LevelScreen::upperCloud, {-40, 750}, {1000, 750}, 10.0f},
    {&LevelScreen::lowerCloud, {-70, 600}, {1000, 500}, 15.0f},
};

// The entry bounce of the (empty) content layer: down, up past the rest
// point, and a hold there. The state reports it; the cards show the entry.
struct BounceStep {
  float seconds;
  float y;
};
constexpr BounceStep kBounce[] = {{0.5f, -130}, {1.0f, 100}, {0.5f, 100}};

// The cards' entry: one after another from the spa card up, each fades in a
// little above its place and drops onto it with a small overshoot. All have
// landed before the pulses first peak together (0.5 s), and a card can be
// chosen wherever it is drawn meanwhile; the spa card, first, is there at once.
struct CardEntry {
  Sprite* LevelScreen::*member;
  float wait;
};
const CardEntry kCardEntries[] = {
    {&LevelScreen::spaButton, 0},
    {&LevelScreen::makeUpButton, 0.07f},
    {&LevelScreen::dressUpButton, 0.14f},
};
constexpr float kEntryDrop = 0.3f, kEntryFade = 0.12f, kEntryRise = 150;

// After this long with no touch the spa card, the first activity, wiggles.
constexpr float kIdleSeconds = 4;

// How far the player may drag the content layer.
constexpr float kDragTop = 100, kDragBottom = -130;

// Activity pictures in the order they are tested on touch end.
struct Choice {
  Sprite* LevelScreen::*member;
  int activity;
};
const Choice kChoices[] = {
    {&LevelScreen::spaButton, 1},
    {&LevelScreen::dressUpButton, 2},
    {&LevelScreen::makeUpButton, 3},
};
constexpr float kPlayDelay = 0.5f;
constexpr float kPressScale = 0.8f, kPressHalf = 0.2f;

}  // namespace

bool LevelScreen::init() {
  if (!ScreenLayer::init()) return false;
  if (!buildTable(*this, kPictures)) return false;

  if (isIphone5) {
    const float top = kColumnTop + topRaise(), bottom = kColumnBottom - bottomDrop();
    for (const ColumnRow& c : kTallColumn) (this->*c.member)->setPositionY(bottom + c.share * (top - bottom));
  }

  float fx = fitScaleX(), fy = fitScaleY();
  for (const Pulse& p : kPulses) {
    (this->*p.member)
        ->runAction(repeatForever(sequence(scaleTo(kPulseHalf, fx * kPulseScale, fy * kPulseScale),
                                           scaleTo(kPulseHalf, fx, fy), delay(p.pause))));
  }
  for (const Drift& d : kDrifts) {
    Sprite* cloud = this->*d.member;
    const Vec2 shift{0, isIphone5 ? cloud->positionY() - d.home.y : 0};
    cloud->runAction(repeatForever(
        sequence(moveTo(d.leg, d.home + shift), scaleTo(0, -1, 1), moveTo(d.leg, d.far + shift), scaleTo(0, 1, 1))));
  }
  squashForTallScreen(*this, {.backdrop = background, .tallBackdrop = true});
  if (Levelmove != 0) {
    std::vector<ActionPtr> steps;
    for (BounceStep s : kBounce) steps.push_back(moveTo(s.seconds, {0, s.y}));
    contentLayer->runAction(sequence(std::move(steps)));
    bringInCards();
  }
  addGalleryButton(this);
  NewLook::addTo(this);  // without its pictures the selection works on without it
  LookChoice::addTo(this);
  registerListeners();
  if (IdleHint* hint = IdleHint::addTo(this, kIdleSeconds)) hint->setTarget(spaButton);
  return true;
}

// Each card starts hidden above its place; the last step puts it there exactly.
void LevelScreen::bringInCards() {
  for (const CardEntry& e : kCardEntries) {
    Sprite* card = this->*e.member;
    const Vec2 rest = card->position();
    card->setPosition(rest + Vec2{0, kEntryRise});
    card->setOpacity(0);
    card->runAction(
        sequence(delay(e.wait), spawn(fadeTo(kEntryFade, 255), easeBackOut(moveTo(kEntryDrop, rest))), place(rest)));
  }
}

bool LevelScreen::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  if (touchTarget(*homeButton).contains(touchPoint)) {
    playSound("Tap_Button.mp3");
    goTo(Destination::Title);
  }
  if (background->boundingBox().contains(touchPoint)) {
    dragLastPoint = touchPoint;
    isDragging = 1;
  }
  return true;
}

void LevelScreen::onTouchMoved(Touch& touch, Event&) {
  updateTouchPoint(touch);
  if (isDragging != 1) return;
  float y = contentLayer->positionY();
  if (y >= kDragBottom && y <= kDragTop) {
    contentLayer->setPositionY(y + (touchPoint.y - dragLastPoint.y));
    // Following the finger even at a limit means a reversal moves the layer
    // back at once, with no dead zone.
    dragLastPoint = touchPoint;
  }
  if (contentLayer->positionY() > kDragTop) {
    contentLayer->setPositionY(kDragTop);
    GAME_LOG("Come...100");
  } else if (contentLayer->positionY() < kDragBottom) {
    contentLayer->setPositionY(kDragBottom);
    GAME_LOG("Come...-130");
  }
  GAME_LOG("bgLayer %f", contentLayer->positionY());
}

void LevelScreen::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  GAME_LOG("touch %f %f", touchPoint.x, touchPoint.y);
  isDragging = 0;
  for (const Choice& c : kChoices) {
    Sprite* picture = this->*c.member;
    // A card still hidden before its entry is not there to choose.
    if (picture->opacity() == 0 || !picture->boundingBox().contains(touchPoint)) continue;
    playSound("btn_click.mp3");
    chosenActivity = c.activity;
    // A second picture within the half second re-arms nothing: the pending
    // timer fires once, on time, with the latest choice.
    scheduleOnce([this] { go_to_play(); }, kPlayDelay, "go_to_play");
    picture->runAction(sequence(scaleTo(kPressHalf, kPressScale), scaleTo(kPressHalf, 1.0f)));
    break;
  }
}

void LevelScreen::onKeyReleased(KeyCode code, Event&) {
  if (code != KeyCode::Back) return;
  stopAllSounds();
  playSound("btn_click.mp3");
  goTo(Destination::Title);
}

void LevelScreen::go_to_play() {
  switch (chosenActivity) {
    case 1: goTo(Destination::Spa); break;
    case 2: goTo(Destination::DressUp); break;
    case 3: goTo(Destination::MakeUp); break;
    default: break;
  }
}

void LevelScreen::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.key("dragLastPoint").beginArray().value(dragLastPoint.x).value(dragLastPoint.y).endArray();
  out.field("isDragging", isDragging).field("chosenActivity", chosenActivity);
  out.field("skinTone", skinTone).field("hairTexture", hairTexture);
}
