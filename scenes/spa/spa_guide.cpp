// How the spa shows the child what to do next and that she did well: each
// page's treatments in the order the hint points at their tools, the reward
// and smile when one is done, the arrow's invitation once the page is, and
// the celebration at the end of the last page.
#include <iterator>

#include "app/fit_scale.h"
#include "app/screen.h"
#include "engine/actions/action.h"
#include "scenes/activity/guide.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

using Treatment = Spa::Treatment;

// A treatment of a page and the tool that does it.
struct PageStep {
  Treatment treatment;
  Node* (*tool)(Spa&);
};

template <Sprite* Spa::*member>
Node* toolOf(Spa& spa) {
  return spa.*member;
}

constexpr int kLastPage = 5;
struct PageSteps {
  PageStep steps[3];
  int count;
};

// The burst of a treatment done, where the completion burst always stood.
constexpr Vec2 kRewardAt{365, 615};  // times fx, fy
constexpr float kRewardScale = 1.8f;
// The smile holds this long; the next tool or the arrow is invited this long
// after a treatment, once the burst has been seen; the leave button after the
// celebration.
constexpr float kSmileTime = 1.6f, kInviteAfter = 0.8f, kInviteLeaveAfter = 2.2f;
constexpr int kSmileTag = 0x534d;
constexpr const char* kInviteKey = "inviteNext";
// The giggle comes on every second pluck.
constexpr const char* kGiggle = "giggle.mp3";
constexpr int kGiggleEvery = 2;

}  // namespace

struct SpaGuide {
  // The slice not yet on an eye.
  static Node* freeSlice(Spa& spa) { return spa.slice1Eye == 0 ? spa.cucumber1 : spa.cucumber2; }

  // Row p is page p; row 0 (no page) asks nothing.
  static const PageSteps& stepsOf(int page) {
    // clang-format off
    static const PageSteps kPages[kLastPage + 1] = {
        {},
        {.steps = {{Treatment::kFoam, toolOf<&Spa::sponge>}, {Treatment::kRinse, toolOf<&Spa::showerHead>},
                   {Treatment::kDry, toolOf<&Spa::towel>}}, .count = 3},
        {.steps = {{Treatment::kMask, toolOf<&Spa::brush2>}, {Treatment::kRinse, toolOf<&Spa::showerHead>},
                   {Treatment::kDry, toolOf<&Spa::towel>}}, .count = 3},
        {.steps = {{Treatment::kMask, toolOf<&Spa::brush1>}, {Treatment::kRinse, toolOf<&Spa::showerHead>},
                   {Treatment::kDry, toolOf<&Spa::towel>}}, .count = 3},
        {.steps = {{Treatment::kHairs, toolOf<&Spa::tweezersThumb>},
                   {Treatment::kPimples, toolOf<&Spa::pimpleToolThumb>}}, .count = 2},
        {.steps = {{Treatment::kSlices, freeSlice}, {Treatment::kSteam, toolOf<&Spa::steamerThumb>},
                   {Treatment::kDry, toolOf<&Spa::towel>}}, .count = 3},
    };
    // clang-format on
    return kPages[page >= 1 && page <= kLastPage ? page : 0];
  }
};

bool Spa::isDone(Treatment t) const {
  auto allTagged = [](Sprite* const* first, Sprite* const* last) {
    for (; first != last; ++first)
      if (*first && (*first)->tag() != 1) return false;
    return true;
  };
  // Plucked hairs and pressed pimples stay gone when the page is opened again.
  if (t == Treatment::kHairs) return allTagged(std::begin(browHair) + 1, std::end(browHair));
  if (t == Treatment::kPimples) return allTagged(std::begin(pimple) + 1, std::end(pimple));
  return (treatmentsDone & static_cast<unsigned>(t)) != 0;
}

bool Spa::pageDone() const {
  const PageSteps& page = SpaGuide::stepsOf(stepNo);
  if (page.count == 0) return false;
  for (int i = 0; i < page.count; ++i)
    if (!isDone(page.steps[i].treatment)) return false;
  return true;
}

Node* Spa::nextUseful() {
  const PageSteps& page = SpaGuide::stepsOf(stepNo);
  for (int i = 0; i < page.count; ++i)
    if (!isDone(page.steps[i].treatment)) return page.steps[i].tool(*this);
  if (page.count == 0) return nullptr;
  return stepNo < kLastPage ? static_cast<Node*>(arrowNext) : nextButton;
}

void Spa::updateHint() {
  if (hint) hint->setTarget(nextUseful());
}

void Spa::treatmentDone(Treatment t, const char* voice) {
  const bool wasDone = pageDone();
  treatmentsDone |= static_cast<unsigned>(t);
  const float fx = fitScaleX(), fy = fitScaleY();
  reward(this, {kRewardAt.x * fx, kRewardAt.y * fy}, kRewardScale * (fx + fy) / 2);
  smileAWhile();
  updateHint();
  const bool finale = !wasDone && pageDone() && stepNo == kLastPage;
  // The celebration's praise stands for the treatment's voice: the chime and one voice.
  if (finale)
    celebrate(this);
  else if (voice)
    playSound(voice);
  scheduleOnce(
      [this] {
        if (hint) hint->invite(nextUseful());
      },
      finale ? kInviteLeaveAfter : kInviteAfter, kInviteKey);
}

void Spa::smileAWhile() {
  if (!smile) return;
  smile->stopActionsByTag(kSmileTag);
  ActionPtr moment = sequence(show(), delay(kSmileTime), hide());
  moment->setTag(kSmileTag);
  smile->runAction(std::move(moment));
}

void Spa::countPluck() {
  if (++plucks % kGiggleEvery == 0) playSound(kGiggle);
}

std::vector<Node*> Spa::leftOutOfShare() {
  std::vector<Node*> controls = {toolPanel, nextButton};
  if (!toolLayer) return controls;
  // A slice lying on an eye is part of her look; the rest of the panel is not.
  for (Node* tool : toolLayer->children())
    if (!((tool == cucumber1 || tool == cucumber2) && tool->tag() == 1)) controls.push_back(tool);
  return controls;
}
