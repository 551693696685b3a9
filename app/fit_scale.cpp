/*
 * Divides the director's current window size by the design size for that window's own orientation,
 * one axis at a time.
 */
#include "app/fit_scale.h"

#include "engine/scene/director.h"

engine::Size designSizeFor(engine::Size frame) {
  return {frame.width < frame.height ? 768.0f : 1024.0f, frame.width > frame.height ? 768.0f : 1024.0f};
}

float fitScaleX() {
  engine::Size win = engine::Director::current()->winSize();
  // An upright window 1536 wide divides by 768, giving 2.
  return win.width / designSizeFor(win).width;
}

float fitScaleY() {
  engine::Size win = engine::Director::current()->winSize();
  return win.height / designSizeFor(win).height;
}
