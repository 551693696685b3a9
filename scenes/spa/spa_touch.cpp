// What a touch on the spa picks up, where a drag takes it, and what lifting
// the finger puts back: the tool rows (spa_tools.h) say each of these.
#include "app/fit_scale.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "scenes/spa/spa_tools.h"

using namespace engine;

namespace {

constexpr float kSpongeRestScale = 0.9f;

}  // namespace

bool Spa::onTouchBegan(Touch& touch, Event&) {
  Vec2 gl = touch.location();
  Vec2 toolPoint = toolLayer ? toolLayer->convertToNodeSpace(gl) : gl;
  touchPoint = convertToNodeSpace(gl);
  // A drag's first stroke starts where the finger came down.
  strokePoint = lastStrokePoint = touchPoint;
  tapNextButton();
  tapArrowNext(toolPoint);
  tapArrowPrev(toolPoint);
  pickUpTool(toolPoint);
  return true;
}

// The first tool whose panel picture is under the finger is taken, unless
// its row lets one further down take the touch over.
void Spa::pickUpTool(Vec2 toolPoint) {
  for (const SpaTool* tool : spaTools()) {
    Sprite* panel = this->*tool->panel;
    if (!panel || !panel->boundingBox().contains(toolPoint)) continue;
    if (tool->takeable && !tool->takeable(*panel)) continue;
    activeTool = tool->id;
    tool->pickUp(*this);
    if (!tool->othersMayTakeOver) return;
  }
}

void Spa::onTouchMoved(Touch& touch, Event&) {
  Vec2 gl = touch.location();
  Vec2 toolPoint = toolLayer ? toolLayer->convertToNodeSpace(gl) : gl;
  touchPoint = convertToNodeSpace(gl);
  strokePoint = touchPoint;
  if (const SpaTool* tool = findSpaTool(activeTool)) tool->move(*this, toolPoint);
}

void Spa::onTouchEnded(Touch& touch, Event&) {
  updateTouchPoint(touch);
  GAME_LOG("touch ended %f %f", touchPoint.x, touchPoint.y);
  strokePoint = lastStrokePoint = {0, 0};
  Director::current()->audio().stopEffect(effectId);
  isEffectPlaying = 0;
  releaseTool();
}

void Spa::releaseTool() {
  const SpaTool* tool = findSpaTool(activeTool);
  if (!tool) return;
  const float fx = fitScaleX(), fy = fitScaleY();
  const ToolRelease& row = tool->release;
  Sprite* panel = this->*tool->panel;
  // A slice that lies on an eye has ended its drag there; it stays.
  if (row.staysOnEye && (!panel || panel->tag() == 1)) return;
  if (row.clearsProgress) clearProgress();
  if (row.preparedMark && this->*row.preparedMark) (this->*row.preparedMark)->setTag(0);
  for (const Parking& p : row.parks)
    if (p.node && p.node(*this)) p.node(*this)->setPosition(p.fit ? Vec2{p.at.x * fx, p.at.y * fy} : p.at);
  if (row.showsPanel && panel) panel->setVisible(true);
  if (row.hides && row.hides(*this)) row.hides(*this)->setVisible(false);
  if (panel) {
    panel->setZ(row.z);
    if (row.picture) panel->setPicture(row.picture);
    if (row.restY) panel->setPosition(tool->rest.x * fx + tool->rest.shiftX, *row.restY * fy);
    if (row.scale == RestScale::Fit09) panel->setScale(kSpongeRestScale * fx, kSpongeRestScale * fy);
    if (row.scale == RestScale::One) panel->setScale(1.0f);
  }
  activeTool = kNoTool;
  openEyes();
  updateHint();
}
