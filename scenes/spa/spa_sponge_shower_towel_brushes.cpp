// Dragging the face-cleaning tools of pages 1 to 3: sponge, shower head,
// towel and the two brushes, with the stroke into the canvas, the cover
// spots that count the progress, the looping treatment sound and the reward.
#include <cmath>

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "app/stroke_stamps.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/director.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

// A treatment is rewarded when strokeCount equals its figure exactly. The sponge has to mark all
// 30 cover spots, while the shower and the brushes need 28 and so may miss two.
constexpr int kSpongeSpots = 30, kOtherSpots = 28;
constexpr Vec2 kBurstAt{365, 615};  // times fx, fy
constexpr int kBurstZ = 1000;
constexpr int kSprayZ = 500;
// Dust fades by 5 per newly covered spot while above 10.
constexpr int kDustStep = 5, kDustFloor = 10;
// The shower wets the face by 5 per move up to 250; the towel dries it by 1 per move down to 30.
constexpr int kShowerWetStep = 5, kShowerWetUpTo = 249;
constexpr int kTowelDryTo = 30;
// Added to the stroke point unscaled: the shower's dabs land 15 to the left of the finger and 150
// above it.
constexpr Vec2 kShowerStrokeOffset{-15, 150};
constexpr Vec2 kBrushStrokeOffset{-10, 59};

// Subtracting only above the floor keeps the opacity from wrapping below zero. From 255, 49 calls
// lead down to 10, and later calls leave it there.
void fadeDust(Sprite* dust, const char* logFormat) {
  if (!dust) return;
  int o = dust->opacity();
  if (o > kDustFloor) dust->setOpacity(static_cast<uint8_t>(o - kDustStep));
  if (dust->opacity() == 1) dust->setOpacity(0);
  GAME_LOG(logFormat, static_cast<int>(dust->opacity()));
}

// A missing node counts as no overlap, which sends treatmentSound to its stopping branch.
bool overlaps(const Node* a, const Node* b) { return a && b && a->boundingBox().intersects(b->boundingBox()); }

}  // namespace

void Spa::onTouchMoved(Touch& touch, Event&) {
  Vec2 gl = Director::current()->convertToGL(touch.locationInView());
  touchPoint = gl;
  Vec2 toolPoint = toolLayer ? toolLayer->convertToNodeSpace(gl) : gl;
  touchPoint = convertToNodeSpace(gl);
  // Must be set before the switch: brushStroke takes no point from the tool methods but draws from
  // strokePoint back to lastStrokePoint.
  strokePoint = touchPoint;
  switch (activeTool) {
    case kSponge: moveSponge(toolPoint); break;
    case kShowerHead: moveShower(toolPoint); break;
    case kTowel: moveTowel(toolPoint); break;
    case kBrush2: moveBrush(brush2, faceMask1, toolPoint, false); break;
    case kBrush1: moveBrush(brush1, faceMask2, toolPoint, true); break;
    case kTweezers: moveTweezers(toolPoint); break;
    case kPimpleTool: movePimpleTool(toolPoint); break;
    case kSlice1: moveSlice(1, toolPoint); break;
    case kSlice2: moveSlice(2, toolPoint); break;
    case kSteamer: moveSteamer(toolPoint); break;
    default: break;
  }
}

// Stamps the eraser along the path since the last move, inside one begin/end pair on the canvas.
// It also drags brushTip along, so afterwards the tip stands at the last dab, and scanCoverSpots
// tests that box. Without a canvas neither the tip nor lastStrokePoint moves.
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
  // Once lays the mask over the finished row of dabs; PerDab has already drawn it after each
  // single dab in the loop.
  if (mask && when == MaskDraw::Once) eraser.drawMask(mask);
  canvas->end();
  if (flush) Director::current()->flush();
  // The next move starts where this one ended; otherwise its dabs would run back over ground
  // already stroked.
  lastStrokePoint = strokePoint;
}

// Counts the cover spots under brushTip, using tag 1 to keep a spot from counting twice. The
// callback runs after each single increment, so a test for an exact count cannot be jumped over:
// at 27 with three new spots under the tip, it sees 28, 29 and 30.
template <class F>
void Spa::scanCoverSpots(const char* logFormat, F onSpot) {
  if (!brushTip) return;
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

// Called on each move of a tool. isEffectPlaying lets the loop start only on the first move over
// the face; leaving the face stops it and clears the flag, so coming back starts it again under a
// new effectId.
void Spa::treatmentSound(Node* sensor, Node* face, const char* file) {
  AudioEngine& audio = Director::current()->audio();
  if (overlaps(sensor, face)) {
    if (isEffectPlaying == 0) {
      effectId = audio.playEffect(file, true, 1.0f, 0.0f, 1.0f);
      isEffectPlaying = 1;
      // The sponge's foam shuts the eyes while it plays.
      if (activeTool == kSponge) StopeEneyBlink();
    }
  } else {
    audio.stopEffect(effectId);
    isEffectPlaying = 0;
  }
}

// With addNow false the two sounds play here, before the burst is added; otherwise sounds are left
// to the caller. If the particle file gives no node, the method ends before either.
void Spa::completionBurst(bool addNow) {
  const float fx = fitScaleX(), fy = fitScaleY();
  ParticleSystemNode* burst = ParticleSystemNode::create("complete_star_running_particle.plist");
  if (!burst) return;
  burst->setName("completionBurst");
  burst->setPosition(kBurstAt.x * fx, kBurstAt.y * fy);
  burst->setScale((fx + fy) / 2);
  if (addNow) {
    addChild(burst, kBurstZ);
    return;
  }
  // The pimple tool plays its sounds between placing the burst and adding it.
  playSound("dianti2.mp3");
  playSound("fantastic.mp3");
  addChild(burst, kBurstZ);
}

// The cast keeps only the low eight bits, so opacity has to be within 0 to 255.
void Spa::setDropOpacity(int opacity) {
  for (int i = 1; i <= 10; ++i)
    if (waterDrop[i]) waterDrop[i]->setOpacity(static_cast<uint8_t>(opacity));
}

void Spa::moveSponge(Vec2 toolPoint) {
  if (sponge) sponge->setPosition(toolPoint);
  // Tag 1 on the foam means the canvas is prepared for it, so photo_init runs on the first move
  // and not again until the tag is cleared.
  if (soapFoam && soapFoam->tag() != 1) {
    soapFoam->setTag(1);
    photo_init();
  }
  // The stroke goes first because it places brushTip, which the scan below reads.
  brushStroke({0, 0}, soapFoam, MaskDraw::PerDab, true);
  scanCoverSpots("flag -> %d", [this] {
    if (strokeCount != kSpongeSpots) return;
    if (soapFoam) soapFoam->setVisible(true);
    playSound("awesome.mp3");
    playSound("dianti2.mp3");
    completionBurst();
    playSound("test4.mp3");
  });
  treatmentSound(sponge, soapFoam, "facial_mask.mp3");
}

void Spa::moveShower(Vec2 toolPoint) {
  if (showerSpray) showerSpray->setZ(kSprayZ);
  const float tallRaise = static_cast<float>(Isiphone5POS);
  // On tall screens the spray and the second tip follow touchPoint and only the head follows
  // toolPoint. Otherwise toolPoint places all three, with tallRaise lowering the spray and raising
  // the head.
  if (isIphone5) {
    if (showerSpray) showerSpray->setPosition(touchPoint.x - 30, touchPoint.y + 130);
    if (secondBrushTip) secondBrushTip->setPosition(touchPoint);
    if (showerHead) showerHead->setPosition(toolPoint.x - 10, toolPoint.y + 90);
  } else {
    if (showerSpray) showerSpray->setPosition(toolPoint.x - 40, toolPoint.y + 120 - tallRaise);
    if (secondBrushTip) secondBrushTip->setPosition(toolPoint.x - 180, toolPoint.y - 360);
    if (showerHead) showerHead->setPosition(toolPoint.x - 10, toolPoint.y + 80 + tallRaise);
  }
  GAME_LOG("Which %d", activePage);
  // No mask is passed, so the shower only stamps the eraser and paints no layer.
  brushStroke(kShowerStrokeOffset, nullptr, MaskDraw::Once, false);
  scanCoverSpots("flag-> %d", [this] {
    // Runs before the fading below: on the 28th spot the dust is set to 0, and fadeDust then
    // leaves it alone because 0 is under its floor. Dust starting at 255 would be at 120 after 27
    // spots, so this step removes what is left.
    if (strokeCount == kOtherSpots) {
      clearCanvas();
      playSound("dianti2.mp3");
      completionBurst();
      playSound("test4.mp3");
      if (activePage == 1) {
        if (dust) dust->setOpacity(0);
      } else if (activePage == 3) {
        if (dust2a) dust2a->setOpacity(0);
      }
    }
    if (activePage == 1) {
      GAME_LOG("Come....");
      fadeDust(dust, "di1 -> %d");
    }
    if (activePage == 3) fadeDust(dust2a, "di2 -> %d");
    if (activePage == 3) fadeDust(dust2b, "di3 -> %d");
  });
  // Drop 1 speaks for all ten. From 0 it takes 50 moves to reach 250, where the wetting stops; the
  // cap at 255 guards drops that stand higher than the first.
  if (waterDrop[1] && waterDrop[1]->opacity() <= kShowerWetUpTo)
    for (int i = 1; i <= 10; ++i)
      if (waterDrop[i]) waterDrop[i]->setOpacity(static_cast<uint8_t>(std::min(255, waterDrop[i]->opacity() + kShowerWetStep)));
  treatmentSound(showerHead, faceMask1, "p3_steam_face.mp3");
}

void Spa::moveTowel(Vec2 toolPoint) {
  const float tallRaise = static_cast<float>(Isiphone5POS);
  if (secondBrushTip) secondBrushTip->setPosition(touchPoint.x, touchPoint.y + 60 - tallRaise);
  // The towel is on the tool layer, which sits lower on tall screens: placed
  // by the tool point it stays under the finger on every frame shape.
  if (towel) towel->setPosition(toolPoint);
  // Drying is judged by the second tip, which follows touchPoint, while the sound below is judged
  // by the towel picture itself.
  if (overlaps(secondBrushTip, soapFoam) && waterDrop[1]) {
    if (waterDrop[1]->opacity() > kTowelDryTo)
      for (int i = 1; i <= 10; ++i)
        if (waterDrop[i]) waterDrop[i]->setOpacity(static_cast<uint8_t>(std::max(0, waterDrop[i]->opacity() - 1)));
    // Drops at 250 arrive here after 220 moves over the foam. The step of 1 matters, since a
    // larger one could skip the exact value.
    if (waterDrop[1]->opacity() == kTowelDryTo) {
      playSound("dianti2.mp3");
      playSound("awesome.mp3");
      completionBurst();
      playSound("test4.mp3");
    }
    // Has to follow the reward test. With the drops at 0, the next move meets neither test, so the
    // reward is not repeated.
    if (waterDrop[1]->opacity() == kTowelDryTo) setDropOpacity(0);
  }
  treatmentSound(towel, soapFoam, "bubble_on_face.mp3");
}

// Shared by both brushes, which differ in the mask they paint and in scanFirst. Scanning first
// tests brushTip where it stood before this move's stroke; scanning afterwards tests it where this
// stroke left it.
void Spa::moveBrush(Sprite* brush, Sprite* mask, Vec2 toolPoint, bool scanFirst) {
  if (brush) brush->setPosition(toolPoint);
  if (mask && mask->tag() != 1) {
    mask->setTag(1);
    photo_init();
  }
  auto scan = [&] {
    scanCoverSpots(scanFirst ? "flag -> %d" : "flag-> %d", [this, mask] {
      if (strokeCount != kOtherSpots) return;
      if (mask) mask->setVisible(true);
      playSound("dianti2.mp3");
      playSound("filing_good.mp3");
      completionBurst();
      playSound("test4.mp3");
    });
  };
  if (scanFirst) scan();
  brushStroke(kBrushStrokeOffset, mask, MaskDraw::Once, true);
  if (!scanFirst) scan();
  // Both brushes are compared with faceMask2, whichever mask they paint.
  treatmentSound(brush, faceMask2, "scrub_on_face.mp3");
}
