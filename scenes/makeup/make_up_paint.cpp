// The make-up scene's painting: taking a tool up, stamping a stroke into the
// canvas, the snapshot taken at the first contact, putting the tool back, and
// the hand-over to the dress-up scene.
//
// Painting uncovers rather than adds: the canvas holds a copy of the face,
// paintedFace under it the same face with the colour in the hand laid over
// it whole, and every stamp erases the canvas where the tool's tip is. Both
// stay from touch to touch; they are set up again only when another tool or
// another colour starts painting, from the face as it then looks, so what
// was painted before stays under the new colour.
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "scenes/makeup/make_up.h"
#include "scenes/makeup/make_up_layout.h"
#include "scenes/paint/stroke_stamps.h"

using namespace engine;
using namespace makeup_layout;

namespace {

constexpr int kSnapshotTaken = 1;

// The category whose painting tool has the number `tool` (as activeTool holds it), or null.
const makeUp::Category* paintedCategory(int tool) {
  for (const makeUp::Category& category : makeUp::kCategories)
    if (category.tool && category.tool->number == tool) return &category;
  return nullptr;
}
const PaintedTool* paintedTool(int tool) {
  const makeUp::Category* category = paintedCategory(tool);
  return category ? &*category->tool : nullptr;
}

void pulseToFit(Sprite* icon, float SX, float SY) {
  icon->runAction(sequence(scaleTo(kPulseSeconds, 0.8f * SX, 0.8f * SY), scaleTo(kPulseSeconds, SX, SY)));
}

void storeAndFlush(const char* key, int value) {
  KeyValueStore& store = Director::current()->store();
  store.setInt(key, value);
  store.flush();  // a failed write is logged by the store; the snapshot goes on
}

}  // namespace

void makeUp::takeUpTool(const Category& category) {
  const PaintedTool& tool = *category.tool;
  const float SX = fitScaleX(), SY = fitScaleY();
  activeTool = tool.number;
  for (SpriteMember icon : tool.pulsed)
    if (icon) pulseToFit(this->*icon, SX, SY);
  // Half size at the design resolution; it stays for later strokes of every tool.
  if (tool.halvesBrushTip) brushTip->setScale(((SX + SY) * 0.5f) / 2);
  Sprite* panelIcon = this->*tool.panelIcon;
  Sprite* held = this->*tool.held;
  panelIcon->setVisible(false);
  // Taken up beside its icon as the layout has it, wherever the panel sits.
  const Vec2 layoutShift = toolLayer->position() - (isIphone5 ? kTallToolLayerAt : kToolLayerAt);
  held->setPosition(tool.takenUpAt == TakenUpAt::Finger ? touchPoint : panelIcon->position() + layoutShift);
  held->setVisible(true);
}

void makeUp::paintStroke(Touch& touch) {
  const Category* category = paintedCategory(activeTool);
  if (!category) return;
  const PaintedTool* row = &*category->tool;
  Sprite* overlay = this->*row->overlay;
  // The canvas is already set up for this tool and colour: every stamp paints.
  if (overlay->tag() != kSnapshotTaken && layerTool == activeTool && layerColour == *category->selection)
    overlay->setTag(kSnapshotTaken);
  // Until then the canvas is set up for another tool, whose colour a stamp would uncover.
  const bool counts = overlay->tag() == kSnapshotTaken;
  // The stroke runs in the scene layer's own space, like the tool and the
  // canvas, so on a squashed tall screen the tool stays under the finger and
  // each stamp lands where the tool's tip is drawn.
  const Vec2 a = touchPoint;
  const Vec2 b = convertToNodeSpace(touch.previousLocation());

  // One stamp per unit from the current point towards the previous one.
  canvas->begin();
  forEachStrokeStamp(a, b, StrokeEnd::Excluded, [&](Vec2 p) {
    brushTip->setPosition(p + row->stampOffset);
    if (!counts) return;
    markSpots(*category, brushTip->position());
    if (row->stamp == Stamp::BrushTip)
      eraser.stampWith(brushTip);
    else
      eraser.stamp(brushTip->position());
  });
  canvas->end();
  // The eraser's own stamps are drawn at once, as they were when each move made its own stamp.
  if (row->stamp == Stamp::Eraser) Director::current()->flush();
  // The tool stays under the finger, not at the stamp nearest the previous point.
  (this->*row->held)->setPosition(a);

  if (counts) checkAreaPainted(*category);
  if (brushTip->boundingBox().intersects((this->*row->contact)->boundingBox()) && !counts) {
    overlay->setTag(kSnapshotTaken);
    TakePhoto();
  }
}

void makeUp::putToolBack() {
  const PaintedTool* row = paintedTool(activeTool);
  if (!row) return;
  Sprite* icon = this->*row->panelIcon;
  Sprite* tool = this->*row->held;
  icon->setVisible(true);
  tool->setPosition(icon->position());
  tool->setVisible(false);
  (this->*row->overlay)->setTag(0);
  activeTool = kNoTool;
  aimHint();
}

void makeUp::cleanFace() {
  wipeColours(nullptr);
  addBurst(kCleanFaceBurstAt);
  playSound("dianti2.mp3");
  aimHint();
}

// Takes the painted colour of `only` (every one when null) off the face, out
// of the look and the store; the canvas and paintedFace are emptied, so the
// face shows its pictures again, as the next visit and the dress-up do.
void makeUp::wipeColours(const Category* only) {
  for (const Category& category : kCategories) {
    if (!category.tool || (only && &category != only)) continue;
    const PaintedTool& tool = *category.tool;
    *category.selection = category.none;
    for (SpriteMember member : tool.takeColour) {
      if (!member) continue;
      Sprite* sprite = this->*member;
      if (category.none < 1)
        sprite->setVisible(false);
      else
        sprite->setPicture(numberedPicture(tool.colourPicture, category.none));
    }
    (this->*tool.overlay)->setTag(0);
    (this->*tool.held)->setTag(kUnarmed);
    storeAndFlush(tool.storeKey, category.none);
    colourWiped(category);
  }
  for (RenderTexture* layer : {canvas, paintedFace}) layer->clear({0, 0, 0, 0});
  eraser.cleared();
  layerTool = kNoTool;
  layerColour = 0;
}

void makeUp::TakePhoto() {
  const PaintedTool* row = paintedTool(activeTool);
  if (!row) return;
  GAME_LOG("photo for tool %d", activeTool);
  // The face as it looks now goes into paintedFace: the first time from the
  // pictures as the build shows them, later as the canvas shows it over the
  // colour under it.
  paintedFace->begin();
  if (layerTool == kNoTool) {
    characterPhoto->setVisible(true);
    for (Sprite* shown : {characterPhoto, eyeShadowSprite, blushSprite, lipsSprite, lipsPhoto, lipsSecondLayer})
      paintedFace->drawNode(shown);  // a hidden one draws nothing
  } else {
    paintedFace->drawNode(canvas);
  }
  paintedFace->end();
  // The canvas takes a copy of it: where the face was painted it stays.
  canvas->clear({0, 0, 0, 0});
  eraser.cleared();
  canvas->begin();
  canvas->drawNode(paintedFace);
  canvas->end();

  const Category& category = *paintedCategory(activeTool);
  const int colour = *category.selection;
  for (SpriteMember sprite : row->takeColour)
    if (sprite) (this->*sprite)->setPicture(numberedPicture(row->colourPicture, colour));
  (this->*row->shown)->setVisible(true);
  // The new colour whole, under the canvas that the stamps erase.
  paintedFace->begin();
  paintedFace->drawNode(this->*row->shown);
  paintedFace->end();
  for (Sprite* copy : {characterPhoto, lipsPhoto, blushPhoto, eyeShadowPhoto}) copy->setVisible(false);
  layerTool = activeTool;
  layerColour = colour;
  storeAndFlush(row->storeKey, colour);
  colourApplied(category, colour);
  Director::current()->flush();
}

void makeUp::handOver() {
  playSound("btn_click.mp3");
  // The look selections hold every choice; a colour chosen but never
  // painted goes back to what is on the face before the dress-up reads them.
  keepOnlyWhatWasApplied();
  goTo(Destination::DressUp);
}
