// The make-up scene's build, its touch dispatch and its state report.
#include "scenes/makeup/make_up.h"

#include <string>

#include "app/fit_scale.h"
#include "app/navigation.h"
#include "app/tall_screen.h"
#include "app/game_state.h"
#include "app/item_strip.h"
#include "engine/core/json.h"
#include "engine/scene/director.h"
#include "scenes/makeup/make_up_layout.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;
using namespace makeup_layout;

namespace {

// One object of the scene layer, in the order it is added. Pictures are
// scaled by (SX, SY) unless the row says otherwise.
struct FaceRow {
  enum Kind { Picture, Canvas, ToolLayer } kind = Picture;
  SpriteMember member = nullptr;
  const char* name = "";
  std::string picture{};
  Vec2 position{};
  SpriteMember samePlaceAs = nullptr;  // copies sit where the sprite they copy sits
  std::optional<Vec2> scale{};
  Vec2 anchor{0.5f, 0.5f};
  int z = 0;
  bool shown = true;
  bool eraser = false;  // red, drawn with the erasing blend function
  int tag = 0;          // the snapshot, armed and strip marks all start at 0
};

std::string shadowPicture() { return numberedPicture("eyesadow_makeup_%d.png", eyeShadow > 0 ? eyeShadow : 1); }
std::string blushPicture() { return numberedPicture("blush_makeup_%d.png", faceshadow > 0 ? faceshadow : 1); }

}  // namespace

bool makeUp::init() {
  if (!ScreenLayer::init()) return false;
  setName("makeUp");
  // 2 names this activity to the settings panel, whose share capture then
  // leaves the side panel and the strips (tags 5000 to 5008) out of the picture.
  Currant_Level = 2;
  settingPanel = SettingPanel::create();
  if (settingPanel) addChild(settingPanel, 100);
  buildFace();
  buildStrips();

  pageNo = 1;
  MoveToNext();
  itemStrip(1)->setPosition(kStrips[0].shownAt);
  sidePanel->setVisible(true);

  if (isIphone5) {
    setScaleY(kTallLayerScaleY);
    background->setScale(background->scaleX() * kTallBackgroundScale, background->scaleY() * kTallBackgroundScale);
    toolLayer->setPosition(0, -90);
    sidePanel->setScale(sidePanel->scaleX() * 1.1f, sidePanel->scaleY() * 1.1f);
  }
  registerListeners();
  return true;
}

void makeUp::buildFace() {
  Size win = Director::current()->winSize();
  const float W = win.width, H = win.height, SX = fitScaleX(), SY = fitScaleY();
  const auto POS = static_cast<float>(Isiphone5POS);
  const Vec2 held{0.5f, 0.2f};  // tools hang from this point of their picture, above the finger

  const FaceRow rows[] = {
      {.member = &makeUp::background, .name = "background", .picture = "makeup_bg.png", .position = {W / 2, H / 2}},
      {.member = &makeUp::eyeWhiteSprite, .name = "eyeWhiteSprite", .picture = "eye_whit_part1.png",
       .position = {383, 633.3f}},
      {.member = &makeUp::eyeballSprite, .name = "eyeballSprite", .picture = numberedPicture("eyeball_main_%d.png", eyeBallNo),
       .position = {385, 635.3f}},
      {.member = &makeUp::character, .name = "character", .picture = "makeup_character.png",
       .position = {W / 2, 494 * SY}},
      {.member = &makeUp::characterPhoto, .name = "characterPhoto", .picture = "makeup_character.png",
       .samePlaceAs = &makeUp::character, .shown = false},
      {.member = &makeUp::eyeShadowSprite, .name = "eyeShadowSprite", .picture = shadowPicture(),
       .position = {381, 640}, .shown = eyeShadow > 0},
      {.member = &makeUp::eyeShadowPhoto, .name = "eyeShadowPhoto", .picture = shadowPicture(),
       .samePlaceAs = &makeUp::eyeShadowSprite, .shown = false},
      {.member = &makeUp::eyelashSprite, .name = "eyelashSprite", .picture = numberedPicture("eyelesh_makeup_%d.png", eyeLesh),
       .position = {381, 649}, .z = 5},
      {.member = &makeUp::blushSprite, .name = "blushSprite", .picture = blushPicture(), .position = {384, 528},
       .shown = faceshadow > 0},
      {.member = &makeUp::blushPhoto, .name = "blushPhoto", .picture = blushPicture(),
       .samePlaceAs = &makeUp::blushSprite, .shown = false},
      {.member = &makeUp::lipsSprite, .name = "lipsSprite", .picture = numberedPicture("lipstic_makeup_%d.png", lips),
       .position = {382, 475}},
      {.member = &makeUp::lipsPhoto, .name = "lipsPhoto", .picture = numberedPicture("lipstic_makeup_%d.png", lips),
       .samePlaceAs = &makeUp::lipsSprite},
      {.member = &makeUp::lipsSecondLayer, .name = "lipsSecondLayer",
       .picture = numberedPicture("lipstic_makeup_%d.png", lips), .position = {382, 475}, .shown = false},
      {.kind = FaceRow::Canvas, .name = "canvas", .position = {W / 2, H / 2}, .z = 2},
      {.member = &makeUp::brushTip, .name = "brushTip", .picture = "Brush_100.png",
       .position = {-100 * SX, static_cast<float>(-158.2 * SY)}, .z = -100, .eraser = true},
      {.member = &makeUp::necklaceSprite, .name = "necklaceSprite",
       .picture = numberedPicture("nacklece_makeup_%d.png", nackless1), .position = {384, 230},
       .scale = Vec2{static_cast<float>(1.03 * SX), SY}, .z = 5},
      {.member = &makeUp::hairSprite, .name = "hairSprite", .picture = numberedPicture("main_hair_%d.png", hair),
       .position = {382, 432}, .z = 6},
      {.member = &makeUp::earringSprite, .name = "earringSprite",
       .picture = numberedPicture("makeup_earring_%d.png", earring1), .position = {384, 502}, .z = 7},
      {.member = &makeUp::toolPanel, .name = "toolPanel", .picture = isIphone5 ? "spa_pannel1.png" : "spa_pannel.png",
       .position = {W / 2, 512 * SY}, .z = 9},
      {.kind = FaceRow::ToolLayer, .name = "toolLayer", .position = {0, 40}, .z = 10},
      {.member = &makeUp::lipstickTool, .name = "lipstickTool", .picture = "Lipstic_move_1.png", .anchor = held,
       .z = 20, .shown = false},
      {.member = &makeUp::eyeShadowBrush, .name = "eyeShadowBrush", .picture = "eyeshadow_brush_move.png",
       .anchor = held, .z = 20, .shown = false},
      {.member = &makeUp::blushBrush, .name = "blushBrush", .picture = "brush5_mask.png", .anchor = held, .z = 20,
       .shown = false},
      // Hidden until the end of the build, when the first strip is on screen.
      {.member = &makeUp::sidePanel, .name = "sidePanel", .picture = "side_pannel.png",
       .position = {static_cast<float>(693.99 * SX), 565 * SY - 10}, .z = 10, .shown = false, .tag = kSidePanelTag},
      {.member = &makeUp::nextButton, .name = "nextButton", .picture = "Setting_Next.png",
       .position = {static_cast<float>(713.97 * SX), 950 * SY + POS}, .z = 20},
  };

  for (const FaceRow& row : rows) {
    if (row.kind == FaceRow::Canvas) {
      canvas = RenderTexture::create(static_cast<int>(W), static_cast<int>(H));
      canvas->setName(row.name);
      canvas->setPosition(row.position);
      addChild(canvas, row.z);
      continue;
    }
    if (row.kind == FaceRow::ToolLayer) {
      toolLayer = Layer::create();
      toolLayer->setName(row.name);
      toolLayer->setPosition(row.position);
      addChild(toolLayer, row.z);
      buildToolLayer();
      continue;
    }
    Vec2 at = row.samePlaceAs ? (this->*row.samePlaceAs)->position() : row.position;
    Sprite* sprite = addPicture(this, row.name, row.picture, at, row.scale.value_or(Vec2{SX, SY}), row.z);
    sprite->setAnchor(row.anchor);
    sprite->setVisible(row.shown);
    sprite->setTag(row.tag);
    if (row.eraser) {
      sprite->setColor({255, 0, 0});
      sprite->setBlendFunc(blend::kErase);
    }
    this->*row.member = sprite;
  }
}

void makeUp::buildToolLayer() {
  const float SX = fitScaleX(), SY = fitScaleY();
  struct ArrowRow {
    SpriteMember member;
    const char* name;
    const char* picture;
    Vec2 position;
    uint8_t opacity;
  };
  const ArrowRow arrows[] = {
      {&makeUp::arrowNext, "arrowNext", "arrow_up_copy.png", {static_cast<float>(713.97 * SX), 105 * SY}, kArrowActive},
      {&makeUp::arrowPrev, "arrowPrev", "arrow_up.png", {65 * SX, 105 * SY}, kArrowDimmed},
  };
  const Vec2 arrowScale{static_cast<float>(0.7 * SX), static_cast<float>(0.7 * SY)};
  for (const ArrowRow& row : arrows) {
    Sprite* arrow = addPicture(toolLayer, row.name, row.picture, row.position, arrowScale, 0);
    arrow->setOpacity(row.opacity);
    this->*row.member = arrow;
  }

  iconHomes.clear();
  for (const IconRow& row : kIcons) {
    Vec2 home{row.home.x * SX, row.home.y * SY};
    iconHomes.push_back(home);
    Vec2 first = row.firstPlacedAt ? Vec2{row.firstPlacedAt->x * SX, row.firstPlacedAt->y * SY} : home;
    this->*row.member = addPicture(toolLayer, row.name, row.picture, first, {SX, SY}, row.z);
  }
}

void makeUp::buildStrips() {
  for (const StripRow& row : kStrips) {
    const ItemStripRow strip{row.k, row.buttonPicture, kButtonsPerStrip, row.step, row.view, row.inner, row.tagBase};
    ScrollView* built = buildItemStrip(this, strip, row.k == 1 ? kFirstStripAt : Vec2{kParkedX, kParkedY},
                                       [this](Button* sender, TouchEventType type) { buttonPressed(sender, type); });
    built->setScale(row.scale);
    itemStrips[static_cast<size_t>(row.k - 1)] = built;
  }
}

// --- touches

void makeUp::convertTouch(Touch& touch, bool alsoToolLayer) {
  Vec2 gl = Director::current()->convertToGL(touch.locationInView());
  if (alsoToolLayer) toolTouchPoint = toolLayer->convertToNodeSpace(gl);
  touchPoint = convertToNodeSpace(gl);
}

bool makeUp::onTouchBegan(Touch& touch, Event&) {
  convertTouch(touch, true);
  for (const Category& category : kCategories) {
    Sprite* icon = this->*category.icon;
    bool hit = icon->boundingBox().contains(toolTouchPoint) ||
               (category.alsoIcon && (this->*category.alsoIcon)->boundingBox().contains(toolTouchPoint));
    // An icon still pulsing or sliding is skipped, so the touch falls through.
    if (hit && icon->runningActionCount() == 0) {
      openCategory(category);
      break;
    }
  }
  return true;  // claimed in every case, so its moves and its end arrive
}

void makeUp::onTouchMoved(Touch& touch, Event&) {
  convertTouch(touch, false);
  if (activeTool != 0) paintStroke(touch);
}

void makeUp::onTouchEnded(Touch& touch, Event&) {
  convertTouch(touch, true);
  if (nextButton->boundingBox().contains(touchPoint)) handOver();  // and go on: a held tool is put back
  if (activeTool == 2 || activeTool == 3 || activeTool == 4) {
    putToolBack();
    return;
  }
  bool arrowsIdle = arrowNext->runningActionCount() == 0 && arrowPrev->runningActionCount() == 0;
  if (arrowNext->boundingBox().contains(toolTouchPoint) && arrowNext->opacity() == kArrowActive && arrowsIdle) {
    showNextPage();
    return;
  }
  if (arrowPrev->boundingBox().contains(toolTouchPoint) && arrowPrev->opacity() == kArrowActive && arrowsIdle)
    showPrevPage();
}

void makeUp::onKeyReleased(KeyCode code, Event&) {
  if (code != KeyCode::Back) return;
  stopAllSounds();
  playSound("btn_click.mp3");
  goTo(Destination::Selection);
}

void makeUp::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.key("toolTouchPoint").beginArray().value(toolTouchPoint.x).value(toolTouchPoint.y).endArray();
  out.key("iconHomes").beginArray();
  for (Vec2 home : iconHomes) out.beginArray().value(home.x).value(home.y).endArray();
  out.endArray();
  out.field("pageNo", pageNo).field("activeTool", activeTool);
  if (settingPanel) {
    out.key("settingPanel").beginObject();
    settingPanel->describeState(out);
    out.endObject();
  }
}
