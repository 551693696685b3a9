// The five pages of the tool panel: the arrows, the slides in and out, the
// per-page reset, and the leave button that hands over to the make-up scene.
#include <cmath>
#include <vector>

#include "app/fit_scale.h"
#include "app/navigation.h"
#include "engine/actions/action.h"
#include "engine/scene/render_texture.h"
#include "scenes/activity/touch_target.h"
#include "scenes/spa/spa_tools.h"

using namespace engine;

namespace {

constexpr int kFirstPage = 1, kLastPage = 5;
constexpr uint8_t kArrowLive = 255, kArrowDim = 150;

// Page change timings: tools leave after 0.1 s in 0.2 s, the next page opens
// 0.3 s after the tap and comes in in 0.2 s; touches come back 0.2 s later.
constexpr float kSlideWait = 0.1f, kSlideTime = 0.2f, kOpenAfter = 0.3f, kTouchBackAfter = 0.2f;
constexpr float kOutLeftX = -200, kOutRightX = 1200;      // times fx
constexpr float kStartRightX = 1100, kStartLeftX = -300;  // times fx
constexpr int kSlideTag = 7001;

// The leave button squeezes to 0.8 and back in 0.2 s each, then the spa is left.
constexpr float kButtonSqueeze = 0.8f, kButtonHalf = 0.2f;
// The arrows pulse twice to 0.9 (unscaled), 0.2 s per half.
constexpr float kArrowPulse = 0.9f, kArrowHalf = 0.2f;

ActionPtr arrowPulse() {
  return sequence(scaleTo(kArrowHalf, kArrowPulse), scaleTo(kArrowHalf, 1.0f), scaleTo(kArrowHalf, kArrowPulse),
                  scaleTo(kArrowHalf, 1.0f));
}

bool live(Sprite* arrow) { return arrow && arrow->opacity() == kArrowLive; }

// A picture of the panel and where it comes to rest.
struct PagePicture {
  Sprite* Spa::*member;
  PanelRest rest;
};

// The pictures of `page`, each tool after its props; every panel picture for page 0.
std::vector<PagePicture> picturesOf(int page) {
  std::vector<PagePicture> pictures;
  for (const SpaTool* tool : spaTools()) {
    if (page != 0 && !(tool->pages & onPages({page}))) continue;
    for (const PanelProp& prop : tool->props)
      if (prop.member) pictures.push_back({prop.member, prop.rest.value_or(tool->rest)});
    pictures.push_back(
        {tool->panel, page != 0 && tool->aside.page == page ? PanelRest{.x = tool->aside.x} : tool->rest});
  }
  return pictures;
}

}  // namespace

bool Spa::tapNextButton() {
  if (!nextButton || !touchTarget(*nextButton).contains(touchPoint) || nextButton->runningActionCount() > 0)
    return false;
  setTouchOff();
  playSound("btn_click.mp3");
  const float fx = fitScaleX(), fy = fitScaleY();
  nextButton->runAction(sequence(scaleTo(kButtonHalf, kButtonSqueeze * fx, kButtonSqueeze * fy),
                                 scaleTo(kButtonHalf, fx, fy), callFunc([this] { Tap_prevLevel(); })));
  return true;
}

bool Spa::arrowAnswers(const Sprite& arrow, Vec2 toolPoint) const {
  if (arrow.boundingBox().contains(toolPoint)) return true;
  if (!touchTarget(arrow).contains(toolPoint)) return false;
  for (const SpaTool* tool : spaTools()) {
    const Sprite* panel = this->*tool->panel;
    if (panel && panel->visible() && panel->boundingBox().contains(toolPoint)) return false;
  }
  return true;
}

bool Spa::tapArrowNext(Vec2 toolPoint) {
  if (!arrowNext || !arrowPrev || !arrowAnswers(*arrowNext, toolPoint) || !live(arrowNext) ||
      arrowNext->runningActionCount() > 0 || arrowPrev->runningActionCount() > 0)
    return false;
  arrowNext->runAction(arrowPulse());
  setTouchOff();
  arrowPrev->setOpacity(kArrowLive);
  playSound("btn_click.mp3");
  if (stepNo == 4) arrowNext->setOpacity(kArrowDim);
  slidePageOut(kOutLeftX * fitScaleX());
  stepNo = std::min(stepNo + 1, kLastPage);
  scheduleOnce([this] { next_item(); }, kOpenAfter, "next_item");
  return true;
}

bool Spa::tapArrowPrev(Vec2 toolPoint) {
  if (!arrowNext || !arrowPrev || !arrowAnswers(*arrowPrev, toolPoint) || !live(arrowPrev) ||
      arrowNext->runningActionCount() > 0 || arrowPrev->runningActionCount() > 0)
    return false;
  arrowPrev->runAction(arrowPulse());
  playSound("btn_click.mp3");
  setTouchOff();
  arrowNext->setOpacity(kArrowLive);
  if (stepNo == 2) arrowPrev->setOpacity(kArrowDim);
  slidePageOut(kOutRightX * fitScaleX());
  stepNo = std::max(stepNo - 1, kFirstPage);
  scheduleOnce([this] { prev_item(); }, kOpenAfter, "prev_item");
  return true;
}

void Spa::slidePageOut(float toX) {
  if (stepNo < kFirstPage || stepNo > kLastPage) return;
  for (const PagePicture& p : picturesOf(stepNo)) {
    Sprite* tool = this->*p.member;
    if (!tool) continue;
    ActionPtr slide = sequence(delay(kSlideWait), moveTo(kSlideTime, {toX, tool->positionY()}));
    slide->setTag(kSlideTag);
    tool->runAction(std::move(slide));
  }
}

void Spa::openPage(float startX) {
  Reset();
  scheduleOnce([this] { setTouchOn(); }, kTouchBackAfter, "setTouchOn");
  // Every panel picture waits outside the screen; the slices at their page height.
  for (const PagePicture& p : picturesOf(0)) {
    Sprite* tool = this->*p.member;
    if (!tool) continue;
    // A slide-out that has not quite ended must not pull the tool back.
    tool->stopActionsByTag(kSlideTag);
    tool->setPosition(startX, p.rest.y.value_or(tool->positionY()));
  }
  if (stepNo < kFirstPage || stepNo > kLastPage) return;
  activePage = stepNo;
  treatmentsDone = 0;
  updateHint();
  const float fx = fitScaleX();
  for (const PagePicture& p : picturesOf(stepNo)) {
    Sprite* tool = this->*p.member;
    if (!tool) continue;
    Vec2 target{p.rest.x * fx + p.rest.shiftX, p.rest.y.value_or(tool->positionY())};
    ActionPtr slide = sequence(delay(0), moveTo(kSlideTime, target));
    slide->setTag(kSlideTag);
    tool->runAction(std::move(slide));
  }
}

void Spa::next_item() { openPage(kStartRightX * fitScaleX()); }

void Spa::prev_item() { openPage(kStartLeftX * fitScaleX()); }

void Spa::Reset() {
  EyeBlink();
  if (soapFoam) soapFoam->setVisible(false);
  if (faceMask2) faceMask2->setVisible(false);
  activePage = 0;
  // On page 3 the first face mask and the canvas stay: the mask painted on
  // page 2 is still on the face.
  if (stepNo != 3) {
    if (faceMask1) faceMask1->setVisible(false);
    if (canvas) {
      clearCanvas();
      canvas->setZ(-1);
    }
  }
  for (Sprite* slice : {cucumber1, cucumber2}) {
    if (!slice) continue;
    slice->setTag(0);
    slice->setPicture("spa_panel_cuke.png");
  }
  // Back on the plate, the slices leave both eyes free.
  slice1Eye = slice2Eye = 0;
  if (soapFoam) soapFoam->setTag(0);
  if (brushTip) brushTip->setScale((fitScaleX() + fitScaleY()) / 2);
  clearProgress();
  if (sponge) sponge->setTag(0);
  for (int i = 1; i <= 10; ++i)
    if (waterDrop[i]) waterDrop[i]->setOpacity(0);
}

void Spa::Tap_prevLevel() {
  movedOn = true;
  goTo(Destination::MakeUp);
}
