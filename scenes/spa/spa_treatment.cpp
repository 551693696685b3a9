// What every spa tool shares: the eye blink, the face copy in the canvas and
// the stroke that erases it, the cover spots that count a treatment's
// progress, the looping treatment sound and the pick-up pulse.
#include "app/fit_scale.h"
#include "engine/actions/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/render_texture.h"
#include "scenes/paint/stroke_stamps.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

// The blink: eyes shut for 0.2 s in every 3.2 s.
constexpr float kBlinkShut = 0.2f, kBlinkOpen = 3.0f;
constexpr float kPulseHalf = 0.2f;

}  // namespace

void Spa::EyeBlink() {
  GAME_LOG("Call EyeBlink");
  if (!eyesClosed || eyesClosed->runningActionCount() > 0) return;
  eyesClosed->runAction(repeatForever(sequence(show(), delay(kBlinkShut), hide(), delay(kBlinkOpen))));
}

// The blink waits while a slice lies on an eye: she keeps them shut under it.
void Spa::openEyes() {
  if (slice1Eye != 0 || slice2Eye != 0) return;
  EyeBlink();
}

bool Spa::shutsEyes(int tool) const { return tool == kSponge || tool == kShowerHead || tool == kSteamer; }

void Spa::StopeEneyBlink() {
  if (!eyesClosed) return;
  eyesClosed->stopAllActions();
  eyesClosed->setVisible(true);
  GAME_LOG("Call EyeClose");
}

void Spa::photo_init() {
  if (!canvas) return;
  canvas->setZ(1);
  // The copy stays until the canvas is cleared (a rinse, a new page): what
  // the earlier drags painted into it stays, and page 3 keeps page 2's mask.
  if (!canvasHoldsFaceCopy) {
    canvas->begin();
    if (characterPhoto) {
      characterPhoto->setVisible(true);
      canvas->drawNode(characterPhoto);
    }
    for (int i = 1; i <= 6; ++i) {
      if (browHair[i] && browHair[i]->tag() != 1 && browHairPhoto[i]) {
        browHairPhoto[i]->setVisible(true);
        canvas->drawNode(browHairPhoto[i]);
      }
    }
    // The dirt as it shows now (dust2b lies under the girl and never shows), so
    // the copy covers the live dirt under it and a painted layer covers both.
    for (Sprite* dirt : {dust, dust2a}) canvas->drawNode(dirt);
    for (int i = 1; i <= 10; ++i) canvas->drawNode(pimple[i]);
    canvas->end();
    eraser.copiedUnder(characterPhoto, soapFoam);
    canvasHoldsFaceCopy = true;
  }
  Sprite* layer = activeTool == kSponge   ? soapFoam
                  : activeTool == kBrush2 ? faceMask1
                  : activeTool == kBrush1 ? faceMask2
                                          : nullptr;
  if (layer) {
    layer->setVisible(true);
    layer->setBlendFunc(blend::kMask);
  }
  for (int i = 1; i <= 6; ++i)
    if (browHairPhoto[i]) browHairPhoto[i]->setVisible(false);
  if (characterPhoto) characterPhoto->setVisible(false);
}

void Spa::playingSound() { isEffectPlaying = 0; }

void Spa::clearCanvas() {
  if (!canvas) return;
  canvas->clear({0, 0, 0, 0});
  eraser.cleared();
  canvasHoldsFaceCopy = false;
}

// Squeezes a tool to k of its panel size and back to that size, so a towel
// built at 0.8 or a shower head at 0.9 does not come back larger.
void Spa::pulse(Node* node, float k) {
  if (!node) return;
  float avg = (fitScaleX() + fitScaleY()) / 2;
  auto built = panelScale.find(node);
  Vec2 rest = built != panelScale.end() ? built->second : Vec2{avg, avg};
  node->runAction(sequence(scaleTo(kPulseHalf, k * rest.x, k * rest.y), scaleTo(kPulseHalf, rest.x, rest.y)));
}

void Spa::brushStroke(Vec2 offset, Sprite* mask, MaskDraw when, bool flush) {
  if (!canvas) return;
  canvas->begin();
  // One dab per design unit, from the current point back towards the previous one.
  forEachStrokeStamp(strokePoint, lastStrokePoint, StrokeEnd::Included, [&](Vec2 point) {
    Vec2 at = point + offset;
    if (brushTip) brushTip->setPosition(at);
    eraser.stamp(at);
    if (mask && when == MaskDraw::PerDab) eraser.drawMaskSettling(mask);
  });
  if (mask && when == MaskDraw::Once) eraser.drawMask(mask);
  canvas->end();
  if (flush) Director::current()->flush();
  lastStrokePoint = strokePoint;
}

void Spa::scanCoverSpots(const char* logFormat, const std::function<void()>& onSpot) {
  if (!brushTip) return;
  // The marks count one tool's strokes, over all its drags: another tool starts from none.
  if (progressTool != activeTool) {
    clearProgress();
    progressTool = activeTool;
  }
  Rect tip = brushTip->boundingBox();
  for (int i = 1; i <= 30; ++i) {
    Sprite* spot = coverSpot[i];
    if (!spot || spot->tag() == 1 || !tip.intersects(spot->boundingBox())) continue;
    spot->setTag(1);
    ++strokeCount;
    GAME_LOG(logFormat, strokeCount);
    onSpot();
  }
}

void Spa::treatmentSound(Node* sensor, Node* face, const char* file) {
  AudioEngine& audio = Director::current()->audio();
  // A tool-layer sensor is compared where the layout had it, as the sound was tuned.
  bool over = false;
  if (sensor && face) {
    Rect box = sensor->boundingBox();
    if (sensor->parent() == toolLayer) box.origin = laidOut(box.origin);
    over = box.intersects(face->boundingBox());
  }
  if (over) {
    if (isEffectPlaying == 0) {
      effectId = audio.playEffect(file, true, 1.0f, 0.0f, 1.0f);
      isEffectPlaying = 1;
      // Foam, water and steam on her face: she shuts her eyes until it leaves.
      if (shutsEyes(activeTool)) StopeEneyBlink();
    }
  } else {
    audio.stopEffect(effectId);
    if (isEffectPlaying != 0 && shutsEyes(activeTool)) openEyes();
    isEffectPlaying = 0;
  }
}

void Spa::clearProgress() {
  strokeCount = 0;
  progressTool = kNoTool;
  for (int i = 1; i <= 30; ++i)
    if (coverSpot[i]) coverSpot[i]->setTag(0);
}

void Spa::setDropOpacity(int opacity) {
  for (int i = 1; i <= 10; ++i)
    if (waterDrop[i]) waterDrop[i]->setOpacity(static_cast<uint8_t>(opacity));
}
