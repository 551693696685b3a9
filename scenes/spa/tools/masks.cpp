// The mask brushes: brush 2 paints the first face mask on page 2, brush 1 the
// second on page 3, each from its bottle, into the face copy in the canvas.
#include "scenes/spa/spa_tools.h"

using namespace engine;

namespace {

constexpr const char* kTap = "Tap_Button.mp3";
constexpr int kMaskSpots = 28;
constexpr Vec2 kBrushStrokeOffset{-10, 59};

}  // namespace

// Both brushes share moveBrush and differ in their mask, their bottle and the order of scan and
// stroke.
struct SpaMasks {
  static const SpaTool kRows[];

  // The sounds are stopped before the tap is played; the other way round the tap would be silenced
  // too.
  static void pickUpBrush2(Spa& spa) {
    stopAllSounds();
    spa.pulse(spa.bottle2, 0.8f);
    spa.pulse(spa.brush2, 0.8f);
    playSound(kTap);
    spa.brush2->setZ(10);
  }

  static void pickUpBrush1(Spa& spa) {
    playSound(kTap);
    spa.pulse(spa.bottle10, 0.8f);
    spa.pulse(spa.brush1, 0.8f);
    spa.brush1->setZ(10);
  }

  static void moveBrush2(Spa& spa, Vec2 toolPoint) { moveBrush(spa, spa.brush2, spa.faceMask1, toolPoint, false); }
  static void moveBrush1(Spa& spa, Vec2 toolPoint) { moveBrush(spa, spa.brush1, spa.faceMask2, toolPoint, true); }

  static void moveBrush(Spa& spa, Sprite* brush, Sprite* mask, Vec2 toolPoint, bool scanFirst) {
    if (brush) brush->setPosition(toolPoint);
    // The mask's tag of 1 means photo_init has run for it, so the canvas is not set up again on
    // each move. Without a mask the set-up is skipped, but the stroke and the scan still run.
    if (mask && mask->tag() != 1) {
      mask->setTag(1);
      spa.photo_init();
    }
    auto scan = [&] {
      spa.scanCoverSpots(scanFirst ? "flag -> %d" : "flag-> %d", [&spa, mask] {
        // Only a count of exactly 28 finishes the mask, so a higher count does not repeat the
        // voice.
        if (spa.strokeCount != kMaskSpots) return;
        if (mask) mask->setVisible(true);
        spa.treatmentDone(Spa::Treatment::kMask, "filing_good.mp3");
      });
    };
    // Brush 1 scans before its stroke, so its treatment can be reported done ahead of that move's
    // stroke; brush 2 strokes first.
    if (scanFirst) scan();
    spa.brushStroke(kBrushStrokeOffset, mask, Spa::MaskDraw::Once, true);
    if (!scanFirst) scan();
    spa.treatmentSound(brush, spa.faceMask2, "scrub_on_face.mp3");
  }
};

// Both brushes can rest at x 170 because they are on different pages. Each preparedMark names the
// same mask that moveBrush tags.
const SpaTool SpaMasks::kRows[] = {
    {.id = Spa::kBrush2,
     .panel = &Spa::brush2,
     .pages = onPages({2}),
     .rest = {.x = 170},
     .props = {PanelProp{.member = &Spa::bottle2}},
     .pickUp = pickUpBrush2,
     .move = moveBrush2,
     .release = {.restY = 200, .preparedMark = &Spa::faceMask1}},
    {.id = Spa::kBrush1,
     .panel = &Spa::brush1,
     .pages = onPages({3}),
     .rest = {.x = 170},
     .props = {PanelProp{.member = &Spa::bottle10}},
     .pickUp = pickUpBrush1,
     .move = moveBrush1,
     .release = {.restY = 200, .preparedMark = &Spa::faceMask2}},
};

std::span<const SpaTool> maskTools() { return SpaMasks::kRows; }
