// Dragging the tools of pages 4 and 5: tweezers for the stray hairs, the
// pimple tool, the two cucumber slices and the steamer that blows them off.
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/particles/particle_node.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

// The picture arrays are used from index 1, so these are also the last indexes of the loops.
constexpr int kHairs = 6, kPimples = 10;
constexpr float kHairFallTime = 1.0f, kHairFallY = -200;
constexpr float kPluckFrame = 0.2f;
// The eye rectangles in the scene layer (not scaled): left and right as seen on screen.
constexpr Rect kLeftEye{262, 600, 87, 77};
// Spans x 423 to 510, and the left one 262 to 349. A tip wider than the 74 between them can touch
// both at once, which moveSlice has to settle.
constexpr Rect kRightEye{423, 600, 87, 77};
// Where a slice lies on an eye (tool layer, unscaled), on ordinary and on tall screens.
constexpr float kLeftEyeSliceX = 280, kRightEyeSliceX = 480;
constexpr float kEyeSliceY = 630, kTallEyeSliceY = 740;
// The steamer wets the face by 1 per move; past 239 the drops are full.
constexpr int kSteamFullFrom = 239, kSteamOpensEyesUpTo = 244;
constexpr float kBlowTime = 0.7f, kBlowPause = 0.3f, kBlowY = -200;

}  // namespace

// brushTip serves as the plucking point, set off to the left of the finger. A hair is taken when
// its position lies inside the tip's box; overlapping pictures are not enough.
void Spa::moveTweezers(Vec2 toolPoint) {
  const float fx = fitScaleX();
  if (tweezers) tweezers->setPosition(touchPoint);
  if (!brushTip) return;
  if (isIphone5)
    brushTip->setPosition(touchPoint.x - 210 * fx, touchPoint.y + 25);
  else
    brushTip->setPosition(touchPoint.x - 200 * fx, toolPoint.y + 25);
  Rect tip = brushTip->boundingBox();
  for (int i = 1; i <= kHairs; ++i) {
    Sprite* hair = browHair[i];
    if (!hair || hair->tag() == 1 || !tip.contains(hair->position())) continue;
    playSound("plucker_Use.mp3");
    if (tweezers) tweezers->runAction(animate({"browclipper3_mask.png", "browclipper_3_mask.png"}, kPluckFrame));
    // Tag 1 marks the hair as plucked: it is not counted again while it falls, and photo_init
    // leaves it out of the face copy.
    hair->setTag(1);
    hair->setZ(10);
    hair->runAction(moveTo(kHairFallTime, {hair->positionX(), kHairFallY}));
    // Each hair adds one, over as many moves as it takes. The sixth gives the reward and sets the
    // count back to 0.
    if (++browHairCounter == kHairs) {
      browHairCounter = 0;
      completionBurst();
      playSound("test4.mp3");
    }
  }
}

void Spa::movePimpleTool(Vec2 toolPoint) {
  if (pimpleTool) pimpleTool->setPosition(toolPoint);
  if (!brushTip) return;
  // The tip sits about 210 above the finger, so the pimple being treated is not the spot under the
  // touch.
  if (isIphone5)
    brushTip->setPosition(touchPoint.x - 10, touchPoint.y + 212);
  else
    brushTip->setPosition(toolPoint.x - 15, toolPoint.y + 210);
  Rect tip = brushTip->boundingBox();
  for (int i = 1; i <= kPimples; ++i) {
    Sprite* p = pimple[i];
    if (!p || p->tag() == 1 || !tip.contains(p->position())) continue;
    playSound("Tap_Button.mp3");
    p->setTag(1);
    p->setVisible(false);
    if (++pimpleCounter == kPimples) {
      pimpleCounter = 0;
      // Passing false makes completionBurst play its own two sounds before the burst is added.
      completionBurst(false);
    }
  }
}

void Spa::moveSlice(int slice, Vec2 toolPoint) {
  Sprite* self = slice == 1 ? cucumber1 : cucumber2;
  // A reference, so that setting myEye below writes the slice's own member; the other eye is only
  // read. 0 means on no eye, 1 left, 2 right.
  int& myEye = slice == 1 ? slice1Eye : slice2Eye;
  const int otherEye = slice == 1 ? slice2Eye : slice1Eye;
  if (!self) return;
  self->setPosition(toolPoint);
  if (brushTip) brushTip->setPosition(touchPoint);
  if (slice == 1 && eyesClosed) eyesClosed->setVisible(true);
  if (!brushTip) return;
  const float eyeY = isIphone5 ? kTallEyeSliceY : kEyeSliceY;
  Rect tip = brushTip->boundingBox();
  // An eye already held by the other slice is refused, so two slices never share one.
  if (tip.intersects(kLeftEye) && otherEye != 1) {
    playSound("Tap_Button.mp3");
    myEye = 1;
    activeTool = kNoTool;  // the drag ends: the slice stays on the eye
    self->setTag(1);
    self->setPosition(kLeftEyeSliceX, eyeY);
  }
  // The tag test stops a slice that has just landed on the left eye from moving on to the right in
  // the same call. A tip from x 340 to 430 touches both and stays left, unless the other slice is
  // there.
  if (tip.intersects(kRightEye) && self->tag() != 1 && otherEye != 2) {
    playSound("Tap_Button.mp3");
    myEye = 2;
    activeTool = kNoTool;
    self->setTag(1);
    self->setPosition(kRightEyeSliceX, eyeY);
    if (eyesClosed) eyesClosed->setVisible(true);
  }
}

void Spa::moveSteamer(Vec2 toolPoint) {
  const float fx = fitScaleX(), fy = fitScaleY();
  // Placed before overFace is worked out, because the tip's box is what is compared with the face.
  if (brushTip) brushTip->setPosition(toolPoint.x, toolPoint.y * fy);
  if (steam) steam->setPosition(toolPoint.x, toolPoint.y + 60 * fy);
  if (steamer) steamer->setPosition(toolPoint);
  const bool overFace = brushTip && faceMask1 && brushTip->boundingBox().intersects(faceMask1->boundingBox());
  if (overFace && waterDrop[1] && waterDrop[1]->opacity() <= kSteamOpensEyesUpTo && eyesClosed)
    eyesClosed->setVisible(false);
  // Full drops stay full, and the voice is not repeated until they are lowered again.
  if (waterDrop[1] && waterDrop[1]->opacity() < 255) {
    for (int i = 1; i <= 10; ++i)
      if (waterDrop[i] && waterDrop[i]->opacity() < 255) waterDrop[i]->setOpacity(waterDrop[i]->opacity() + 1);
    // From 0 this is reached on the 240th move: the drops jump from 240 to 255, which closes the
    // outer test and keeps the voice to one playing.
    if (waterDrop[1]->opacity() > kSteamFullFrom) {
      setDropOpacity(255);
      playSound("wow_its_amazing.mp3");
    }
  }
  treatmentSound(brushTip, faceMask1, "p3_steam_face.mp3");
  if (!overFace) return;
  // One slice at most is on an eye, so else is enough here. The two eyes are tested separately, so
  // a single move can blow off both slices.
  if (slice1Eye == 1)
    blowSliceOff(1, {191 * fx, 160 * fy});
  else if (slice2Eye == 1)
    blowSliceOff(2, {291 * fx, 160 * fy});
  if (slice1Eye == 2)
    blowSliceOff(1, {241 * fx, 160 * fy});
  else if (slice2Eye == 2)
    blowSliceOff(2, {341 * fx, 160 * fy});
}

// Frees the eye at once, even without a picture, so the following moves of the steamer do not
// start the fall again.
void Spa::blowSliceOff(int slice, Vec2 restPoint) {
  Sprite* self = slice == 1 ? cucumber1 : cucumber2;
  (slice == 1 ? slice1Eye : slice2Eye) = 0;
  if (!self) return;
  self->setTag(2);
  self->setZ(10);
  auto back = slice == 1 ? callFunc([this] { useCumcumbar(); }) : callFunc([this] { useCumcumbar2(); });
  // The slice drops out of sight in 0.7 s and waits 0.3 s, then shrinks to nothing and jumps to
  // restPoint in no time. The callback therefore comes last, about one second after the blow, with
  // the slice already in place.
  self->runAction(sequence(moveTo(kBlowTime, {self->positionX(), kBlowY * fitScaleY()}), delay(kBlowPause),
                           scaleTo(0, 0.0f), moveTo(0, restPoint), std::move(back)));
  playSound("cucumber_eye.mp3");
}
