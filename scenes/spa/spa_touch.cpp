// What a touch on the spa picks up, and what lifting the finger puts back.
#include "app/fit_scale.h"
#include "engine/actions/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/director.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

constexpr const char* kTap = "Tap_Button.mp3";
constexpr float kPulseHalf = 0.2f;
constexpr float kSliceGrowTime = 0.3f;

// Where the held tools go back to on release (times fx, fy unless noted).
constexpr Vec2 kSpongeRest{170, 230};
constexpr float kSpongeRestScale = 0.9f;
constexpr Vec2 kShowerRest{410, 150};
constexpr Vec2 kTowelRest{625, 146};
constexpr Vec2 kBrushRest{170, 200};
// Outside the visible area: the spray keeps running there (it is not hidden).
constexpr Vec2 kSprayParked{102100, 1542};  // unscaled
constexpr Vec2 kPimpleToolParked{496871232, 145.593079f};
constexpr Vec2 kSteamParked{12344, 12345};  // unscaled
constexpr Vec2 kSteamerParked{419873, 185};
// A slice dropped away from the eyes goes back at y 215; one blown off grows back at y 200.
constexpr float kSliceDropY = 215, kSliceBackY = 200;
constexpr float kSlice1X = 251, kSlice2X = 351, kSliceXOffset = -90;

}  // namespace

// Squeezes a tool to k of its panel size and back to that size, so a towel
// built at 0.8 or a shower head at 0.9 does not come back larger.
void Spa::pulse(Node* node, float k) {
  if (!node) return;
  float avg = (fitScaleX() + fitScaleY()) / 2;
  auto built = panelScale.find(node);
  Vec2 rest = built != panelScale.end() ? built->second : Vec2{avg, avg};
  node->runAction(sequence(scaleTo(kPulseHalf, k * rest.x, k * rest.y), scaleTo(kPulseHalf, rest.x, rest.y)));
}

bool Spa::onTouchBegan(Touch& touch, Event&) {
  Vec2 gl = Director::current()->convertToGL(touch.locationInView());
  touchPoint = gl;
  Vec2 toolPoint = toolLayer ? toolLayer->convertToNodeSpace(gl) : gl;
  touchPoint = convertToNodeSpace(gl);
  // A drag's first stroke starts where the finger came down.
  strokePoint = lastStrokePoint = touchPoint;
  tapNextButton();
  tapArrowNext(toolPoint);
  tapArrowPrev(toolPoint);
  pickUpTool(toolPoint);
  return true;
}

void Spa::pickUpTool(Vec2 toolPoint) {
  const float fx = fitScaleX(), fy = fitScaleY(), avg = (fx + fy) / 2;
  auto hit = [&](Node* n) { return n && n->boundingBox().contains(toolPoint); };
  if (hit(sponge)) {
    playSound(kTap);
    pulse(sponge, 0.9f);
    activeTool = 1;
    sponge->setZ(11);
  }
  if (hit(showerHead)) {
    playSound(kTap);
    pulse(showerHead, 0.8f);
    showerHead->setPicture("shower2_mask.png");
    if (showerSpray) {
      showerSpray->setPosition(showerHead->positionX() - 50 * fx, showerHead->positionY() + 100 * fy);
    }
    activeTool = 2;
    if (stepNo == 1) activePage = 1;
    if (showerSpray) showerSpray->setVisible(true);
    showerHead->setZ(10);
  } else if (hit(towel)) {
    pulse(towel, 0.8f);
    playSound(kTap);
    towel->setPicture("spa_toweluse.png");
    towel->setZ(15);
    activeTool = 3;
  } else if (hit(brush2)) {
    stopAllSounds();
    pulse(bottle2, 0.8f);
    pulse(brush2, 0.8f);
    playSound(kTap);
    activeTool = 4;
    brush2->setZ(10);
  } else if (hit(brush1)) {
    playSound(kTap);
    pulse(bottle10, 0.8f);
    pulse(brush1, 0.8f);
    activeTool = 5;
    brush1->setZ(10);
  } else if (hit(tweezersThumb)) {
    tweezersThumb->setVisible(false);
    if (tweezers) {
      tweezers->setPosition(tweezersThumb->position());
      tweezers->setVisible(true);
      tweezers->runAction(sequence(scaleTo(kPulseHalf, avg), scaleTo(kPulseHalf, avg)));
    }
    playSound(kTap);
    if (brushTip) brushTip->setScale(0.3f * avg);
    activeTool = 7;
    tweezersThumb->setZ(10);
  } else if (hit(pimpleToolThumb)) {
    if (pimpleToolPicks == 1) {
      stopAllSounds();
      playSound("pimples_are_gone.mp3");
    }
    ++pimpleToolPicks;
    pulse(pimpleTool, 0.8f);
    playSound(kTap);
    pimpleToolThumb->setVisible(false);
    if (pimpleTool) pimpleTool->setPosition(touchPoint);
    activeTool = 8;
    if (brushTip) brushTip->setScale(0.3f * avg);
    pimpleToolThumb->setZ(10);
  } else if (hit(cucumber1) && cucumber1->tag() != 1 && cucumber1->runningActionCount() == 0) {
    pulse(cucumber1, 0.8f);
    playSound(kTap);
    cucumber1->setPicture("spa_use_cuke.png");
    activeTool = 9;
    cucumber1->setZ(10);
    StopeEneyBlink();
  } else if (hit(cucumber2) && cucumber2->tag() != 1 && cucumber2->runningActionCount() == 0) {
    pulse(cucumber2, 0.8f);
    playSound(kTap);
    cucumber2->setPicture("spa_use_cuke.png");
    activeTool = 10;
    cucumber2->setZ(10);
    StopeEneyBlink();
  } else if (hit(steamerThumb)) {
    if (steamer) steamer->setPosition(touchPoint);
    pulse(steamer, 0.8f);
    playSound(kTap);
    steamerThumb->setVisible(false);
    if (brushTip) brushTip->setScale(avg);
    activeTool = 11;
    if (steam) {
      steam->setPosition(touchPoint.x, touchPoint.y + 50 * fy);
      steam->setVisible(true);
    }
    steamerThumb->setZ(50);
    if (steam) steam->setZ(51);
  }
}

void Spa::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  GAME_LOG("touch ended %f %f", touchPoint.x, touchPoint.y);
  strokePoint = lastStrokePoint = {0, 0};
  Director::current()->audio().stopEffect(effectId);
  isEffectPlaying = 0;
  releaseTool();
}

void Spa::clearProgress() {
  strokeCount = 0;
  for (int i = 1; i <= 30; ++i)
    if (coverSpot[i]) coverSpot[i]->setTag(0);
}

void Spa::releaseTool() {
  const float fx = fitScaleX(), fy = fitScaleY();
  switch (activeTool) {
    case 1:
      clearProgress();
      EyeBlink();
      if (soapFoam) soapFoam->setTag(0);
      activeTool = 0;
      if (sponge) {
        sponge->setZ(11);
        sponge->setPosition(kSpongeRest.x * fx, kSpongeRest.y * fy);
        sponge->setScale(kSpongeRestScale * fx, kSpongeRestScale * fy);
      }
      break;
    case 2:
      if (showerSpray) showerSpray->setPosition(kSprayParked);
      if (showerHead) {
        showerHead->setPicture("shower1_mask.png");
        showerHead->setZ(10);
        showerHead->setPosition(kShowerRest.x * fx, kShowerRest.y * fy);
      }
      EyeBlink();
      activeTool = 0;
      break;
    case 3:
      clearProgress();
      activeTool = 0;
      if (towel) {
        towel->setZ(10);
        towel->setPicture("spa_towel_panel.png");
        towel->setPosition(kTowelRest.x * fx, kTowelRest.y * fy);
      }
      EyeBlink();
      break;
    case 4:
      clearProgress();
      EyeBlink();
      if (faceMask1) faceMask1->setTag(0);
      activeTool = 0;
      if (brush2) {
        brush2->setZ(10);
        brush2->setPosition(kBrushRest.x * fx, kBrushRest.y * fy);
      }
      break;
    case 5:
      clearProgress();
      if (faceMask2) faceMask2->setTag(0);
      activeTool = 0;
      EyeBlink();
      if (brush1) {
        brush1->setZ(10);
        brush1->setPosition(kBrushRest.x * fx, kBrushRest.y * fy);
      }
      break;
    case 7:
      if (tweezersThumb) tweezersThumb->setVisible(true);
      if (tweezers) tweezers->setVisible(false);
      activeTool = 0;
      EyeBlink();
      if (tweezersThumb) tweezersThumb->setZ(10);
      break;
    case 8:
      if (pimpleToolThumb) pimpleToolThumb->setScale(1.0f);
      if (pimpleTool) pimpleTool->setPosition(kPimpleToolParked.x * fx, kPimpleToolParked.y * fy);
      if (pimpleToolThumb) pimpleToolThumb->setVisible(true);
      activeTool = 0;
      EyeBlink();
      if (pimpleToolThumb) pimpleToolThumb->setZ(10);
      break;
    case 9:
    case 10: {
      Sprite* slice = activeTool == 9 ? cucumber1 : cucumber2;
      if (!slice || slice->tag() == 1) break;
      slice->setPicture("spa_panel_cuke.png");
      float x = activeTool == 9 ? kSlice1X : kSlice2X;
      activeTool = 0;
      slice->setZ(10);
      slice->setPosition(x * fx + kSliceXOffset, kSliceDropY * fy);
      break;
    }
    case 11:
      if (steam) steam->setVisible(false);
      if (steamerThumb) steamerThumb->setVisible(true);
      if (steam) steam->setPosition(kSteamParked);
      if (brushTip) brushTip->setPosition(kSteamParked);
      if (steamer) steamer->setPosition(kSteamerParked.x * fx, kSteamerParked.y * fy);
      activeTool = 0;
      if (steamerThumb) steamerThumb->setZ(10);
      break;
    default: break;
  }
}

void Spa::useCumcumbar() {
  if (!cucumber1) return;
  const float fx = fitScaleX(), fy = fitScaleY();
  cucumber1->setTag(0);
  cucumber1->setPosition(kSlice1X * fx + kSliceXOffset, kSliceBackY * fy);
  cucumber1->setPicture("spa_panel_cuke.png");
  cucumber1->runAction(scaleTo(kSliceGrowTime, (fx + fy) / 2));
}

void Spa::useCumcumbar2() {
  if (!cucumber2) return;
  const float fx = fitScaleX(), fy = fitScaleY();
  cucumber2->setTag(0);
  cucumber2->setPosition(kSlice2X * fx + kSliceXOffset, kSliceBackY * fy);
  cucumber2->setPicture("spa_panel_cuke.png");
  cucumber2->runAction(scaleTo(kSliceGrowTime, (fx + fy) / 2));
}
