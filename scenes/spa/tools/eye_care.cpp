// The tools of page 5: two cucumber slices that a drag lays on a free eye,
// and the steamer that wets the face and blows the slices off, after which
// they grow back on the plate.
#include "app/build_table.h"
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/particles/particle_node.h"
#include "scenes/spa/spa_tools.h"

using namespace engine;

namespace {

constexpr const char* kTap = "Tap_Button.mp3";
// The eye rectangles in the scene layer (not scaled): left and right as seen on screen.
constexpr Rect kLeftEye{262, 600, 87, 77};
constexpr Rect kRightEye{423, 600, 87, 77};
// Where a slice lies on an eye (tool layer as the layout places it, unscaled),
// on ordinary and on tall screens.
constexpr float kLeftEyeSliceX = 280, kRightEyeSliceX = 480;
constexpr float kEyeSliceY = 630, kTallEyeSliceY = 740;
// A slice dropped away from the eyes goes back at y 215; one blown off grows back at y 200 (times fy).
constexpr float kSliceDropY = 215, kSliceBackY = 200;
constexpr float kSliceGrowTime = 0.3f;
// The steamer wets the face by 1 per move; past 239 the drops are full.
constexpr int kSteamFullFrom = 239;
constexpr float kBlowTime = 0.7f, kBlowPause = 0.3f, kBlowY = -200;
// Outside the visible area (the steam unscaled, the steamer times fx, fy).
constexpr Vec2 kSteamParked{12344, 12345};
constexpr Vec2 kSteamerParked{419873, 185};

// A slice lying on an eye, or still pulsing or flying, cannot be taken.
bool onPlateAndStill(const Sprite& slice) { return slice.tag() != 1 && slice.runningActionCount() == 0; }

}  // namespace

struct SpaEyeCare {
  static const SpaTool kRows[];

  // Both eyes covered is the first treatment of the page; the hint moves on
  // at each slice that lands (the release of a slice on an eye does nothing).
  static void landed(Spa& spa) {
    if (spa.slice1Eye != 0 && spa.slice2Eye != 0) spa.treatmentsDone |= static_cast<unsigned>(Spa::Treatment::kSlices);
    spa.updateHint();
  }

  static void pickUpSlice(Spa& spa, Sprite* slice) {
    spa.pulse(slice, 0.8f);
    playSound(kTap);
    slice->setPicture("spa_use_cuke.png");
    slice->setZ(10);
    spa.StopeEneyBlink();
  }
  static void pickUpSlice1(Spa& spa) { pickUpSlice(spa, spa.cucumber1); }
  static void pickUpSlice2(Spa& spa) { pickUpSlice(spa, spa.cucumber2); }

  static void moveSlice1(Spa& spa, Vec2 toolPoint) { moveSlice(spa, 1, toolPoint); }
  static void moveSlice2(Spa& spa, Vec2 toolPoint) { moveSlice(spa, 2, toolPoint); }

  static void moveSlice(Spa& spa, int slice, Vec2 toolPoint) {
    Sprite* self = slice == 1 ? spa.cucumber1 : spa.cucumber2;
    int& myEye = slice == 1 ? spa.slice1Eye : spa.slice2Eye;
    const int otherEye = slice == 1 ? spa.slice2Eye : spa.slice1Eye;
    if (!self) return;
    self->setPosition(toolPoint);
    if (spa.brushTip) spa.brushTip->setPosition(spa.touchPoint);
    if (slice == 1 && spa.eyesClosed) spa.eyesClosed->setVisible(true);
    if (!spa.brushTip) return;
    const float eyeY = (isIphone5 ? kTallEyeSliceY : kEyeSliceY) + spa.panelDrop;
    Rect tip = spa.brushTip->boundingBox();
    if (tip.intersects(kLeftEye) && otherEye != 1) {
      playSound("Tap_Button.mp3");
      myEye = 1;
      spa.activeTool = Spa::kNoTool;  // the drag ends: the slice stays on the eye
      self->setTag(1);
      self->setPosition(kLeftEyeSliceX, eyeY);
      landed(spa);
    }
    if (tip.intersects(kRightEye) && self->tag() != 1 && otherEye != 2) {
      playSound("Tap_Button.mp3");
      myEye = 2;
      spa.activeTool = Spa::kNoTool;
      self->setTag(1);
      self->setPosition(kRightEyeSliceX, eyeY);
      if (spa.eyesClosed) spa.eyesClosed->setVisible(true);
      landed(spa);
    }
  }

  static void pickUpSteamer(Spa& spa) {
    const float fy = fitScaleY(), avg = (fitScaleX() + fy) / 2;
    const Vec2 touchPoint = spa.touchPoint;
    if (spa.steamer) spa.steamer->setPosition(touchPoint);
    spa.pulse(spa.steamer, 0.8f);
    playSound(kTap);
    spa.steamerThumb->setVisible(false);
    if (spa.brushTip) spa.brushTip->setScale(avg);
    if (spa.steam) {
      spa.steam->setPosition(touchPoint.x, touchPoint.y + 50 * fy);
      spa.steam->setVisible(true);
    }
    spa.steamerThumb->setZ(50);
    if (spa.steam) spa.steam->setZ(51);
  }

  static void moveSteamer(Spa& spa, Vec2 toolPoint) {
    const float fx = fitScaleX(), fy = fitScaleY();
    Sprite** drops = spa.waterDrop;
    if (spa.brushTip) spa.brushTip->setPosition(toolPoint.x, spa.laidOut(toolPoint).y * fy);
    if (spa.steam) spa.steam->setPosition(toolPoint.x, toolPoint.y + 60 * fy);
    if (spa.steamer) spa.steamer->setPosition(toolPoint);
    const bool overFace =
        spa.brushTip && spa.faceMask1 && spa.brushTip->boundingBox().intersects(spa.faceMask1->boundingBox());
    // Full drops stay full, and the voice is not repeated until they are lowered again.
    if (drops[1] && drops[1]->opacity() < 255) {
      for (int i = 1; i <= 10; ++i)
        if (drops[i] && drops[i]->opacity() < 255) drops[i]->setOpacity(drops[i]->opacity() + 1);
      if (drops[1]->opacity() > kSteamFullFrom) {
        spa.setDropOpacity(255);
        spa.treatmentDone(Spa::Treatment::kSteam, "wow_its_amazing.mp3");
      }
    }
    spa.treatmentSound(spa.brushTip, spa.faceMask1, "p3_steam_face.mp3");
    if (!overFace) return;
    if (spa.slice1Eye == 1)
      blowSliceOff(spa, 1, {191 * fx, 160 * fy});
    else if (spa.slice2Eye == 1)
      blowSliceOff(spa, 2, {291 * fx, 160 * fy});
    if (spa.slice1Eye == 2)
      blowSliceOff(spa, 1, {241 * fx, 160 * fy});
    else if (spa.slice2Eye == 2)
      blowSliceOff(spa, 2, {341 * fx, 160 * fy});
  }

  static void blowSliceOff(Spa& spa, int slice, Vec2 restPoint) {
    Sprite* self = slice == 1 ? spa.cucumber1 : spa.cucumber2;
    (slice == 1 ? spa.slice1Eye : spa.slice2Eye) = 0;
    if (!self) return;
    self->setTag(2);
    self->setZ(10);
    Spa* s = &spa;
    auto back = slice == 1 ? callFunc([s] { s->useCumcumbar(); }) : callFunc([s] { s->useCumcumbar2(); });
    self->runAction(sequence(moveTo(kBlowTime, {self->positionX(), kBlowY * fitScaleY()}), delay(kBlowPause),
                             scaleTo(0, 0.0f), moveTo(0, restPoint), std::move(back)));
    playSound("cucumber_eye.mp3");
  }

  static const PanelRest& restOf(int id);

  // A slice grows back at its rest on the plate.
  static void growBack(Sprite* slice, int id) {
    if (!slice) return;
    const float fx = fitScaleX(), fy = fitScaleY();
    const PanelRest& rest = restOf(id);
    slice->setTag(0);
    slice->setPosition(rest.x * fx + rest.shiftX, kSliceBackY * fy);
    slice->setPicture("spa_panel_cuke.png");
    slice->runAction(scaleTo(kSliceGrowTime, (fx + fy) / 2));
  }
};

const SpaTool SpaEyeCare::kRows[] = {
    {.id = Spa::kSlice1,
     .panel = &Spa::cucumber1,
     .pages = onPages({5}),
     .rest = {.x = 251, .shiftX = -90, .y = 200},
     .props = {PanelProp{.member = &Spa::plate, .rest = PanelRest{.x = 301, .shiftX = -90}},
               PanelProp{.member = &Spa::plateTop, .rest = PanelRest{.x = 301, .shiftX = -90}}},
     .takeable = onPlateAndStill,
     .pickUp = pickUpSlice1,
     .move = moveSlice1,
     .release = {.picture = "spa_panel_cuke.png", .restY = kSliceDropY, .staysOnEye = true}},
    {.id = Spa::kSlice2,
     .panel = &Spa::cucumber2,
     .pages = onPages({5}),
     .rest = {.x = 351, .shiftX = -90, .y = 200},
     .takeable = onPlateAndStill,
     .pickUp = pickUpSlice2,
     .move = moveSlice2,
     .release = {.picture = "spa_panel_cuke.png", .restY = kSliceDropY, .staysOnEye = true}},
    {.id = Spa::kSteamer,
     .panel = &Spa::steamerThumb,
     .pages = onPages({5}),
     .rest = {.x = 440},
     .pickUp = pickUpSteamer,
     .move = moveSteamer,
     .release = {.showsPanel = true,
                 .hides = on<&Spa::steam>,
                 .parks = {Parking{.node = on<&Spa::steam>, .at = kSteamParked},
                           Parking{.node = on<&Spa::brushTip>, .at = kSteamParked},
                           Parking{.node = on<&Spa::steamer>, .at = kSteamerParked, .fit = true}}}},
};

std::span<const SpaTool> eyeCareTools() { return SpaEyeCare::kRows; }

const PanelRest& SpaEyeCare::restOf(int id) {
  for (const SpaTool& row : kRows)
    if (row.id == id) return row.rest;
  return kRows[0].rest;  // both slices have their row above
}

void Spa::useCumcumbar() { SpaEyeCare::growBack(cucumber1, kSlice1); }

void Spa::useCumcumbar2() { SpaEyeCare::growBack(cucumber2, kSlice2); }
