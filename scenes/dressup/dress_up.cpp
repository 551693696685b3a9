#include "scenes/dressup/dress_up.h"

#include <string>

#include "app/fit_scale.h"
#include "app/navigation.h"
#include "app/tall_screen.h"
#include "app/build_table.h"
#include "app/game_state.h"
#include "app/item_strip.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/director.h"
#include "engine/ui/scroll_view.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

namespace {

// --- the pictures of the build, in the order they are added ---------------

enum class Parent { Scene, Girl };

// The frame behind the item strips; the share capture hides it by this tag.
constexpr int kSidePanelTag = 5000;

using Row = BuildRow<DressUP>;
constexpr auto kGirl = on<&DressUP::characterLayer>;

const Row kPictures[] = {
    {.name = "background", .file = "dressup_bg.png", .place = {.share = {0.5f, 0.5f}},
     .keep = keep<&DressUP::background>},
    {.name = "characterLayer", .kind = NodeKind::Layer, .scaleBy = ScaleBy::AsIs,
     .keep = keep<&DressUP::characterLayer>},
    {.name = "toolPanel", .file = "penal_tools.png", .place = {.at = {85, 512}}, .keep = keep<&DressUP::toolPanel>},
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
    {.name = "hairSprite", .file = "dressup_hair_%d.png", .number = &hair, .parent = kGirl, .place = {.at = {399, 816}},
     .keep = keep<&DressUP::hairSprite>},
    {.name = "earringSprite", .file = "dressup_earring_%d.png", .number = &earring1, .parent = kGirl,
     .place = {.at = {399, 835}}, .scale = {0.95f, 0.95f}, .keep = keep<&DressUP::earringSprite>},
    {.name = "bindiSprite", .file = "bindi_%d.png", .number = &BindiNo, .parent = kGirl,
     .place = {.at = {396, 897.37f}},
     .scale = {0.33f, 0.33f}, .keep = keep<&DressUP::bindiSprite>},
    {.name = "tikaSprite", .file = "tiko_makeup_%d.png", .number = &TikaNo, .parent = kGirl,
     .place = {.at = {397.48f, 942.79f}}, .scale = {0.5f, 0.5f}, .keep = keep<&DressUP::tikaSprite>},
    {.name = "lipsSprite", .file = "lipstic_dressup_%d.png", .number = &lips, .parent = kGirl, .z = 2,
     .place = {.at = {399, 827}}, .keep = keep<&DressUP::lipsSprite>},
    {.name = "blushSprite", .file = "blush_dressup_%d.png", .number = &faceshadow, .parent = kGirl, .z = 1,
     .place = {.at = {395, 840}}, .hiddenBelowOne = true, .keep = keep<&DressUP::blushSprite>},
    {.name = "sidePanel", .file = "side_pannel.png", .place = {.at = {697.48f, 527.97f}}, .hidden = true,
     .tag = kSidePanelTag, .keep = keep<&DressUP::sidePanel>},
    {.name = "nextButton", .file = "Setting_Next.png", .z = 20,
     .place = {.at = {713.97f, 950}, .fit = true, .raise = true},
     .keep = keep<&DressUP::nextButton>},
    {.name = "arrowNext", .file = "next.png", .place = {.at = {58.53f, 800.46f}}, .hidden = true,
     .keep = keep<&DressUP::arrowNext>},
    {.name = "arrowPrev", .file = "prev.png", .place = {.at = {58.53f, 252.56f}}, .hidden = true,
     .keep = keep<&DressUP::arrowPrev>},
};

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
  Vec2 thumbPosition;
  const char* buttonFile;  // "%d" is the item number
  int buttons;
  float step;  // button j sits at y = j * step in the strip
  float innerHeight;
  Size view;
  Vec2 parking;
  Sprite* DressUP::*look;
  const char* lookFile;
  int32_t* selection;  // null: the choice changes only the picture
  Zoom zoom;
  BurstSpot burst;
  float burstDrop;
  Parent burstParent;
  int burstZ;
};

// Indexed by category - 1. The sixth thumbnail is built off-screen; the seventh is never built.
const CategoryRow kCategoryRows[DressUP::kCategories] = {
    {"hair_thumb.png", {68, 725}, "hair_thumb_%d.png", 10, 170, 1800, {110, 570}, {6650, 240},
     &DressUP::hairSprite, "dressup_hair_%d.png", &hair, Zoom::Face, BurstSpot::AboveCentre, 70, Parent::Girl, 10},
    {"nacklece_thumb.png", {68, 605}, "nacklece_thumb_%d.png", 10, 150, 1600, {110, 570}, {6650, 290},
     &DressUP::necklaceSprite, "dressup_nacklece_%d.png", &nackless1, Zoom::Face, BurstSpot::AboveCentre, 30, Parent::Girl, 0},
    {"dress_thumb.png", {68, 485}, "dress_thumb_%d.png", 8, 140, 1200, {110, 570}, {6650, 290},
     &DressUP::dressSprite, "dress_%d.png", &dress1, Zoom::WholeGirl, BurstSpot::DressFront, 0, Parent::Scene, 2},
    {"earring_thumb.png", {68, 365}, "earring_thumb_%d.png", 10, 150, 1600, {110, 570}, {6650, 290},
     &DressUP::earringSprite, "dressup_earring_%d.png", &earring1, Zoom::Face, BurstSpot::AtPicture, 0, Parent::Girl, 10},
    {"hand_item_thumb.png", {68, 245}, "hand_item_thumb_%d.png", 5, 140, 800, {110, 570}, {6650, 290},
     &DressUP::handItemSprite, "hand_item_%d.png", nullptr, Zoom::WholeGirl, BurstSpot::OppositeCorners, 0, Parent::Girl, 0},
    {"bindi_thumb_dressup.png", {-268, 650}, "bindi_thumb_%d.png", 10, 110, 1200, {90, 480}, {6650, 290},
     &DressUP::bindiSprite, "bindi_%d.png", &BindiNo, Zoom::Face, BurstSpot::AtPicture, 0, Parent::Girl, 0},
    {"tiko_thumb_dressup.png", {0, 0}, "tiko_thumb_%d.png", 10, 110, 1200, {90, 480}, {6650, 290},
     &DressUP::tikaSprite, "tiko_makeup_%d.png", &TikaNo, Zoom::Face, BurstSpot::AtPicture, 0, Parent::Girl, 0},
};
constexpr int kBuiltThumbs = 6;

const CategoryRow& categoryRow(int category) { return kCategoryRows[category - 1]; }

// The shown strip and the spot the others slide out to.
constexpr Vec2 kStripOnScreen{655, 250};
constexpr Vec2 kStripOut{900, 290};
constexpr float kStripSlideSeconds = 0.2f;
constexpr float kStripInDelay = 0.2f;  // the chosen strip waits for the others to leave
constexpr int kFirstStrip = DressUP::Dress;

constexpr float kThumbPulseScale = 0.8f;
constexpr float kThumbPulseSeconds = 0.2f;

struct ZoomTarget {
  Vec2 position;
  float scale;
};
constexpr float kZoomSeconds = 0.25f;
// [zoom][tall screen]
constexpr ZoomTarget kZoomTargets[2][2] = {
    {{{0, -160}, 1.12f}, {{0, -190}, 1.22f}},  // the face
    {{{0, 0}, 1.0f}, {{0, -30}, 1.12f}},       // the whole girl
};

// Tall screens squash the whole layer and stretch the backdrop back over it.

constexpr Vec2 kDressBurstSpot{389.99f, 471.07f};
constexpr const char* kBurstFile = "ToolCompleteParticle.plist";
constexpr const char* kBurstName = "toolCompleteBurst";



}  // namespace

bool DressUP::init() {
  if (!ScreenLayer::init()) return false;
  // 3 makes the settings panel's share capture leave the side panel and the
  // strips out of the shared picture.
  Currant_Level = 3;
  settingPanel = SettingPanel::create();
  if (settingPanel) addChild(settingPanel, 100);

  buildTable(*this, kPictures);

  const float fx = fitScaleX(), fy = fitScaleY();
  for (const CategoryRow& row : kCategoryRows) categoryThumbFiles.push_back(row.thumbFile);
  for (int i = 1; i <= kBuiltThumbs; ++i)
    categoryThumb[i] = addPicture(this, numberedName("categoryThumb", i), categoryThumbFiles[i - 1],
                                  categoryRow(i).thumbPosition, {fx, fy}, 0);

  buildStrips();
  if (arrowNext) arrowNext->setOpacity(kArrowNextOpacity);
  if (itemStrips[kFirstStrip]) itemStrips[kFirstStrip]->setPosition(kStripOnScreen);
  if (sidePanel) sidePanel->setVisible(true);

  if (isIphone5) {
    if (background) background->setScaleY(kTallBackgroundScale);
    setScaleY(kTallLayerScaleY);
    const ZoomTarget& start = kZoomTargets[static_cast<int>(Zoom::WholeGirl)][1];
    characterLayer->setPositionY(start.position.y);
    characterLayer->setScale(start.scale);
  }
  registerListeners();
  return true;
}

// Strips are not scaled by the fit scales; they wait far to the right until
// their category is chosen.
void DressUP::buildStrips() {
  for (int i = 1; i <= kCategories; ++i) {
    const CategoryRow& row = categoryRow(i);
    const ItemStripRow strip{i, row.buttonFile, row.buttons, row.step, row.view, {5000, row.innerHeight}, 100 * i};
    itemStrips[i] = buildItemStrip(this, strip, row.parking,
                                   [this](Button* sender, TouchEventType type) { buttonPressed(sender, type); });
  }
}

bool DressUP::onTouchBegan(Touch& touch, Event&) {
  updateTouchPoint(touch);
  if (nextButton && nextButton->boundingBox().contains(touchPoint)) {
    playSound("btn_click.mp3");
    goTo(Destination::Selection);
  }
  return true;
}

void DressUP::onTouchMoved(Touch& touch, Event&) { updateTouchPoint(touch); }

void DressUP::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  GAME_LOG("touch ended %.2f %.2f", touchPoint.x, touchPoint.y);
  for (int i = 1; i <= kReachableCategories; ++i) {
    Sprite* thumb = categoryThumb[i];
    // A tap during the thumbnail's own pulse is ignored.
    if (!thumb || !thumb->boundingBox().contains(touchPoint) || thumb->runningActionCount() > 0) continue;
    chooseCategory(i);
    break;
  }
}

void DressUP::chooseCategory(int category) {
  playSound("Tap_Button.mp3");
  categoryThumb[category]->runAction(
      sequence(scaleTo(kThumbPulseSeconds, kThumbPulseScale), scaleTo(kThumbPulseSeconds, 1.0f)));
  if (sidePanel) sidePanel->setVisible(true);

  // A zoom or slide still running from a category chosen a moment ago gives
  // way, so two quick choices never leave two strips on screen.
  const ZoomTarget& target = kZoomTargets[static_cast<int>(categoryRow(category).zoom)][isIphone5 ? 1 : 0];
  characterLayer->stopAllActions();
  characterLayer->runAction(spawn(moveTo(kZoomSeconds, target.position), scaleTo(kZoomSeconds, target.scale)));
  for (int i = 1; i <= kCategories; ++i) {
    if (!itemStrips[i]) continue;
    itemStrips[i]->stopAllActions();
    itemStrips[i]->runAction(moveTo(kStripSlideSeconds, kStripOut));
  }
  if (ScrollView* chosen = itemStrips[category])
    chosen->runAction(sequence(delay(kStripInDelay), moveTo(kStripSlideSeconds, kStripOnScreen)));
}

void DressUP::buttonPressed(Button* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || !sender) return;
  playSound("btn_click.mp3");
  int tag = sender->tag();
  int category = tag / 100;
  int item = tag - 100 * category;
  if (category < 1 || category > kCategories || item < 1) return;
  const CategoryRow& row = categoryRow(category);
  Sprite* look = this->*row.look;
  if (!look) return;

  look->setPicture(numberedPicture(row.lookFile, item));
  if (row.selection) *row.selection = item;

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

void DressUP::onKeyReleased(KeyCode code, Event&) {
  if (code != KeyCode::Back) return;
  stopAllSounds();
  playSound("btn_click.mp3");
  goTo(Destination::Selection);
}

void DressUP::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.key("categoryThumbFiles").beginArray();
  for (const std::string& file : categoryThumbFiles) out.value(file);
  out.endArray();
  out.key("settingPanel").beginObject();
  if (settingPanel) settingPanel->describeState(out);
  out.endObject();
}
