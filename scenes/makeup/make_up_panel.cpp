// The make-up scene's category panel: opening a category's strip, choosing a
// thumbnail, and turning the four pages of icons.
#include <optional>

#include "app/fit_scale.h"
#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/particles/particle_node.h"
#include "scenes/makeup/make_up.h"
#include "scenes/makeup/make_up_layout.h"

using namespace engine;
using namespace makeup_layout;

namespace {

// Every slide of a category icon, out or home, carries this tag, so that a
// page shown while the last turn's slides still run can stop them first.
constexpr int kIconSlideTag = 7002;

ActionPtr iconSlide(Vec2 to) {
  ActionPtr slide = sequence(delay(kSlideDelay), moveTo(kSlideSeconds, to));
  slide->setTag(kIconSlideTag);
  return slide;
}

}  // namespace

void makeUp::openCategory(const Category& category) {
  (this->*category.icons[0].member)->runAction(sequence(scaleTo(kPulseSeconds, 0.8f), scaleTo(kPulseSeconds, 1.0f)));
  playSound("Tap_Button.mp3");
  if (category.tool && category.tool->disarmsOnOpen) (this->*category.tool->disarmsOnOpen)->setTag(kUnarmed);
  if (category.tool && (this->*category.tool->held)->tag() == kArmed) {
    takeUpTool(category);
    return;
  }
  for (ScrollView* strip : itemStrips) strip->setPosition(kParkedX, category.parkedY.value_or(strip->positionY()));
  itemStrip(category.strip)->setPosition(stripShownAt(category));
  holdThumbnails(category.strip);
  sidePanel->setVisible(true);
  aimHint();  // a tool it disarmed needs no hint
}

void makeUp::parkStrips(float y) {
  for (ScrollView* strip : itemStrips) strip->setPosition(kParkedX, y);
  holdThumbnails(0);
}

// Only the strip on screen (0: none) holds its thumbnails: about 80 of them,
// 35 MB at 3x, most never seen in a visit. A parked strip lets go of them and
// loads them again, at once, when it opens.
void makeUp::holdThumbnails(int shownStrip) {
  for (const Category& category : kCategories) holdThumbnails(category, category.strip == shownStrip);
}

void makeUp::holdThumbnails(const Category& category, bool shown) {
  for (int i = 1; i <= category.stripRow.buttons; ++i)
    holdPicture(dynamic_cast<Button*>(
                    itemStrip(category.strip)->findByName(numberedName("itemButton", itemTag(category.strip, i)))),
                numberedPicture(category.stripRow.buttonPicture, i), shown);
}

void makeUp::buttonPressed(Button* sender, TouchEventType eventType) {
  // A press that the strip turned into a scroll, or that ended off the button, reports Cancelled.
  if (eventType != TouchEventType::Ended) return;
  for (const Category& category : kCategories)
    if (category.tool) (this->*category.tool->held)->setTag(kUnarmed);
  const int n = sender->tag();
  GAME_LOG("thumbnail %d", n);
  playSound("btn_click.mp3");
  const int chosen = n % 100;
  if (chosen < 0) return;
  for (const Category& category : kCategories) {
    if (itemTag(category.strip, 0) != n - chosen) continue;
    if (chosen == 0) {
      takeOff(category);
      return;
    }
    *category.selection = chosen;
    if (const std::optional<PaintedTool>& tool = category.tool) {
      (this->*tool->held)->setTag(kArmed);
      showChoiceOnTool(category, chosen);
      return;
    }
    Sprite* sprite = this->*category.item->faceSprite;
    sprite->setPicture(numberedPicture(category.item->picture, chosen));
    choiceMade(category, category.item->burstAt.value_or(
                             Vec2{sprite->positionX(), sprite->positionY() + sprite->contentSize().height / 2 - 130}));
    return;
  }
}

// The none tile: the girl shows what she showed before any choice, and so
// does the dress-up.
void makeUp::takeOff(const Category& category) {
  if (category.tool) {
    wipeColours(&category);
  } else {
    *category.selection = category.none;
    (this->*category.item->faceSprite)->setPicture(numberedPicture(category.item->picture, category.none));
  }
  playSound("Tap_Button.mp3");
  aimHint();
}

void makeUp::addBurst(Vec2 position) {
  ParticleSystemNode* burst = ParticleSystemNode::create("ToolCompleteParticle.plist");
  if (!burst) return;
  burst->setName("burst");
  burst->setPosition(position);
  burst->setAutoRemoveOnFinish(true);
  addChild(burst, 10);
}

// --- pages

void makeUp::showNextPage() {
  playSound("btn_click.mp3");
  sidePanel->setVisible(false);
  parkStrips(kParkedY);
  lipstickTool->setTag(kUnarmed);
  blushBrush->setTag(kUnarmed);
  slideIconsOut(pageNo, true);
  arrowPrev->setOpacity(kArrowActive);
  pageNo += 1;
  if (pageNo >= kLastPage) arrowNext->setOpacity(kArrowDimmed);
  scheduleOnce([this] { MoveToNext(); }, kPageTurnSeconds, "MoveToNext");
  aimHint();
}

void makeUp::showPrevPage() {
  sidePanel->setVisible(false);
  playSound("btn_click.mp3");
  lipstickTool->setTag(kUnarmed);
  blushBrush->setTag(kUnarmed);
  parkStrips(kParkedY);
  slideIconsOut(pageNo, false);
  arrowNext->setOpacity(kArrowActive);
  pageNo -= 1;
  if (pageNo <= 1) arrowPrev->setOpacity(kArrowDimmed);
  scheduleOnce([this] { MoveToPrev(); }, kPageTurnSeconds, "MoveToPrev");
  aimHint();
}

void makeUp::slideIconsOut(int page, bool toTheLeft) {
  const float SX = fitScaleX();
  for (const Category& category : kCategories) {
    if (category.page != page) continue;
    for (const IconRow& row : category.icons) {
      if (!row.member) continue;
      Sprite* icon = this->*row.member;
      std::optional<float> x;
      if (toTheLeft)
        x = -100 * SX;
      else if (row.exitRightX != 0)
        x = row.exitRightX * SX;  // the last page's icons stay until MoveToPrev moves them
      if (x) icon->runAction(iconSlide({*x, icon->positionY()}));
    }
  }
}

void makeUp::slideHome(Sprite* icon, size_t homeIndex) { icon->runAction(iconSlide(iconHomes[homeIndex])); }

void makeUp::MoveToNext() { parkIconsAndSlideHome(true); }
void makeUp::MoveToPrev() { parkIconsAndSlideHome(false); }

// Parks every icon off the right or the left edge and slides the icons of pageNo home.
void makeUp::parkIconsAndSlideHome(bool offTheRight) {
  for (const Category& category : kCategories)
    for (const IconRow& row : category.icons) {
      if (!row.member) continue;
      (this->*row.member)->stopActionsByTag(kIconSlideTag);
      (this->*row.member)->setPositionX(offTheRight ? row.offRightX : row.offLeftX);
    }
  size_t home = 0;
  for (const Category& category : kCategories)
    for (const IconRow& row : category.icons) {
      if (!row.member) continue;
      if (category.page == pageNo) slideHome(this->*row.member, home);
      ++home;
    }
}
