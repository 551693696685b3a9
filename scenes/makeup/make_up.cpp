// The make-up scene's build, its touch dispatch and its state report.
#include "scenes/makeup/make_up.h"

#include <utility>

#include "app/build_table.h"
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/screen_shape.h"
#include "engine/core/json.h"
#include "scenes/activity/own_controls.h"
#include "scenes/activity/touch_target.h"
#include "scenes/makeup/make_up_layout.h"

using namespace engine;
using namespace makeup_layout;

bool makeUp::build() {
  setName("makeUp");
  if (!buildFace() || !buildStrips()) return false;
  placeAtEdges();
  eraser.attach(canvas);

  pageNo = 1;
  MoveToNext();
  itemStrip(1)->setPosition(stripShownAt(kCategories[0]));
  sidePanel->setVisible(true);
  startGuide();
  return true;
}

TallScreenRow makeUp::tallScreen() {
  return {.backdrop = background, .stretch = BackdropStretch::BothBy, .tallBackdrop = true};
}

// The tool panel and its layer belong to the frame's bottom edge: bottomDrop()
// lower than the layout puts them (the 9:16 layout has the tools 130 lower).
// On tall screens the side panel is larger and keeps the 3:4 layout's margin
// from the right edge, inset by the safe area.
void makeUp::placeAtEdges() {
  const float drop = bottomDrop();
  toolPanel->setPositionY(toolPanel->positionY() - drop);
  const Vec2 laidOut = isIphone5 ? kTallToolLayerAt : kToolLayerAt;
  toolLayer->setPosition(laidOut.x, laidOut.y - drop);
  if (!isIphone5) return;
  const float halfWidth = sidePanel->contentSize().width * sidePanel->scaleX() / 2;
  sidePanel->setScale(sidePanel->scaleX() * kTallSidePanelGrowth, sidePanel->scaleY() * kTallSidePanelGrowth);
  sidePanel->setPositionX(sidePanel->positionX() - halfWidth * (kTallSidePanelGrowth - 1) - safeRight());
}

// On tall screens a strip stands in the middle of the side panel.
Vec2 makeUp::stripShownAt(const Category& category) const {
  if (!isIphone5) return category.shownAt;
  const float width = category.stripRow.view.width * category.stripRow.scale;
  return {sidePanel->positionX() - width / 2, category.shownAt.y};
}

// The face and the colours TakePhoto draws into the canvases: both are only
// that big, and over the same part, since each is drawn into the other.
Rect makeUp::paintedPart(const makeUp& scene) {
  return paint::boxAround({scene.characterPhoto, scene.eyeShadowSprite, scene.blushSprite, scene.lipsSprite,
                           scene.lipsPhoto, scene.lipsSecondLayer});
}

bool makeUp::buildFace() {
  using Row = BuildRow<makeUp>;
  const Vec2 held{0.5f, 0.2f};  // tools hang from this point of their picture, above the finger
  // In the order added to the scene layer; pictures are scaled by (SX, SY)
  // and placed at bare design points unless the row says otherwise.
  // clang-format off
  const Row rows[] = {
      {.name = "background", .file = "makeup_bg.png", .tallFile = "makeup_bg_tall.png", .place = {.share = {0.5f, 0.5f}},
       .keep = keep<&makeUp::background>},
      {.name = "eyeWhiteSprite", .file = "eye_whit_part1.png", .place = {.at = {383, 633.3f}},
       .keep = keep<&makeUp::eyeWhiteSprite>},
      {.name = "eyeballSprite", .file = "eyeball_main_%d.png", .number = &eyeBallNo, .place = {.at = {385, 635.3f}},
       .keep = keep<&makeUp::eyeballSprite>},
      {.name = "character", .file = "makeup_character.png", .place = {.share = {0.5f, 0}, .at = {0, 494}, .fit = true},
       .keep = keep<&makeUp::character>},
      {.name = "characterPhoto", .file = "makeup_character.png", .sameAs = placeOf<&makeUp::character>, .hidden = true,
       .keep = keep<&makeUp::characterPhoto>},
      {.name = "eyeShadowSprite", .file = "eyesadow_makeup_%d.png", .number = &eyeShadow, .place = {.at = {381, 640}},
       .hiddenBelowOne = true, .keep = keep<&makeUp::eyeShadowSprite>},
      {.name = "eyeShadowPhoto", .file = "eyesadow_makeup_%d.png", .number = &eyeShadow,
       .sameAs = placeOf<&makeUp::eyeShadowSprite>, .hidden = true, .hiddenBelowOne = true,
       .keep = keep<&makeUp::eyeShadowPhoto>},
      {.name = "eyelashSprite", .file = "eyelesh_makeup_%d.png", .number = &eyeLesh, .z = 5,
       .place = {.at = {381, 649}},
       .keep = keep<&makeUp::eyelashSprite>},
      {.name = "blushSprite", .file = "blush_makeup_%d.png", .number = &faceshadow, .place = {.at = {384, 528}},
       .hiddenBelowOne = true, .keep = keep<&makeUp::blushSprite>},
      {.name = "blushPhoto", .file = "blush_makeup_%d.png", .number = &faceshadow,
       .sameAs = placeOf<&makeUp::blushSprite>, .hidden = true, .hiddenBelowOne = true,
       .keep = keep<&makeUp::blushPhoto>},
      {.name = "lipsSprite", .file = "lipstic_makeup_%d.png", .number = &lips, .place = {.at = {382, 475}},
       .keep = keep<&makeUp::lipsSprite>},
      {.name = "lipsPhoto", .file = "lipstic_makeup_%d.png", .number = &lips, .sameAs = placeOf<&makeUp::lipsSprite>,
       .keep = keep<&makeUp::lipsPhoto>},
      {.name = "lipsSecondLayer", .file = "lipstic_makeup_%d.png", .number = &lips, .place = {.at = {382, 475}},
       .hidden = true, .keep = keep<&makeUp::lipsSecondLayer>},
      {.name = "canvas", .kind = NodeKind::Canvas, .z = 2, .place = {.share = {0.5f, 0.5f}}, .scaleBy = ScaleBy::AsIs,
       .covers = paintedPart, .keep = keep<&makeUp::canvas>},
      {.name = "paintedFace", .kind = NodeKind::Canvas, .z = 1, .place = {.share = {0.5f, 0.5f}},
       .scaleBy = ScaleBy::AsIs, .covers = paintedPart, .keep = keep<&makeUp::paintedFace>},
      {.name = "brushTip", .file = "Brush_100.png", .z = -100, .place = {.at = {-100, -158.2f}, .fit = true},
       .colour = Color3B{255, 0, 0}, .blend = blend::kErase, .keep = keep<&makeUp::brushTip>},
      {.name = "necklaceSprite", .file = "nacklece_makeup_%d.png", .number = &nackless1, .z = 5,
       .place = {.at = kNecklaceAt}, .scale = {1.03f, 1}, .keep = keep<&makeUp::necklaceSprite>},
      {.name = "hairSprite", .file = "main_hair_%d.png", .number = &hair, .z = 6, .place = {.at = {382, 432}},
       .keep = keep<&makeUp::hairSprite>},
      {.name = "earringSprite", .file = "makeup_earring_%d.png", .number = &earring1, .z = 7,
       .place = {.at = {384, 502}},
       .keep = keep<&makeUp::earringSprite>},
      {.name = "toolPanel", .file = "spa_pannel.png", .tallFile = "spa_pannel1.png", .z = 9,
       .place = {.share = {0.5f, 0}, .at = {0, 512}, .fit = true}, .keep = keep<&makeUp::toolPanel>},
      // The tool layer's icons and arrows are added right after it.
      {.name = "toolLayer", .kind = NodeKind::Layer, .z = 10, .place = {.at = kToolLayerAt}, .scaleBy = ScaleBy::AsIs,
       .keep = keep<&makeUp::toolLayer>, .then = [](makeUp& scene) { scene.buildToolLayer(); }},
      {.name = "lipstickTool", .file = "Lipstic_move_1.png", .z = 20, .anchor = held, .hidden = true,
       .keep = keep<&makeUp::lipstickTool>},
      {.name = "eyeShadowBrush", .file = "eyeshadow_brush_move.png", .z = 20, .anchor = held, .hidden = true,
       .keep = keep<&makeUp::eyeShadowBrush>},
      {.name = "blushBrush", .file = "brush5_mask.png", .z = 20, .anchor = held, .hidden = true,
       .keep = keep<&makeUp::blushBrush>},
      // Hidden until the end of the build, when the first strip is on screen.
      {.name = "sidePanel", .file = "side_pannel.png", .z = 10,
       .place = {.at = {693.99f, 565}, .fit = true, .plus = {0, -10}}, .hidden = true, .tag = kSidePanelTag,
       .keep = keep<&makeUp::sidePanel>},
      {.name = "nextButton", .file = "Setting_Next.png", .z = 20,
       .place = {.at = {713.97f, 950}, .fit = true, .raise = true},
       .keep = keep<&makeUp::nextButton>},
  };
  // clang-format on
  return buildTable(*this, rows, {.tag = 0, .tagPicturesOnly = true}) && toolLayerComplete();
}

// Run by the build table while the tool layer is the newest node, so its
// arrows and icons are added before the nodes that follow it.
void makeUp::buildToolLayer() {
  if (!toolLayer) return;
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
  for (const ArrowRow& row : arrows) {
    Sprite* arrow = addPicture(toolLayer, row.name, row.picture, row.position, {kArrowScale * SX, kArrowScale * SY}, 0);
    if (arrow) arrow->setOpacity(row.opacity);
    this->*row.member = arrow;
  }
  // Under the icons, which slide across it on a page turn.
  cleanFaceButton = addPicture(toolLayer, "cleanFaceButton", "clean_face.png",
                               {kCleanFaceAt.x * SX, kCleanFaceAt.y * SY}, {SX, SY}, -1);

  iconHomes.clear();
  for (const Category& category : kCategories)
    for (const IconRow& row : category.icons) {
      if (!row.member) continue;
      const float lower = isIphone5 ? kTallPageLower[static_cast<size_t>(category.page)] : 0;
      Vec2 home{row.home.x * SX, row.home.y * SY - lower};
      iconHomes.push_back(home);
      Vec2 first = row.firstPlacedAt ? Vec2{row.firstPlacedAt->x * SX, row.firstPlacedAt->y * SY - lower} : home;
      this->*row.member = addPicture(toolLayer, row.name, row.picture, first, {SX, SY}, row.z);
    }
}

bool makeUp::toolLayerComplete() const {
  if (!arrowNext || !arrowPrev || !cleanFaceButton) return false;
  for (const Category& category : kCategories)
    for (const IconRow& row : category.icons)
      if (row.member && !(this->*row.member)) return false;
  return true;
}

// Strips are built in their own numbers' order; strip 1 waits near the
// screen, the others far to the right.
bool makeUp::buildStrips() {
  for (int k = 1; k <= kCategoryCount; ++k)
    for (const Category& category : kCategories) {
      if (category.strip != k) continue;
      // The parked ones take their thumbnails when they open (holdThumbnails):
      // the build neither decodes nor holds the pictures of strips it does not show.
      ScrollView* built = buildItemStrip(
          this, k, category.stripRow, k == 1 ? kFirstStripAt : Vec2{kParkedX, kParkedY},
          [this](Button* sender, TouchEventType type) { buttonPressed(sender, type); }, k == 1);
      if (!built) return false;
      itemStrips[static_cast<size_t>(k - 1)] = built;
    }
  return true;
}

// --- touches

void makeUp::convertTouch(Touch& touch, bool alsoToolLayer) {
  const Vec2 gl = touch.location();
  if (alsoToolLayer) toolTouchPoint = toolLayer->convertToNodeSpace(gl);
  touchPoint = convertToNodeSpace(gl);
}

bool makeUp::onTouchBegan(Touch& touch, Event&) {
  convertTouch(touch, true);
  // Only a touch that starts on the pad with empty hands wipes, never a
  // stroke passing over it; an icon's touch area that meets the pad's keeps the touch.
  cleanFacePressed = activeTool == kNoTool && touchTarget(*cleanFaceButton).contains(toolTouchPoint);
  for (const Category& category : kCategories) {
    Sprite* icon = this->*category.icons[0].member;
    bool hit = false;
    for (const IconRow& row : category.icons)
      if (row.member && touchTarget(*(this->*row.member)).contains(toolTouchPoint)) hit = true;
    if (hit) cleanFacePressed = false;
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
  if (activeTool != kNoTool) paintStroke(touch);
}

void makeUp::onTouchEnded(Touch& touch, Event&) {
  convertTouch(touch, true);
  if (touchTarget(*nextButton).contains(touchPoint)) handOver();  // and go on: a held tool is put back
  if (activeTool != kNoTool) {
    putToolBack();
    return;
  }
  if (std::exchange(cleanFacePressed, false) && touchTarget(*cleanFaceButton).contains(toolTouchPoint)) {
    cleanFace();
    return;
  }
  bool arrowsIdle = arrowNext->runningActionCount() == 0 && arrowPrev->runningActionCount() == 0;
  if (touchTarget(*arrowNext).contains(toolTouchPoint) && arrowNext->opacity() == kArrowActive && arrowsIdle) {
    showNextPage();
    return;
  }
  if (touchTarget(*arrowPrev).contains(toolTouchPoint) && arrowPrev->opacity() == kArrowActive && arrowsIdle)
    showPrevPage();
}

void makeUp::describeState(JsonWriter& out) const {
  ScreenLayer::describeState(out);
  out.key("toolTouchPoint").beginArray().value(toolTouchPoint.x).value(toolTouchPoint.y).endArray();
  out.key("iconHomes").beginArray();
  for (Vec2 home : iconHomes) out.beginArray().value(home.x).value(home.y).endArray();
  out.endArray();
  out.field("pageNo", pageNo).field("activeTool", activeTool);
  out.key("done").beginArray();
  for (bool d : done) out.value(d);
  out.endArray();
  out.field("celebrated", celebrated);
  describeSettingPanel(out);
}

// The shared picture shows the girl and her look: the panels, icons,
// arrows, the next button and a tool in the hand stay out.
std::vector<Node*> makeUp::leftOutOfShare() {
  return {toolPanel, toolLayer, nextButton, lipstickTool, eyeShadowBrush, blushBrush};
}
