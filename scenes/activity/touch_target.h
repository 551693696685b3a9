// The area a finger may touch to press a control. A child's fingertip needs
// about 9 mm, which on a 5.5-inch 1080x1920 phone is some 140 pixels, or
// about 101 design points; smaller pictures keep their look but answer a
// touch over at least kMinTouchSide points around their centre.
#pragma once

#include <algorithm>

#include "engine/core/geometry.h"
#include "engine/scene/node.h"

inline constexpr float kMinTouchSide = 104;

inline engine::Rect grownToTouchSize(const engine::Rect& box, float side = kMinTouchSide) {
  float w = std::max(box.size.width, side), h = std::max(box.size.height, side);
  return {box.midX() - w / 2, box.midY() - h / 2, w, h};
}

// The control's bounding box in its parent's space, grown to a finger's size.
inline engine::Rect touchTarget(const engine::Node& control, float side = kMinTouchSide) {
  return grownToTouchSize(control.boundingBox(), side);
}
