// The tools of page 4: tweezers for the six stray eyebrow hairs and the
// pimple tool for the ten pimples. Both are thumbnails on the panel that
// stand for a larger picture while held.
#include "app/build_table.h"
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/actions/action.h"
#include "scenes/spa/spa_tools.h"

using namespace engine;

namespace {

constexpr const char* kTap = "Tap_Button.mp3";
constexpr float kPulseHalf = 0.2f;
constexpr int kHairs = 6, kPimples = 10;
constexpr float kHairFallTime = 1.0f, kHairFallY = -200;
constexpr float kPluckFrame = 0.2f;
constexpr Vec2 kPimpleToolParked{496871232, 145.593079f};

}  // namespace

// Each pick-up hides the thumbnail and places the large picture. Each move then carries
// spa.brushTip along as the hit sensor at the tool's working end. A tag of 1 on a hair or pimple
// means it is gone; Spa::keepWork reads that tag and Spa::restoreWork sets it again.
struct SpaBlemishes {
  static const SpaTool kRows[];

  static void pickUpTweezers(Spa& spa) {
    const float avg = (fitScaleX() + fitScaleY()) / 2;
    spa.tweezersThumb->setVisible(false);
    if (spa.tweezers) {
      spa.tweezers->setPosition(spa.laidOut(spa.tweezersThumb->position()));
      spa.tweezers->setVisible(true);
      spa.tweezers->runAction(sequence(scaleTo(kPulseHalf, avg), scaleTo(kPulseHalf, avg)));
    }
    playSound(kTap);
    // moveTweezers tests hairs against this sprite's bounding box, so the scale decides how close
    // a hair must be. The steamer uses the same sprite at the full avg scale, so the size has to
    // be set at each pick-up.
    if (spa.brushTip) spa.brushTip->setScale(0.3f * avg);
    spa.tweezersThumb->setZ(10);
  }

  static void moveTweezers(Spa& spa, Vec2 toolPoint) {
    const float fx = fitScaleX();
    const Vec2 touchPoint = spa.touchPoint;
    if (spa.tweezers) spa.tweezers->setPosition(touchPoint);
    Sprite* tipSensor = spa.brushTip;
    if (!tipSensor) return;
    // The sensor stands well to the left of the finger: with fx 1, a touch at x 500 puts it at x
    // 290 in this branch and at x 300 in the other.
    if (isIphone5)
      tipSensor->setPosition(touchPoint.x - 210 * fx, touchPoint.y + 25);
    else
      tipSensor->setPosition(touchPoint.x - 200 * fx, spa.laidOut(toolPoint).y + 25);
    Rect tip = tipSensor->boundingBox();
    for (int i = 1; i <= kHairs; ++i) {
      Sprite* hair = spa.browHair[i];
      // A plucked hair stays in sight while it falls, so the tag keeps it from being counted
      // twice. The hair's position, not its whole box, must lie in the tip.
      if (!hair || hair->tag() == 1 || !tip.contains(hair->position())) continue;
      playSound("plucker_Use.mp3");
      spa.countPluck();
      if (spa.tweezers)
        spa.tweezers->runAction(animate({"browclipper3_mask.png", "browclipper_3_mask.png"}, kPluckFrame));
      hair->setTag(1);
      hair->setZ(10);
      hair->runAction(moveTo(kHairFallTime, {hair->positionX(), kHairFallY}));
      // restoreWork starts the counter at the hairs already gone: with four restored, two more
      // plucks finish the treatment.
      if (++spa.browHairCounter == kHairs) {
        spa.browHairCounter = 0;
        spa.treatmentDone(Spa::Treatment::kHairs);
      }
    }
  }

  static void pickUpPimpleTool(Spa& spa) {
    const float avg = (fitScaleX() + fitScaleY()) / 2;
    // The voice belongs to the pick-up that finds the counter at 1. The sounds are stopped before
    // the tap is played, so the tap is not cut off.
    if (spa.pimpleToolPicks == 1) {
      stopAllSounds();
      playSound("pimples_are_gone.mp3");
    }
    ++spa.pimpleToolPicks;
    spa.pulse(spa.pimpleTool, 0.8f);
    playSound(kTap);
    spa.pimpleToolThumb->setVisible(false);
    if (spa.pimpleTool) spa.pimpleTool->setPosition(spa.touchPoint);
    if (spa.brushTip) spa.brushTip->setScale(0.3f * avg);
    spa.pimpleToolThumb->setZ(10);
  }

  static void movePimpleTool(Spa& spa, Vec2 toolPoint) {
    const Vec2 touchPoint = spa.touchPoint;
    if (spa.pimpleTool) spa.pimpleTool->setPosition(toolPoint);
    Sprite* tipSensor = spa.brushTip;
    if (!tipSensor) return;
    const Vec2 laidOut = spa.laidOut(toolPoint);
    if (isIphone5)
      tipSensor->setPosition(touchPoint.x - 10, touchPoint.y + 212);
    else
      tipSensor->setPosition(laidOut.x - 15, laidOut.y + 210);
    Rect tip = tipSensor->boundingBox();
    for (int i = 1; i <= kPimples; ++i) {
      Sprite* p = spa.pimple[i];
      // A hidden pimple keeps its position and would still match the tip, so the tag has to rule
      // it out.
      if (!p || p->tag() == 1 || !tip.contains(p->position())) continue;
      playSound("Tap_Button.mp3");
      p->setTag(1);
      p->setVisible(false);
      if (++spa.pimpleCounter == kPimples) {
        spa.pimpleCounter = 0;
        spa.treatmentDone(Spa::Treatment::kPimples, "fantastic.mp3");
      }
    }
  }
};

// On release the tweezers are hidden but the pimple tool is only parked, so pickUpTweezers must
// show its picture again while pickUpPimpleTool just moves it.
const SpaTool SpaBlemishes::kRows[] = {
    {.id = Spa::kTweezers,
     .panel = &Spa::tweezersThumb,
     .pages = onPages({4}),
     .rest = {.x = 330},
     .pickUp = pickUpTweezers,
     .move = moveTweezers,
     .release = {.showsPanel = true, .hides = on<&Spa::tweezers>}},
    {.id = Spa::kPimpleTool,
     .panel = &Spa::pimpleToolThumb,
     .pages = onPages({4}),
     .rest = {.x = 516.871246f},
     .pickUp = pickUpPimpleTool,
     .move = movePimpleTool,
     .release = {.scale = RestScale::One,
                 .showsPanel = true,
                 .parks = {Parking{.node = on<&Spa::pimpleTool>, .at = kPimpleToolParked, .fit = true}}}},
};

std::span<const SpaTool> blemishTools() { return SpaBlemishes::kRows; }
