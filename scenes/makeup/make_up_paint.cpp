// The make-up scene's painting: taking a tool up, stamping a stroke into the
// canvas, the snapshot taken at the first contact, putting the tool back, and
// the hand-over to the dress-up scene.
//
// Painting uncovers rather than adds: the snapshot covers the face with a
// picture of it without the new colour, the overlay under the canvas takes
// the new colour, and every stamp erases the canvas where the tool's tip is.
#include <memory>
#include <new>

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "app/stroke_stamps.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "scenes/makeup/make_up.h"
#include "scenes/makeup/make_up_layout.h"

using namespace engine;
using namespace makeup_layout;

namespace {

// The three tools by their activeTool number.
struct ToolRow {
  int tool;
  SpriteMember held;       // the tool while it is in the hand
  SpriteMember panelIcon;  // hidden while the tool is in the hand
  SpriteMember overlay;    // painted overlay; its tag is the snapshot mark
  SpriteMember contact;    // the first stamp that meets this takes the snapshot
  Vec2 stampOffset;        // from the finger to the tool's tip
  bool stampIsBrushTip;    // the eye-shadow brush stamps with brushTip itself, at its scale
};

const ToolRow kTools[] = {
    {makeUp::kEyeShadowBrush, &makeUp::eyeShadowBrush, &makeUp::eyeShadowBrushIcon, &makeUp::eyeShadowSprite, &makeUp::eyelashSprite,
     {-20, 117}, true},
    {makeUp::kLipstick, &makeUp::lipstickTool, &makeUp::lipstickIcon, &makeUp::lipsSprite, &makeUp::lipsSprite, {-5, 180}, false},
    {makeUp::kBlushBrush, &makeUp::blushBrush, &makeUp::blushBrushIcon, &makeUp::blushSprite, &makeUp::blushSprite, {5, 30}, false},
};

const ToolRow* toolRow(int tool) {
  for (const ToolRow& row : kTools)
    if (row.tool == tool) return &row;
  return nullptr;
}

constexpr int kSnapshotTaken = 1;

struct Releaser {
  void operator()(RefCounted* object) const { object->release(); }
};

// A short-lived eraser stamp, never added to the scene: it serves every dab
// of one move (the renderer copies its quad as it is drawn), then goes.
std::unique_ptr<Sprite, Releaser> eraserStamp(BlendFunc eraser) {
  std::unique_ptr<Sprite, Releaser> stamp(new (std::nothrow) Sprite());
  if (!stamp || !stamp->init("Brush_100.png")) return nullptr;
  stamp->setBlendFunc(eraser);
  return stamp;
}

void pulseToFit(Sprite* icon, float SX, float SY) {
  icon->runAction(
      sequence(scaleTo(kPulseSeconds, 0.8f * SX, 0.8f * SY), scaleTo(kPulseSeconds, SX, SY)));
}

void storeAndFlush(const char* key, int value) {
  KeyValueStore& store = Director::current()->store();
  store.setInt(key, value);
  store.flush();  // a failed write is logged by the store; the snapshot goes on
}

}  // namespace

void makeUp::takeUpTool(int tool) {
  const float SX = fitScaleX(), SY = fitScaleY();
  switch (tool) {
    case kEyeShadowBrush:
      activeTool = kEyeShadowBrush;
      pulseToFit(eyeShadowBrushIcon, SX, SY);
      pulseToFit(eyeShadowIcon, SX, SY);
      eyeShadowBrushIcon->setVisible(false);
      eyeShadowBrush->setPosition(touchPoint);
      eyeShadowBrush->setVisible(true);
      break;
    case kLipstick:
      activeTool = kLipstick;
      // Half size at the design resolution; it stays for later strokes of every tool.
      brushTip->setScale(((SX + SY) * 0.5f) / 2);
      lipstickIcon->setVisible(false);
      // The icon's tool-layer position, used as a scene-layer one; the first move brings it to the finger.
      lipstickTool->setPosition(lipstickIcon->position());
      lipstickTool->setVisible(true);
      break;
    case kBlushBrush:
      activeTool = kBlushBrush;
      pulseToFit(blushIcon, SX, SY);
      pulseToFit(blushBrushIcon, SX, SY);
      blushBrushIcon->setVisible(false);
      blushBrush->setPosition(touchPoint);
      blushBrush->setVisible(true);
      break;
    default:
      break;
  }
}

void makeUp::paintStroke(Touch& touch) {
  const ToolRow* row = toolRow(activeTool);
  if (!row) return;
  // The stroke runs in the scene layer's own space, like the tool and the
  // canvas, so on a squashed tall screen the tool stays under the finger and
  // each stamp lands where the tool's tip is drawn.
  Director* director = Director::current();
  const Vec2 a = convertToNodeSpace(director->convertToGL(touch.locationInView()));
  const Vec2 b = convertToNodeSpace(director->convertToGL(touch.previousLocationInView()));
  Sprite* tool = this->*row->held;

  // One stamp per unit from the current point towards the previous one.
  std::unique_ptr<Sprite, Releaser> stamp;
  if (!row->stampIsBrushTip) stamp = eraserStamp(brushTip->blendFunc());
  canvas->begin();
  forEachStrokeStamp(a, b, StrokeEnd::Excluded, [&](Vec2 p) {
    brushTip->setPosition(p + row->stampOffset);
    if (!stampReachesCanvas(brushTip->position(), canvas->contentSize())) return;
    if (row->stampIsBrushTip) {
      canvas->drawNode(brushTip);
    } else if (stamp) {
      stamp->setPosition(brushTip->position());
      canvas->drawNode(stamp.get());
    }
  });
  canvas->end();
  if (!row->stampIsBrushTip) director->flush();
  // The tool stays under the finger, not at the stamp nearest the previous point.
  tool->setPosition(a);

  Sprite* overlay = this->*row->overlay;
  if (brushTip->boundingBox().intersects((this->*row->contact)->boundingBox()) && overlay->tag() != kSnapshotTaken) {
    overlay->setTag(kSnapshotTaken);
    TakePhoto();
  }
}

void makeUp::putToolBack() {
  const ToolRow* row = toolRow(activeTool);
  if (!row) return;
  Sprite* icon = this->*row->panelIcon;
  Sprite* tool = this->*row->held;
  icon->setVisible(true);
  tool->setPosition(icon->position());
  tool->setVisible(false);
  (this->*row->overlay)->setTag(0);
  activeTool = kNoTool;
}

void makeUp::TakePhoto() {
  // Drawn with ordinary blending over what the canvas holds: the character,
  // the lips of the last lipstick snapshot, then the other painted overlay.
  auto drawCopy = [this](Sprite* copy) {
    copy->setVisible(true);
    canvas->drawNode(copy);
  };
  // The other painted overlay goes into the snapshot only as far as it shows:
  // painted in this visit or handed over built from an earlier one. A colour
  // that was only chosen stays out until it is painted.
  auto drawPaintedCopy = [&drawCopy](Sprite* overlay, Sprite* copy) {
    if (!overlay->visible()) return;
    copy->setPicture(overlay->pictureName());
    drawCopy(copy);
  };
  GAME_LOG("photo for tool %d", activeTool);
  canvas->begin();
  drawCopy(characterPhoto);
  drawCopy(lipsPhoto);
  switch (activeTool) {
    case kEyeShadowBrush:
      drawPaintedCopy(blushSprite, blushPhoto);
      storeAndFlush("Eye_shadoNo", eyeShadow);
      eyeShadowSprite->setPicture(numberedPicture("eyesadow_makeup_%d.png", eyeShadow));
      eyeShadowPhoto->setPicture(numberedPicture("eyesadow_makeup_%d.png", eyeShadow));
      eyeShadowSprite->setVisible(true);
      break;
    case kLipstick:
      drawPaintedCopy(blushSprite, blushPhoto);
      drawPaintedCopy(eyeShadowSprite, eyeShadowPhoto);
      lipsSprite->setPicture(numberedPicture("lipstic_makeup_%d.png", lips));
      lipsSecondLayer->setPicture(numberedPicture("lipstic_makeup_%d.png", lips));
      storeAndFlush("LipsNo", lips);
      lipsSecondLayer->setVisible(true);
      lipsPhoto->setPicture(numberedPicture("lipstic_makeup_%d.png", lips));
      break;
    case kBlushBrush:
      drawPaintedCopy(eyeShadowSprite, eyeShadowPhoto);
      blushSprite->setPicture(numberedPicture("blush_makeup_%d.png", faceshadow));
      blushSprite->setVisible(true);
      storeAndFlush("BlusherNo", faceshadow);
      break;
    default:
      break;
  }
  for (Sprite* copy : {characterPhoto, lipsPhoto, blushPhoto, eyeShadowPhoto}) copy->setVisible(false);
  canvas->end();
  Director::current()->flush();
}

void makeUp::handOver() {
  playSound("btn_click.mp3");
  // Everything chosen is already in the shared look selections.
  goTo(Destination::DressUp);
}
