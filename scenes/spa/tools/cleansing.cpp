// The cleansing tools of pages 1 to 3: the sponge that lays the foam, the
// shower head that rinses it off and wets the face, the towel that dries it.
#include <algorithm>

#include "app/build_table.h"
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/core/log.h"
#include "engine/particles/particle_node.h"
#include "scenes/spa/spa_tools.h"

using namespace engine;

namespace {

constexpr const char* kTap = "Tap_Button.mp3";
constexpr int kSpongeSpots = 30, kShowerSpots = 28;
constexpr int kSprayZ = 500;
// Dust fades by 5 per newly covered spot while above 10.
constexpr int kDustStep = 5, kDustFloor = 10;
// The shower wets the face by 5 per move up to 250; the towel dries it by 1 per move down to 30.
constexpr int kShowerWetStep = 5, kShowerWetUpTo = 249;
constexpr int kTowelDryTo = 30;
constexpr Vec2 kShowerStrokeOffset{-15, 150};
// Outside the visible area: the spray keeps running there (it is not hidden).
constexpr Vec2 kSprayParked{102100, 1542};  // unscaled

// Takes one step per call and stops at the floor: from 255, 49 calls lead to 10, and further calls
// change nothing. The last jump to 0 for dust and dust2a is made by moveShower when the rinse is
// complete. Dust already at 0, as after restoreWork, stays there.
void fadeDust(Sprite* dust, const char* logFormat) {
  if (!dust) return;
  int o = dust->opacity();
  if (o > kDustFloor) dust->setOpacity(static_cast<uint8_t>(o - kDustStep));
  if (dust->opacity() == 1) dust->setOpacity(0);
  GAME_LOG(logFormat, static_cast<int>(dust->opacity()));
}

// A missing node counts as no overlap, so callers need no null check of their own.
bool overlaps(const Node* a, const Node* b) { return a && b && a->boundingBox().intersects(b->boundingBox()); }

}  // namespace

struct SpaCleansing {
  static const SpaTool kRows[];

  static void pickUpSponge(Spa& spa) {
    playSound(kTap);
    spa.pulse(spa.sponge, 0.9f);
    spa.sponge->setZ(11);
  }

  static void moveSponge(Spa& spa, Vec2 toolPoint) {
    if (spa.sponge) spa.sponge->setPosition(toolPoint);
    // The foam's tag records that photo_init has run, so it runs on the first move and not again
    // while the tag stays 1. It must come before the stroke below.
    if (spa.soapFoam && spa.soapFoam->tag() != 1) {
      spa.soapFoam->setTag(1);
      spa.photo_init();
    }
    spa.brushStroke({0, 0}, spa.soapFoam, Spa::MaskDraw::PerDab, true);
    spa.scanCoverSpots("flag -> %d", [&spa] {
      // The test is for equality, so the finish belongs to the 30th spot and is not repeated at a
      // higher count. Until then the foam sprite is not shown from here.
      if (spa.strokeCount != kSpongeSpots) return;
      if (spa.soapFoam) spa.soapFoam->setVisible(true);
      spa.treatmentDone(Spa::Treatment::kFoam, "awesome.mp3");
    });
    spa.treatmentSound(spa.sponge, spa.soapFoam, "facial_mask.mp3");
  }

  static void pickUpShower(Spa& spa) {
    const float fx = fitScaleX(), fy = fitScaleY();
    playSound(kTap);
    spa.pulse(spa.showerHead, 0.8f);
    spa.showerHead->setPicture("shower2_mask.png");
    // The spray was left far outside the view, so it is brought to the head before it is shown.
    // The head's panel position goes through laidOut first: a result of (410, 150) with both
    // factors 1 puts the spray at (360, 250).
    if (spa.showerSpray) {
      const Vec2 head = spa.laidOut(spa.showerHead->position());
      spa.showerSpray->setPosition(head.x - 50 * fx, head.y + 100 * fy);
    }
    // moveShower picks the dust to fade by activePage, not by stepNo. On later steps the value is
    // left as it was.
    if (spa.stepNo == 1) spa.activePage = 1;
    if (spa.showerSpray) spa.showerSpray->setVisible(true);
    spa.showerHead->setZ(10);
  }

  // The finger drives three nodes: the spray, the sensor secondBrushTip and the head's picture. In
  // the second branch the spray and the sensor are placed from the laidOut point but the head from
  // the raw tool point, so their offsets cannot be interchanged.
  static void moveShower(Spa& spa, Vec2 toolPoint) {
    if (spa.showerSpray) spa.showerSpray->setZ(kSprayZ);
    const float tallRaise = static_cast<float>(Isiphone5POS);
    const Vec2 touchPoint = spa.touchPoint;
    if (isIphone5) {
      if (spa.showerSpray) spa.showerSpray->setPosition(touchPoint.x - 30, touchPoint.y + 130);
      if (spa.secondBrushTip) spa.secondBrushTip->setPosition(touchPoint);
      if (spa.showerHead) spa.showerHead->setPosition(toolPoint.x - 10, toolPoint.y + 90);
    } else {
      const Vec2 laidOut = spa.laidOut(toolPoint);
      if (spa.showerSpray) spa.showerSpray->setPosition(laidOut.x - 40, laidOut.y + 120 - tallRaise);
      if (spa.secondBrushTip) spa.secondBrushTip->setPosition(laidOut.x - 180, laidOut.y - 360);
      if (spa.showerHead) spa.showerHead->setPosition(toolPoint.x - 10, toolPoint.y + 80 + tallRaise);
    }
    GAME_LOG("Which %d", spa.activePage);
    spa.brushStroke(kShowerStrokeOffset, nullptr, Spa::MaskDraw::Once, false);
    spa.scanCoverSpots("flag-> %d", [&spa] {
      if (spa.strokeCount == kShowerSpots) {
        // The finished rinse wipes the painted foam or mask off the canvas. Its bit also decides
        // what a later visit brings back: without it, keptOf drops the foam and mask treatments.
        // Dust set to 0 here is left alone by the fadeDust calls that follow.
        spa.clearCanvas();
        spa.treatmentDone(Spa::Treatment::kRinse);
        if (spa.activePage == 1) {
          if (spa.dust) spa.dust->setOpacity(0);
        } else if (spa.activePage == 3) {
          if (spa.dust2a) spa.dust2a->setOpacity(0);
        }
      }
      if (spa.activePage == 1) {
        GAME_LOG("Come....");
        fadeDust(spa.dust, "di1 -> %d");
      }
      if (spa.activePage == 3) fadeDust(spa.dust2a, "di2 -> %d");
      if (spa.activePage == 3) fadeDust(spa.dust2b, "di3 -> %d");
    });
    Sprite** drops = spa.waterDrop;
    // The first drop speaks for all ten. From 0 it takes 50 moves to reach 250, where the wetting
    // stops. The cap at 255 protects a drop that is more opaque than the first from wrapping round
    // to a low value.
    if (drops[1] && drops[1]->opacity() <= kShowerWetUpTo)
      for (int i = 1; i <= 10; ++i)
        if (drops[i]) drops[i]->setOpacity(static_cast<uint8_t>(std::min(255, drops[i]->opacity() + kShowerWetStep)));
    spa.treatmentSound(spa.showerHead, spa.faceMask1, "p3_steam_face.mp3");
  }

  static void pickUpTowel(Spa& spa) {
    spa.pulse(spa.towel, 0.8f);
    playSound(kTap);
    spa.towel->setPicture("spa_toweluse.png");
    spa.towel->setZ(15);
  }

  static void moveTowel(Spa& spa, Vec2 toolPoint) {
    const float tallRaise = static_cast<float>(Isiphone5POS);
    if (spa.secondBrushTip) spa.secondBrushTip->setPosition(spa.touchPoint.x, spa.touchPoint.y + 60 - tallRaise);
    // The towel is on the tool layer, which sits lower on tall screens: placed
    // by the tool point it stays under the finger on every frame shape.
    if (spa.towel) spa.towel->setPosition(toolPoint);
    Sprite** drops = spa.waterDrop;
    // The foam's bounding box serves as the face area here, also on pages without the sponge, and
    // the foam need not be visible for it.
    if (overlaps(spa.secondBrushTip, spa.soapFoam) && drops[1]) {
      // From 250 it takes 220 moves on the face to reach 30, and the move that gets there also
      // finishes the treatment below. That test needs the exact value, so the step of 1 matters:
      // steps of 3 would go from 31 to 28 and never finish. Drops already below 30 are left alone,
      // so a dry face does not finish again.
      if (drops[1]->opacity() > kTowelDryTo)
        for (int i = 1; i <= 10; ++i)
          if (drops[i]) drops[i]->setOpacity(static_cast<uint8_t>(std::max(0, drops[i]->opacity() - 1)));
      if (drops[1]->opacity() == kTowelDryTo) {
        spa.setDropOpacity(0);
        spa.treatmentDone(Spa::Treatment::kDry, "awesome.mp3");
      }
    }
    spa.treatmentSound(spa.towel, spa.soapFoam, "bubble_on_face.mp3");
  }
};

// The shower head and the towel are their own panel pictures: the pick-up swaps in the picture for
// use and the release puts the panel one back.
const SpaTool SpaCleansing::kRows[] = {
    {.id = Spa::kSponge,
     .panel = &Spa::sponge,
     .pages = onPages({1}),
     .rest = {.x = 170},
     .props = {PanelProp{.member = &Spa::bottle1}},
     // A shower head under the sponge takes the touch from it.
     .othersMayTakeOver = true,
     .pickUp = pickUpSponge,
     .move = moveSponge,
     .release = {.z = 11, .restY = 230, .scale = RestScale::Fit09, .preparedMark = &Spa::soapFoam}},
    {.id = Spa::kShowerHead,
     .panel = &Spa::showerHead,
     .pages = onPages({1, 2, 3}),
     .rest = {.x = 410},
     .pickUp = pickUpShower,
     .move = moveShower,
     .release = {.picture = "shower1_mask.png",
                 .restY = 150,
                 .parks = {Parking{.node = on<&Spa::showerSpray>, .at = kSprayParked}}}},
    {.id = Spa::kTowel,
     .panel = &Spa::towel,
     .pages = onPages({1, 2, 3, 5}),
     .rest = {.x = 625},
     // Beside the steamer; let go there, it still goes back to 625.
     .aside = {.page = 5, .x = 652},
     .pickUp = pickUpTowel,
     .move = moveTowel,
     .release = {.picture = "spa_towel_panel.png", .restY = 146, .clearsProgress = true}},
};

std::span<const SpaTool> cleansingTools() { return SpaCleansing::kRows; }
