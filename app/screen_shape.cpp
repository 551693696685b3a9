#include "app/screen_shape.h"

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/scene/director.h"

namespace {

constexpr float kTallSquash = 0.75f;     // the 9:16 layout's squash
constexpr float kTallCover = 1.35f;      // the 9:16 backdrop's height over the design's
constexpr float kUniformWithin = 0.99f;  // closer to 3:4 than this needs no squash

ScreenShape g_shape;

// Frame pixels per layer unit along y.
float pixelsPerLayerUnitY() {
  engine::Director* d = engine::Director::current();
  if (!d) return 1;
  const engine::Size frame = d->frameSize(), win = d->winSize();
  return win.height > 0 ? g_shape.squash * frame.height / win.height : 1;
}

float pixelsPerLayerUnitX() {
  engine::Director* d = engine::Director::current();
  if (!d) return 1;
  const engine::Size frame = d->frameSize(), win = d->winSize();
  return win.width > 0 ? frame.width / win.width : 1;
}

engine::Insets insets() {
  engine::Director* d = engine::Director::current();
  return d ? d->safeInsets() : engine::Insets{};
}

}  // namespace

ScreenShape shapeOfFrame(engine::Size frame, bool tall) {
  const float base = tall ? kTallSquash : 1.0f;
  if (frame.width >= frame.height || frame.height <= 0)
    return {.squash = base, .extra = 0, .cover = tall ? kTallCover : 1};
  // A design point as tall as it is wide: the frame's y stretch times the
  // squash equals its x stretch.
  const engine::Size design = designSizeFor(frame);
  float squash = (frame.width * design.height) / (design.width * frame.height);
  if (squash > kUniformWithin) squash = 1;
  if (squash == base) return {.squash = base, .extra = 0, .cover = tall ? kTallCover : 1};
  const float half = design.height / 2;
  return {.squash = squash,
          .extra = half / squash - half / base,
          .cover = tall ? kTallCover * (kTallSquash / squash) : 1 / squash};
}

void measureScreenShape(engine::Size frame) { g_shape = shapeOfFrame(frame, isIphone5); }

const ScreenShape& screenShape() { return g_shape; }
void resetScreenShape() { g_shape = {}; }

float topRaise() { return static_cast<float>(Isiphone5POS) + g_shape.extra - insets().top / pixelsPerLayerUnitY(); }

float bottomDrop() { return g_shape.extra - insets().bottom / pixelsPerLayerUnitY(); }

float safeLeft() { return insets().left / pixelsPerLayerUnitX(); }
float safeRight() { return insets().right / pixelsPerLayerUnitX(); }
