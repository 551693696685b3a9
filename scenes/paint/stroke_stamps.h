// The stamps of a finger stroke: one per design unit of travel from the
// current point back towards the previous one, so a fast drag leaves no gaps.
//
// A stroke is capped at kMaxStrokeStamps stamps, spread evenly over it when
// it is longer: every stroke that stays on the screen (under 1300 units)
// keeps one stamp per unit, and no input, however far it jumps, can hang a
// frame or run a counter past its range. A length that is not finite (a
// coordinate at infinity) stamps once, at the current point.
#pragma once

#include <cmath>

#include "engine/core/geometry.h"

inline constexpr int kMaxStrokeStamps = 2048;

enum class StrokeEnd { Excluded, Included };

// Calls `stamp(point)` for each stamp from `from` towards `to`: at
// from + (to - from) * k / d for k = 0, 1, ... while k < d (Excluded) or
// k <= d (Included), d being the distance.
template <class F>
void forEachStrokeStamp(engine::Vec2 from, engine::Vec2 to, StrokeEnd end, F&& stamp) {
  const float d = from.distance(to);
  if (!std::isfinite(d)) {
    stamp(from);
    return;
  }
  if (d < static_cast<float>(kMaxStrokeStamps)) {
    const int n = end == StrokeEnd::Included ? static_cast<int>(std::floor(d)) + 1 : static_cast<int>(std::ceil(d));
    for (int k = 0; k < n; ++k) stamp(d > 0 ? from + (to - from) * (static_cast<float>(k) / d) : from);
    return;
  }
  const int n = kMaxStrokeStamps;
  const float last = end == StrokeEnd::Included ? static_cast<float>(n - 1) : static_cast<float>(n);
  for (int k = 0; k < n; ++k) stamp(from + (to - from) * (static_cast<float>(k) / last));
}

// True when a stamp at `p` can touch a canvas of `size` (with a margin of a
// canvas on every side): stamps farther out are not drawn, since they erase
// nothing and their boxes would be absurd numbers for the renderer.
inline bool stampReachesCanvas(engine::Vec2 p, engine::Size size) {
  return p.x > -size.width && p.x < 2 * size.width && p.y > -size.height && p.y < 2 * size.height;
}
