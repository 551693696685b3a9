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

// A thumbnail range and what choosing in it does. Items go on the face at
// once with a burst; painted colours only arm their tool.
struct ChoiceRow {
  int tagBase;
  int32_t* selection;
  SpriteMember faceSprite;  // items: the sprite that shows the choice, else null
  const char* picture;      // items: its numbered picture
  Vec2 burstAt;             // items (hair computes its own)
  SpriteMember armedTool;   // painted colours: the tool armed, else null
};

const ChoiceRow kChoices[] = {
    {100, &eyeBallNo, &makeUp::eyeballSprite, "eyeball_main_%d.png", {403.47f, 635.3f}, nullptr},
    {200, &hair, &makeUp::hairSprite, "main_hair_%d.png", {}, nullptr},
    {300, &eyeLesh, &makeUp::eyelashSprite, "eyelesh_makeup_%d.png", {399.97f, 645.28f}, nullptr},
    {400, &eyeShadow, nullptr, nullptr, {}, &makeUp::eyeShadowBrush},
    {500, &faceshadow, nullptr, nullptr, {}, &makeUp::blushBrush},
    {600, &lips, nullptr, nullptr, {}, &makeUp::lipstickTool},
    {700, &earring1, &makeUp::earringSprite, "makeup_earring_%d.png", {405.96f, 492.53f}, nullptr},
    {800, &nackless1, &makeUp::necklaceSprite, "nacklece_makeup_%d.png", {400.47f, 369.23f}, nullptr},
};

constexpr int kArmed = 1;
// Every slide of a category icon, out or home, carries this tag, so that a
// page shown while the last turn's slides still run can stop them first.
constexpr int kIconSlideTag = 7002;

ActionPtr iconSlide(Vec2 to) {
  ActionPtr slide = sequence(delay(kSlideDelay), moveTo(kSlideSeconds, to));
  slide->setTag(kIconSlideTag);
  return slide;
}
constexpr int kUnarmed = 0;

}  // namespace

void makeUp::openCategory(const Category& category) {
  (this->*category.icon)->runAction(sequence(scaleTo(kPulseSeconds, 0.8f), scaleTo(kPulseSeconds, 1.0f)));
  playSound("Tap_Button.mp3");
  if (category.tool == &makeUp::eyeShadowBrush) lipstickTool->setTag(kUnarmed);
  if (category.tool && (this->*category.tool)->tag() == kArmed) {
    takeUpTool(category.toolNo);
    return;
  }
  for (ScrollView* strip : itemStrips) strip->setPosition(kParkedX, category.parkedY.value_or(strip->positionY()));
  itemStrip(category.strip)->setPosition(kStrips[static_cast<size_t>(category.strip - 1)].shownAt);
  sidePanel->setVisible(true);
}

void makeUp::parkStrips(float y) {
  for (ScrollView* strip : itemStrips) strip->setPosition(kParkedX, y);
}

void makeUp::buttonPressed(Button* sender, TouchEventType eventType) {
  // A press that the strip turned into a scroll, or that ended off the button, reports Cancelled.
  if (eventType != TouchEventType::Ended) return;
  blushBrush->setTag(kUnarmed);
  lipstickTool->setTag(kUnarmed);
  eyeShadowBrush->setTag(kUnarmed);
  const int n = sender->tag();
  GAME_LOG("thumbnail %d", n);
  playSound("btn_click.mp3");
  for (const ChoiceRow& row : kChoices) {
    if (n <= row.tagBase || n >= row.tagBase + 100) continue;
    const int chosen = n - row.tagBase;
    *row.selection = chosen;
    if (row.armedTool) {
      if (row.armedTool == &makeUp::lipstickTool) {
        lipstickIcon->setPicture(numberedPicture("Lipstic_move_%d.png", lips));
        lipstickTool->setPicture(numberedPicture("Lipstic_move_%d.png", lips));
      }
      (this->*row.armedTool)->setTag(kArmed);
      return;
    }
    Sprite* sprite = this->*row.faceSprite;
    sprite->setPicture(numberedPicture(row.picture, chosen));
    Vec2 burstAt = row.burstAt;
    if (sprite == hairSprite)
      burstAt = {hairSprite->positionX(), hairSprite->positionY() + hairSprite->contentSize().height / 2 - 130};
    addBurst(burstAt);
    playSound("dianti2.mp3");
    return;
  }
}

void makeUp::addBurst(Vec2 position) {
  ParticleSystemNode* burst = ParticleSystemNode::create("ToolCompleteParticle.plist");
  if (!burst) return;
  burst->setName("burst");
  burst->setPosition(position);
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
}

void makeUp::slideIconsOut(int page, bool toTheLeft) {
  const float SX = fitScaleX();
  for (const IconRow& row : kIcons) {
    if (row.page != page) continue;
    Sprite* icon = this->*row.member;
    std::optional<float> x;
    if (toTheLeft)
      x = -100 * SX;
    else if (row.exitRightX != 0)
      x = row.exitRightX * SX;  // the last page's icons stay until MoveToPrev moves them
    if (x) icon->runAction(iconSlide({*x, icon->positionY()}));
  }
}

void makeUp::slideHome(Sprite* icon, size_t homeIndex) {
  icon->runAction(iconSlide(iconHomes[homeIndex]));
}

void makeUp::MoveToNext() {
  for (const IconRow& row : kIcons) {
    (this->*row.member)->stopActionsByTag(kIconSlideTag);
    (this->*row.member)->setPositionX(row.offRightX);
  }
  for (size_t i = 0; i < kIcons.size(); ++i)
    if (kIcons[i].page == pageNo) slideHome(this->*kIcons[i].member, i);
}

void makeUp::MoveToPrev() {
  for (const IconRow& row : kIcons) {
    (this->*row.member)->stopActionsByTag(kIconSlideTag);
    (this->*row.member)->setPositionX(row.offLeftX);
  }
  for (size_t i = 0; i < kIcons.size(); ++i)
    if (kIcons[i].page == pageNo) slideHome(this->*kIcons[i].member, i);
}
