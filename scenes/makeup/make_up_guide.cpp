// The make-up scene's guide: a chosen colour shown on its brush, the idle
// hint that points at the next useful thing, the reward of a page or an area
// painted all over, the celebration when everything is done, and the look
// handed over (only what reached the face).
#include <cmath>

#include "app/game_state.h"
#include "engine/scene/director.h"
#include "scenes/activity/guide.h"
#include "scenes/makeup/make_up.h"
#include "scenes/makeup/make_up_layout.h"

using namespace engine;
using namespace makeup_layout;

namespace {

constexpr int kDabTag = 7101;

size_t indexOf(const makeUp::Category& category) { return static_cast<size_t>(&category - makeUp::kCategories.data()); }

uint32_t allSpots(const PaintedTool& tool) { return (1u << tool.spots.size()) - 1; }

Vec2 middleOf(const std::vector<Vec2>& spots) {
  Vec2 sum{};
  for (Vec2 spot : spots) sum = sum + spot;
  return spots.empty() ? sum : Vec2{sum.x / spots.size(), sum.y / spots.size()};
}

}  // namespace

void makeUp::startGuide() {
  for (const Category& category : kCategories) {
    if (!category.tool) continue;
    // What the last visit painted, as the build shows it.
    applied[indexOf(category)] = *category.selection;
    if (!category.tool->dab) continue;
    const ColourDab& dab = *category.tool->dab;
    for (SpriteMember tool : {category.tool->held, category.tool->panelIcon}) {
      Sprite* brush = this->*tool;
      Sprite* shown = addPicture(brush, brush->name() + "Colour", "Brush_100.png", dab.at, {dab.scale, dab.scale}, 1);
      if (!shown) continue;
      shown->setTag(kDabTag);
      shown->setVisible(false);  // until a colour is chosen in this visit
    }
  }
  hint = IdleHint::addTo(this);
  aimHint();
}

// The colour is on the tool on the frame of the choice, and the tool invites the finger.
void makeUp::showChoiceOnTool(const Category& category, int chosen) {
  const PaintedTool& tool = *category.tool;
  if (tool.showsColour) {
    (this->*tool.panelIcon)->setPicture(numberedPicture(tool.showsColour, chosen));
    (this->*tool.held)->setPicture(numberedPicture(tool.showsColour, chosen));
  }
  if (tool.dab && chosen >= 1 && chosen <= static_cast<int>(tool.dab->colours.size()))
    for (SpriteMember member : {tool.held, tool.panelIcon})
      if (Node* dab = (this->*member)->childByTag(kDabTag)) {
        dab->setColor(tool.dab->colours[static_cast<size_t>(chosen - 1)]);
        dab->setVisible(true);
      }
  if (hint) hint->invite(this->*tool.panelIcon);
  aimHint();
}

void makeUp::choiceMade(const Category& category, Vec2 burstAt) { progressMade(category, burstAt, true); }

void makeUp::colourApplied(const Category& category, int colour) {
  // Another colour counts its own spots; the same one, set up again after
  // another tool, goes on from the spots it painted.
  if (applied[indexOf(category)] != colour) spotsPainted[indexOf(category)] = 0;
  applied[indexOf(category)] = colour;
}

// A wiped colour is painted nowhere, and its brush shows no colour.
void makeUp::colourWiped(const Category& category) {
  const size_t i = indexOf(category);
  applied[i] = paintedAllOver[i] = *category.selection;
  spotsPainted[i] = 0;
  if (category.tool->dab)
    for (SpriteMember member : {category.tool->held, category.tool->panelIcon})
      if (Node* dab = (this->*member)->childByTag(kDabTag)) dab->setVisible(false);
}

void makeUp::markSpots(const Category& category, Vec2 stamp) {
  const std::vector<Vec2>& spots = category.tool->spots;
  for (size_t k = 0; k < spots.size(); ++k)
    if (std::hypot(stamp.x - spots[k].x, stamp.y - spots[k].y) < kSpotReach) spotsPainted[indexOf(category)] |= 1u << k;
}

void makeUp::checkAreaPainted(const Category& category) {
  const size_t i = indexOf(category);
  const PaintedTool& tool = *category.tool;
  if (tool.spots.empty() || spotsPainted[i] != allSpots(tool) || paintedAllOver[i] == applied[i]) return;
  paintedAllOver[i] = applied[i];
  progressMade(category, middleOf(tool.spots), false);
}

// A small burst for a choice, the reward for an area painted all over or a
// page done; the celebration once everything is done.
void makeUp::progressMade(const Category& category, Vec2 at, bool small) {
  const bool pageWasDone = pageDone(category.page);
  done[indexOf(category)] = true;
  if (small && (pageWasDone || !pageDone(category.page))) {
    addBurst(at);
    playSound("dianti2.mp3");
  } else {
    reward(this, at);
  }
  bool allDone = true;
  for (bool d : done) allDone = allDone && d;
  if (allDone && !celebrated) {
    celebrated = true;
    celebrate(this);
    scheduleOnce(
        [this] {
          if (hint) hint->invite(nextButton);
        },
        kCelebrationSeconds, "inviteToDressUp");
  }
  aimHint();
}

bool makeUp::pageDone(int page) const {
  for (const Category& category : kCategories)
    if (category.page == page && !done[indexOf(category)]) return false;
  return true;
}

// A colour chosen but not yet painted all over: its tool; else what this
// page still lacks; else the arrow towards a page that lacks something;
// else the way to the dress-up.
Node* makeUp::nextUseful() const {
  for (const Category& category : kCategories) {
    if (category.page != pageNo || !category.tool) continue;
    const bool armed = (this->*category.tool->held)->tag() == kArmed;
    if (armed && paintedAllOver[indexOf(category)] != *category.selection) return this->*category.tool->panelIcon;
  }
  for (const Category& category : kCategories)
    if (category.page == pageNo && !done[indexOf(category)]) return this->*category.icons[0].member;
  for (int page = pageNo + 1; page <= kLastPage; ++page)
    if (!pageDone(page)) return arrowNext;
  for (int page = 1; page < pageNo; ++page)
    if (!pageDone(page)) return arrowPrev;
  return nextButton;
}

void makeUp::aimHint() {
  if (hint) hint->setTarget(nextUseful());
}

void makeUp::keepOnlyWhatWasApplied() {
  for (const Category& category : kCategories)
    if (category.tool) *category.selection = applied[indexOf(category)];
}

void makeUp::onExit() {
  keepOnlyWhatWasApplied();
  Activity::onExit();
}
