#include "app/fit_scale.h"

#include "engine/scene/director.h"

float fitScaleX() {
  engine::Size win = engine::Director::current()->winSize();
  return win.width < win.height ? win.width / 768.0f : win.width / 1024.0f;
}

float fitScaleY() {
  engine::Size win = engine::Director::current()->winSize();
  return win.width > win.height ? win.height / 768.0f : win.height / 1024.0f;
}
