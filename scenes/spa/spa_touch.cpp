// What a touch on the spa picks up, and what lifting the finger puts back.
#include <array>
#include <optional>

#include "app/build_table.h"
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

// A picture moved out of sight on release, at a point multiplied by (fx, fy) or not.
struct Parking {
  Node* (*node)(Spa&) = nullptr;
  Vec2 at;
  bool fit = false;
};

enum class RestScale { Kept, Fit09, One };

// What releasing each tool puts back: the panel picture (or thumbnail) gets
// its z-order, picture, rest position (times fx, fy, plus a shift) and scale;
// the hand-held pictures are parked or hidden.
struct ReleaseRow {
  int tool;
  Sprite* Spa::*panel;
  int z;
  const char* picture;
  std::optional<Vec2> restAt;
  float restShiftX;
  RestScale restScale;
  bool showsPanel;  // the panel picture comes back into sight
  Node* (*hidden)(Spa&);
  std::array<Parking, 3> parked;
  bool clearsProgress;            // cover-spot marks and strokeCount
  Sprite* Spa::*preparedMark;     // the canvas-preparation mark cleared
  bool blinks;
  bool staysOnEye;                // slices: nothing happens once on an eye
};

const ReleaseRow kReleases[] = {
    {Spa::kSponge, &Spa::sponge, 11, nullptr, kSpongeRest, 0, RestScale::Fit09, false, nullptr, {},
     true, &Spa::soapFoam, true, false},
    {Spa::kShowerHead, &Spa::showerHead, 10, "shower1_mask.png", kShowerRest, 0, RestScale::Kept, false, nullptr,
     {Parking{on<&Spa::showerSpray>, kSprayParked, false}}, false, nullptr, true, false},
    {Spa::kTowel, &Spa::towel, 10, "spa_towel_panel.png", kTowelRest, 0, RestScale::Kept, false, nullptr, {},
     true, nullptr, true, false},
    {Spa::kBrush2, &Spa::brush2, 10, nullptr, kBrushRest, 0, RestScale::Kept, false, nullptr, {},
     true, &Spa::faceMask1, true, false},
    {Spa::kBrush1, &Spa::brush1, 10, nullptr, kBrushRest, 0, RestScale::Kept, false, nullptr, {},
     true, &Spa::faceMask2, true, false},
    {Spa::kTweezers, &Spa::tweezersThumb, 10, nullptr, std::nullopt, 0, RestScale::Kept, true,
     on<&Spa::tweezers>, {}, false, nullptr, true, false},
    {Spa::kPimpleTool, &Spa::pimpleToolThumb, 10, nullptr, std::nullopt, 0, RestScale::One, true,
     nullptr, {Parking{on<&Spa::pimpleTool>, kPimpleToolParked, true}}, false, nullptr, true, false},
    {Spa::kSlice1, &Spa::cucumber1, 10, "spa_panel_cuke.png", Vec2{kSlice1X, kSliceDropY}, kSliceXOffset,
     RestScale::Kept, false, nullptr, {}, false, nullptr, false, true},
    {Spa::kSlice2, &Spa::cucumber2, 10, "spa_panel_cuke.png", Vec2{kSlice2X, kSliceDropY}, kSliceXOffset,
     RestScale::Kept, false, nullptr, {}, false, nullptr, false, true},
    {Spa::kSteamer, &Spa::steamerThumb, 10, nullptr, std::nullopt, 0, RestScale::Kept, true,
     on<&Spa::steam>,
     {Parking{on<&Spa::steam>, kSteamParked, false}, Parking{on<&Spa::brushTip>, kSteamParked, false},
      Parking{on<&Spa::steamer>, kSteamerParked, true}},
     false, nullptr, false, false},
};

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
    activeTool = kSponge;
    sponge->setZ(11);
  }
  if (hit(showerHead)) {
    playSound(kTap);
    pulse(showerHead, 0.8f);
    showerHead->setPicture("shower2_mask.png");
    if (showerSpray) {
      showerSpray->setPosition(showerHead->positionX() - 50 * fx, showerHead->positionY() + 100 * fy);
    }
    activeTool = kShowerHead;
    if (stepNo == 1) activePage = 1;
    if (showerSpray) showerSpray->setVisible(true);
    showerHead->setZ(10);
  } else if (hit(towel)) {
    pulse(towel, 0.8f);
    playSound(kTap);
    towel->setPicture("spa_toweluse.png");
    towel->setZ(15);
    activeTool = kTowel;
  } else if (hit(brush2)) {
    stopAllSounds();
    pulse(bottle2, 0.8f);
    pulse(brush2, 0.8f);
    playSound(kTap);
    activeTool = kBrush2;
    brush2->setZ(10);
  } else if (hit(brush1)) {
    playSound(kTap);
    pulse(bottle10, 0.8f);
    pulse(brush1, 0.8f);
    activeTool = kBrush1;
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
    activeTool = kTweezers;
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
    activeTool = kPimpleTool;
    if (brushTip) brushTip->setScale(0.3f * avg);
    pimpleToolThumb->setZ(10);
  } else if (hit(cucumber1) && cucumber1->tag() != 1 && cucumber1->runningActionCount() == 0) {
    pulse(cucumber1, 0.8f);
    playSound(kTap);
    cucumber1->setPicture("spa_use_cuke.png");
    activeTool = kSlice1;
    cucumber1->setZ(10);
    StopeEneyBlink();
  } else if (hit(cucumber2) && cucumber2->tag() != 1 && cucumber2->runningActionCount() == 0) {
    pulse(cucumber2, 0.8f);
    playSound(kTap);
    cucumber2->setPicture("spa_use_cuke.png");
    activeTool = kSlice2;
    cucumber2->setZ(10);
    StopeEneyBlink();
  } else if (hit(steamerThumb)) {
    if (steamer) steamer->setPosition(touchPoint);
    pulse(steamer, 0.8f);
    playSound(kTap);
    steamerThumb->setVisible(false);
    if (brushTip) brushTip->setScale(avg);
    activeTool = kSteamer;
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
  const ReleaseRow* row = nullptr;
  for (const ReleaseRow& r : kReleases)
    if (r.tool == activeTool) row = &r;
  if (!row) return;
  Sprite* panel = this->*row->panel;
  // A slice that lies on an eye has ended its drag there; it stays.
  if (row->staysOnEye && (!panel || panel->tag() == 1)) return;
  if (row->clearsProgress) clearProgress();
  if (row->preparedMark && this->*row->preparedMark) (this->*row->preparedMark)->setTag(0);
  for (const Parking& p : row->parked)
    if (p.node && p.node(*this)) p.node(*this)->setPosition(p.fit ? Vec2{p.at.x * fx, p.at.y * fy} : p.at);
  if (row->showsPanel && this->*row->panel) (this->*row->panel)->setVisible(true);
  if (row->hidden && row->hidden(*this)) row->hidden(*this)->setVisible(false);
  if (panel) {
    panel->setZ(row->z);
    if (row->picture) panel->setPicture(row->picture);
    if (row->restAt) panel->setPosition(row->restAt->x * fx + row->restShiftX, row->restAt->y * fy);
    if (row->restScale == RestScale::Fit09) panel->setScale(kSpongeRestScale * fx, kSpongeRestScale * fy);
    if (row->restScale == RestScale::One) panel->setScale(1.0f);
  }
  activeTool = kNoTool;
  if (row->blinks) EyeBlink();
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
