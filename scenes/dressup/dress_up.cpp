#include "scenes/dressup/dress_up.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/build_table.h"
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/director.h"
#include "engine/ui/scroll_view.h"
#include "scenes/activity/guide.h"
#include "scenes/activity/item_strip.h"
#include "scenes/activity/own_controls.h"
#include "scenes/activity/touch_target.h"

using namespace engine;

namespace {

// --- the pictures of the build, in the order they are added ---------------

enum class Parent { Scene, Girl };

using Row = BuildRow<DressUP>;
constexpr auto kGirl = on<&DressUP::characterLayer>;

// clang-format off
const Row kPictures[] = {
    {.name = "background", .file = "dressup_bg.png", .tallFile = "dressup_bg_tall.png",
     .place = {.share = {0.5f, 0.5f}}, .keep = keep<&DressUP::background>},
    {.name = "characterLayer", .kind = NodeKind::Layer, .scaleBy = ScaleBy::AsIs,
     .keep = keep<&DressUP::characterLayer>},
    // Both panels are placed by their rows under "the panels".
    {.name = "toolPanel", .file = "penal_tools.png", .keep = keep<&DressUP::toolPanel>},
    {.name = "eyeWhiteSprite", .file = "eye_whit_part.png", .parent = kGirl, .place = {.at = {399, 869}},
     .keep = keep<&DressUP::eyeWhiteSprite>},
    {.name = "eyeballSprite", .file = "eyeball_dressup_%d.png", .number = &eyeBallNo, .parent = kGirl,
     .place = {.at = {399, 869}}, .keep = keep<&DressUP::eyeballSprite>},
    {.name = "character", .file = "dressup_character.png", .parent = kGirl, .place = {.share = {0.5f, 0.5f}},
     .keep = keep<&DressUP::character>},
    {.name = "handItemSprite", .file = "hand_item_%d.png", .number = &HandItemNo, .parent = kGirl,
     .place = {.at = {421, 160}}, .keep = keep<&DressUP::handItemSprite>},
    {.name = "dressSprite", .file = "dress_%d.png", .number = &dress1, .parent = kGirl, .place = {.at = {423, 529}},
     .keep = keep<&DressUP::dressSprite>},
    {.name = "necklaceSprite", .file = "dressup_nacklece_%d.png", .number = &nackless1, .parent = kGirl,
     .place = {.at = {400, 746}}, .keep = keep<&DressUP::necklaceSprite>},
    {.name = "eyeShadowSprite", .file = "eyesadow_dressup_%d.png", .number = &eyeShadow, .parent = kGirl,
     .place = {.at = {400.48f, 868}}, .hiddenBelowOne = true, .keep = keep<&DressUP::eyeShadowSprite>},
    {.name = "eyelashSprite", .file = "eyelesh_dressup_%d.png", .number = &eyeLesh, .parent = kGirl,
     .place = {.at = {400, 872}}, .keep = keep<&DressUP::eyelashSprite>},
    {.name = "hairSprite", .file = "dressup_hair_%d.png", .number = &hair, .parent = kGirl, .place = {.at = {399, 780}},
     .keep = keep<&DressUP::hairSprite>},
    {.name = "earringSprite", .file = "dressup_earring_%d.png", .number = &earring1, .parent = kGirl,
     .place = {.at = {399, 835}}, .scale = {0.95f, 0.95f}, .keep = keep<&DressUP::earringSprite>},
    {.name = "bindiSprite", .file = "bindi_%d.png", .number = &BindiNo, .parent = kGirl,
     .place = {.at = {396, 897.37f}},
     .scale = {0.33f, 0.33f}, .keep = keep<&DressUP::bindiSprite>},
    {.name = "tikaSprite", .file = "tiko_makeup_%d.png", .number = &TikaNo, .parent = kGirl,
     .place = {.at = {397.48f, 942.79f}}, .scale = {0.5f, 0.5f}, .keep = keep<&DressUP::tikaSprite>},
    {.name = "lipsSprite", .file = "lipstic_dressup_%d.png", .number = &lips, .parent = kGirl, .z = 2,
     .place = {.at = {399, 800}}, .keep = keep<&DressUP::lipsSprite>},
    {.name = "blushSprite", .file = "blush_dressup_%d.png", .number = &faceshadow, .parent = kGirl, .z = 1,
     .place = {.at = {395, 840}}, .hiddenBelowOne = true, .keep = keep<&DressUP::blushSprite>},
    {.name = "sidePanel", .file = "side_pannel.png", .hidden = true,
     .tag = kSidePanelTag, .keep = keep<&DressUP::sidePanel>},
    {.name = "nextButton", .file = "Setting_Next.png", .z = 20,
     .place = {.at = {713.97f, 950}, .fit = true, .raise = true, .side = Side::Right},
     .keep = keep<&DressUP::nextButton>},
    {.name = "arrowNext", .file = "next.png", .place = {.at = {58.53f, 800.46f}}, .hidden = true,
     .keep = keep<&DressUP::arrowNext>},
    {.name = "arrowPrev", .file = "prev.png", .place = {.at = {58.53f, 252.56f}}, .hidden = true,
     .keep = keep<&DressUP::arrowPrev>},
};
// clang-format on

constexpr uint8_t kArrowNextOpacity = 150;

// --- the categories: thumbnail, strip, look picture, zoom and burst --------

enum class Zoom { Face, WholeGirl };
// Where an item's burst goes, in the look picture's parent space.
enum class BurstSpot {
  AboveCentre,      // (x, y + height / 2 - drop)
  DressFront,       // a fixed point on the skirt, on the scene layer
  AtPicture,        // the picture's position
  OppositeCorners,  // two bursts: lower left, then upper right of the picture
};

struct CategoryRow {
  const char* thumbFile;
  Vec2 offPanel{};  // the cards past the reachable ones lie here, outside the tool panel
  StripRow strip;
  Vec2 parking;  // where the strip waits until the category is chosen
  Sprite* DressUP::*look;
  const char* lookFile;
  int32_t* selection;  // null: the choice changes only the picture
  int32_t none = 11;   // what the none tile puts back: her own hair, else a blank picture
  Zoom zoom;
  BurstSpot burst;
  float burstDrop = 0;
  Parent burstParent = Parent::Girl;
  int burstZ = 0;
};

// Indexed by category - 1. The sixth thumbnail is built off-screen; the seventh is never built.
// clang-format off
const CategoryRow kCategoryRows[DressUP::kCategories] = {
    {.thumbFile = "hair_thumb.png",
     .strip = {.buttonPicture = "hair_thumb_%d.png", .step = 170, .innerHeight = 1800}, .parking = {6650, 240},
     .look = &DressUP::hairSprite, .lookFile = "dressup_hair_%d.png", .selection = &hair, .none = 2,
     .zoom = Zoom::Face, .burst = BurstSpot::AboveCentre, .burstDrop = 70, .burstZ = 10},
    {.thumbFile = "nacklece_thumb.png",
     .strip = {.buttonPicture = "nacklece_thumb_%d.png", .step = 150, .innerHeight = 1600}, .parking = {6650, 290},
     .look = &DressUP::necklaceSprite, .lookFile = "dressup_nacklece_%d.png", .selection = &nackless1,
     .zoom = Zoom::Face, .burst = BurstSpot::AboveCentre, .burstDrop = 30},
    {.thumbFile = "dress_thumb.png",
     .strip = {.buttonPicture = "dress_thumb_%d.png", .buttons = 8, .step = 140, .innerHeight = 1200},
     .parking = {6650, 290}, .look = &DressUP::dressSprite, .lookFile = "dress_%d.png", .selection = &dress1,
     .zoom = Zoom::WholeGirl, .burst = BurstSpot::DressFront, .burstParent = Parent::Scene, .burstZ = 2},
    {.thumbFile = "earring_thumb.png",
     .strip = {.buttonPicture = "earring_thumb_%d.png", .step = 150, .innerHeight = 1600}, .parking = {6650, 290},
     .look = &DressUP::earringSprite, .lookFile = "dressup_earring_%d.png", .selection = &earring1,
     .zoom = Zoom::Face, .burst = BurstSpot::AtPicture, .burstZ = 10},
    {.thumbFile = "hand_item_thumb.png",
     .strip = {.buttonPicture = "hand_item_thumb_%d.png", .buttons = 5, .step = 140, .innerHeight = 800},
     .parking = {6650, 290}, .look = &DressUP::handItemSprite, .lookFile = "hand_item_%d.png", .selection = nullptr,
     .zoom = Zoom::WholeGirl, .burst = BurstSpot::OppositeCorners},
    {.thumbFile = "bindi_thumb_dressup.png", .offPanel = {-268, 650},
     .strip = {.buttonPicture = "bindi_thumb_%d.png", .step = 110, .innerHeight = 1200, .view = {90, 480}},
     .parking = {6650, 290}, .look = &DressUP::bindiSprite, .lookFile = "bindi_%d.png", .selection = &BindiNo,
     .zoom = Zoom::Face, .burst = BurstSpot::AtPicture},
    {.thumbFile = "tiko_thumb_dressup.png", .offPanel = {0, 0},
     .strip = {.buttonPicture = "tiko_thumb_%d.png", .step = 110, .innerHeight = 1200, .view = {90, 480}},
     .parking = {6650, 290}, .look = &DressUP::tikaSprite, .lookFile = "tiko_makeup_%d.png", .selection = &TikaNo,
     .zoom = Zoom::Face, .burst = BurstSpot::AtPicture},
};
// clang-format on
constexpr int kBuiltThumbs = 6;

const CategoryRow& categoryRow(int category) { return kCategoryRows[category - 1]; }

// The spot the strips slide out to; the shown one comes to the side panel.
constexpr Vec2 kStripOut{900, 290};
constexpr float kStripSlideSeconds = 0.2f;
constexpr float kStripInDelay = 0.2f;  // the chosen strip waits for the others to leave
constexpr int kFirstStrip = DressUP::Dress;

constexpr float kThumbPulseScale = 0.8f;
constexpr float kThumbPulseSeconds = 0.2f;

// --- the panels --------------------------------------------------------------

// The category cards stand in a column centred in the tool panel at the
// left edge, the shown strip centred in the side panel at the right. On tall
// frames both panels grow with all they hold and hang from below the top
// buttons, so the larger cards use the length the frame gains.
struct PanelRow {
  Sprite* DressUP::*panel;
  float edge;     // -1: at the frame's left edge, 1: at its right
  float centreY;  // on 3:4
};
const PanelRow kToolPanel{.panel = &DressUP::toolPanel, .edge = -1, .centreY = 512};
const PanelRow kSidePanel{.panel = &DressUP::sidePanel, .edge = 1, .centreY = 527.97f};
constexpr float kPanelInset = 10;  // from the frame's side, inside its safe inset
constexpr float kCardPitch = 120;  // between the category cards' centres
constexpr float kTallPanelGrowth = 1.2f;
constexpr float kNineBySixteenSquash = 0.75f;
// Between the top buttons and the panels' tops: room for the second row of
// the open settings, which folds out below the first.
constexpr float kTallPanelGap = 125;

// --- the girl's zoom -----------------------------------------------------------

struct ZoomTarget {
  Vec2 position;
  float scale;
};
constexpr float kZoomSeconds = 0.25f;
// On 3:4, [zoom].
constexpr ZoomTarget kZoomTargets[2] = {
    {{0, -160}, 1.12f},  // the face
    {{0, 0}, 1.0f},      // the whole girl
};

// On tall frames the whole girl stands on the rug of the tall dressing room
// and reaches up to below the top buttons: 1.3 times on 9:16, more on taller
// frames, where her head keeps its distance from the top. The face zoom
// brings her eyes to where the 9:16 layout had them (1.22 times, 190 down),
// and on taller frames keeps their distance from the top; it zooms in from
// her standing size as much as 9:16 did. She stays clear of the grown panels.
struct TallZoom {
  float girlY;      // this height of the girl, in her own layer's units
  float at;         // comes to this layer height on 9:16
  float followTop;  // share of the frame's extra length added to `at`
  bool nearBottom;  // on tall frames shorter than 9:16, `at` rises with the bottom edge
  float scale;      // times the scale she stands at
};
// The girl's layer scales about its centre; in its own units her soles are
// at 134, her eyes at 869 and the top of her hair at 933.
constexpr float kGirlCentreY = 512, kSolesY = 134, kEyesY = 869, kHairTopY = 933;
constexpr float kRugY = -60;
constexpr float kTallGirlScale = 1.3f;
constexpr TallZoom kTallZooms[2] = {
    {.girlY = kEyesY, .at = 757.54f, .followTop = 1, .nearBottom = false, .scale = 1.09f},  // the face
    {.girlY = kSolesY, .at = kRugY, .followTop = 0, .nearBottom = true, .scale = 1},        // the whole girl
};

ZoomTarget zoomTarget(Zoom zoom) {
  const int z = static_cast<int>(zoom);
  if (!isIphone5) return kZoomTargets[z];
  const TallZoom& tall = kTallZooms[z];
  const float extra = screenShape().extra;
  // A tall frame shorter than 9:16 (up to 0.7 across) lacks length at both
  // ends: the rug would fall below its bottom, so she stands as far above
  // the edge as on 9:16, and shrinks by the length lost at both ends.
  const float lacking = std::min(extra, 0.0f);
  const float scale = tall.scale * (kTallGirlScale + (extra + lacking) / (kHairTopY - kSolesY));
  const float at = tall.at + tall.followTop * extra - (tall.nearBottom ? lacking : 0);
  return {{0, at - kGirlCentreY - (tall.girlY - kGirlCentreY) * scale}, scale};
}

// Tall frames grow the panels as far as they are longer than 3:4, fully
// from 9:16 on.
float panelGrowth() {
  if (!isIphone5) return 1;
  const float longer = 1 / screenShape().squash - 1, nineBySixteen = 1 / kNineBySixteenSquash - 1;
  return 1 + (kTallPanelGrowth - 1) * std::min(longer / nineBySixteen, 1.0f);
}

// Sets the panel at its edge (grown and hanging from below the top buttons
// on tall frames) and returns its centre.
Vec2 placePanel(DressUP& d, const PanelRow& row) {
  Sprite* panel = d.*row.panel;
  const float growth = panelGrowth();
  const Size size{panel->contentSize().width * growth, panel->contentSize().height * growth};
  const float width = Director::current()->winSize().width;
  const float x =
      row.edge < 0 ? kPanelInset + safeLeft() + size.width / 2 : width - kPanelInset - safeRight() - size.width / 2;
  const float y = !isIphone5 ? row.centreY : d.nextButton->boundingBox().minY() - kTallPanelGap - size.height / 2;
  panel->setPosition(x, y);
  panel->setScale(growth * fitScaleX(), growth * fitScaleY());
  return {x, y};
}

// --- the hints and the ending ----------------------------------------------

// The categories in the order the hint leads through them: the dress first,
// as its strip is on screen from the start, then the cards from the top.
constexpr int kHintOrder[] = {DressUP::Dress, DressUP::Hair, DressUP::Necklace, DressUP::Earrings, DressUP::HandItem};
// A dress and two more things make a look worth showing off.
constexpr int kCompleteLook = 3;

constexpr Vec2 kDressBurstSpot{389.99f, 471.07f};
constexpr const char* kBurstFile = "ToolCompleteParticle.plist";
constexpr const char* kBurstName = "toolCompleteBurst";

}  // namespace

bool DressUP::build() {
  if (!buildTable(*this, kPictures)) return false;

  const float fx = fitScaleX(), fy = fitScaleY();
  const float growth = panelGrowth();
  const Vec2 tools = placePanel(*this, kToolPanel), side = placePanel(*this, kSidePanel);

  for (const CategoryRow& row : kCategoryRows) categoryThumbFiles.push_back(row.thumbFile);
  constexpr float kMiddleCard = (kReachableCategories + 1) / 2.0f;
  for (int i = 1; i <= kBuiltThumbs; ++i) {
    const bool onPanel = i <= kReachableCategories;
    const Vec2 at = onPanel ? Vec2{tools.x, tools.y + (kMiddleCard - i) * kCardPitch * growth}
                            : Vec2{categoryRow(i).offPanel.x * fx, categoryRow(i).offPanel.y * fy};
    const float scale = onPanel ? growth : 1;
    categoryThumb[i] =
        addPicture(this, numberedName("categoryThumb", i), categoryThumbFiles[i - 1], at, {fx * scale, fy * scale}, 0);
    if (!categoryThumb[i]) return false;
  }
  if (!buildStrips()) return false;
  const Size view = categoryRow(kFirstStrip).strip.view;
  stripOnScreen = {side.x - view.width * growth / 2, side.y - view.height * growth / 2};
  for (int i = 1; i <= kCategories; ++i) itemStrips[i]->setScale(itemStrips[i]->scaleX() * growth);
  arrowNext->setOpacity(kArrowNextOpacity);
  itemStrips[kFirstStrip]->setPosition(stripOnScreen);
  shownStrip = kFirstStrip;
  sidePanel->setVisible(true);
  if (!buildFinale()) return false;
  idleHint = IdleHint::addTo(this);
  if (!idleHint) return false;
  enableFrameUpdate();
  return true;
}

// The girl and her look stay in the shared picture; the cards and buttons
// around her go (the side panel and strips go by their tags).
std::vector<Node*> DressUP::leftOutOfShare() {
  std::vector<Node*> controls = {toolPanel, nextButton, arrowNext, arrowPrev, finaleKeep, finaleDone, finaleFlash};
  for (int i = 1; i <= kBuiltThumbs; ++i) controls.push_back(categoryThumb[i]);
  return controls;
}

// The girl starts zoomed as for the whole girl; the tall dressing room needs
// no stretch.
TallScreenRow DressUP::tallScreen() {
  const ZoomTarget start = zoomTarget(Zoom::WholeGirl);
  return {.backdrop = background,
          .tallBackdrop = true,
          .moved = characterLayer,
          .movedTo = start.position,
          .grown = characterLayer,
          .growth = start.scale};
}

// Strips are not scaled by the fit scales; they wait far to the right until
// their category is chosen.
bool DressUP::buildStrips() {
  for (int i = 1; i <= kCategories; ++i) {
    // The parked ones take their thumbnails when they open (holdThumbnails):
    // the build neither decodes nor holds the pictures of strips it does not show.
    itemStrips[i] = buildItemStrip(
        this, i, categoryRow(i).strip, categoryRow(i).parking,
        [this](Button* sender, TouchEventType type) { buttonPressed(sender, type); }, i == kFirstStrip);
    if (!itemStrips[i]) return false;
  }
  return true;
}

// Only a strip on screen or on its way holds its thumbnails (about 60, 25 MB
// at 3x): one that has slid out lets go of them until it is chosen again.
void DressUP::holdThumbnails(int strip, bool shown) {
  const StripRow& row = categoryRow(strip).strip;
  for (int i = 1; i <= row.buttons; ++i)
    holdPicture(dynamic_cast<Button*>(itemStrips[strip]->findByName(numberedName("itemButton", itemTag(strip, i)))),
                numberedPicture(row.buttonPicture, i), shown);
}

bool DressUP::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  pressed = pressedControl(touchPoint);
  return true;
}

// The leave button and the photo's buttons; the cards go by their own rule.
Sprite* DressUP::pressedControl(Vec2 point) const {
  const bool photo = finale == Finale::Photo;
  for (Sprite* control : {photo ? finaleKeep : nextButton, photo ? finaleDone : nullptr})
    if (control && control->visible() && touchTarget(*control).contains(point)) return control;
  return nullptr;
}

void DressUP::press(Sprite* control) {
  if (control == nextButton) {
    playSound("btn_click.mp3");
    finish();
  } else if (control == finaleKeep) {
    playSound("Tap_Button.mp3");
    keepLook();
    // One picture of a look: the heart goes once it is kept.
    finaleKeep->runAction(sequence(scaleTo(0.15f, finaleKeep->scaleX() * 1.2f), scaleTo(0.15f, 0.0f), hide()));
  } else if (control == finaleDone) {
    playSound("btn_click.mp3");
    leave();
  }
}

// The first tap starts the finale; a second one during the show leaves at once.
void DressUP::finish() {
  if (ending) {
    leave();
    return;
  }
  ending = true;
  idleHint->setTarget(nullptr);
  const ZoomTarget whole = zoomTarget(Zoom::WholeGirl);
  startFinale(whole.position, whole.scale);
}

void DressUP::leave() {
  stopFinale();
  goTo(Destination::Selection);
}

void DressUP::onKeyReleased(KeyCode code, Event& event) {
  if (code == KeyCode::Back) stopFinale();
  Activity::onKeyReleased(code, event);
}

void DressUP::onTouchMoved(Touch& touch, Event&) { updateTouchPoint(touch); }

void DressUP::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  GAME_LOG("touch ended %.2f %.2f", touchPoint.x, touchPoint.y);
  Sprite* control = std::exchange(pressed, nullptr);
  // A finger that slid off the control it came down on lets it be.
  if (control && control->visible() && touchTarget(*control).contains(touchPoint)) {
    press(control);
    return;
  }
  if (finale != Finale::None) return;
  for (int i = 1; i <= kReachableCategories; ++i) {
    Sprite* thumb = categoryThumb[i];
    // A tap during the thumbnail's own pulse is ignored.
    if (!touchTarget(*thumb).contains(touchPoint) || thumb->runningActionCount() > 0) continue;
    chooseCategory(i);
    break;
  }
}

void DressUP::chooseCategory(int category) {
  playSound("Tap_Button.mp3");
  // The pulse starts from the card's own size, larger on tall frames.
  const float size = panelGrowth();
  categoryThumb[category]->runAction(
      sequence(scaleTo(kThumbPulseSeconds, kThumbPulseScale * size), scaleTo(kThumbPulseSeconds, size)));
  sidePanel->setVisible(true);

  // A zoom or slide still running from a category chosen a moment ago gives
  // way, so two quick choices never leave two strips on screen.
  const ZoomTarget target = zoomTarget(categoryRow(category).zoom);
  characterLayer->stopAllActions();
  characterLayer->runAction(spawn(moveTo(kZoomSeconds, target.position), scaleTo(kZoomSeconds, target.scale)));
  holdThumbnails(category, true);
  for (int i = 1; i <= kCategories; ++i) {
    itemStrips[i]->stopAllActions();
    if (i == category)
      itemStrips[i]->runAction(moveTo(kStripSlideSeconds, kStripOut));
    else
      itemStrips[i]->runAction(
          sequence(moveTo(kStripSlideSeconds, kStripOut), callFunc([this, i] { holdThumbnails(i, false); })));
  }
  // The strip's top item beckons once it has come in.
  itemStrips[category]->runAction(sequence(delay(kStripInDelay), moveTo(kStripSlideSeconds, stripOnScreen),
                                           callFunc([this, category] { idleHint->invite(topItemInSight(category)); })));
  shownStrip = category;
  pointHint();
}

void DressUP::buttonPressed(Button* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || !sender) return;
  playSound("btn_click.mp3");
  int tag = sender->tag();
  int category = tag / 100;
  int item = tag - 100 * category;
  if (category < 1 || category > kCategories || item < 0) return;
  const CategoryRow& row = categoryRow(category);
  Sprite* look = this->*row.look;

  // The none tile (item 0) takes the category's item off again.
  look->setPicture(numberedPicture(row.lookFile, item == 0 ? row.none : item));
  if (row.selection) *row.selection = item == 0 ? row.none : item;
  if (item == 0) {
    dressed[category] = false;
    pointHint();
    return;
  }
  const bool wasComplete = lookComplete();
  dressed[category] = true;
  // The leave button beckons once as the look becomes one to show off.
  if (!wasComplete && lookComplete() && !ending) idleHint->invite(nextButton);
  pointHint();

  Node* parent = row.burstParent == Parent::Girl ? static_cast<Node*>(characterLayer) : this;
  Vec2 at = look->position();
  Size size = look->contentSize();
  switch (row.burst) {
    case BurstSpot::AboveCentre: addBurst(parent, {at.x, at.y + size.height / 2 - row.burstDrop}, row.burstZ); break;
    case BurstSpot::DressFront: addBurst(parent, kDressBurstSpot, row.burstZ); break;
    case BurstSpot::AtPicture: addBurst(parent, at, row.burstZ); break;
    case BurstSpot::OppositeCorners:
      addBurst(parent, {at.x - size.width / 2, at.y - size.height / 2}, row.burstZ);
      addBurst(parent, {at.x + size.width / 2, at.y + size.height / 2}, row.burstZ);
      break;
  }
  playSound("dianti2.mp3");
}

// The burst takes itself away once its particles are gone, so repeated
// choices do not pile up finished effects on the girl.
void DressUP::addBurst(Node* parent, Vec2 position, int z) {
  ParticleSystemNode* burst = ParticleSystemNode::create(kBurstFile);
  if (!burst) return;
  burst->setName(kBurstName);
  burst->setPosition(position);
  burst->setAutoRemoveOnFinish(true);
  parent->addChild(burst, z);
}

void DressUP::frameUpdate(float) { pointHint(); }

void DressUP::pointHint() {
  if (!ending) idleHint->setTarget(nextUseful());
}

Node* DressUP::nextUseful() {
  if (!dressed[shownStrip])
    if (Node* item = topItemInSight(shownStrip)) return item;
  if (lookComplete()) return nextButton;
  for (int category : kHintOrder)
    if (!dressed[category]) return categoryThumb[category];
  return nextButton;
}

bool DressUP::lookComplete() const {
  int given = 0;
  for (int category : kHintOrder) given += dressed[category];
  return dressed[Dress] && given >= kCompleteLook;
}

// The highest item of the strip wholly inside its view at its rest size
// (a wiggle's swell does not move the choice); null when none is.
Node* DressUP::topItemInSight(int category) {
  ScrollView* strip = itemStrips[category];
  const float viewHeight = strip->contentSize().height;
  Node* top = nullptr;
  float topY = 0;
  for (int i = 1; i <= categoryRow(category).strip.buttons; ++i) {
    Node* item = strip->findByName(numberedName("itemButton", itemTag(category, i)));
    if (!item) continue;
    const float y = item->positionY() + strip->offset(), half = item->contentSize().height / 2;
    if (y - half < 0 || y + half > viewHeight || (top && y <= topY)) continue;
    top = item;
    topY = y;
  }
  return top;
}

void DressUP::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.key("categoryThumbFiles").beginArray();
  for (const std::string& file : categoryThumbFiles) out.value(file);
  out.endArray();
  out.key("idleHint").beginObject();
  if (idleHint) idleHint->describeState(out);
  out.endObject();
  out.field("ending", ending).field("finale", static_cast<int>(finale));
  describeSettingPanel(out);
}
