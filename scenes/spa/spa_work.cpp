// The spa's unfinished work: leaving the spa for the selection (the back key,
// the settings' leave button) with work started and not finished keeps
// the page, its finished treatments and what is gone from her face in the
// game state; the next visit opens on that page with them done. A finished
// spa (its last page done), one not started, or one she went on from to the
// make-up with the leave button starts fresh.
//
// Kept simple: a treatment not finished starts over, and so does a painting
// (the foam, a mask) not yet rinsed off and the slices, as the canvas and
// the slices on her eyes are not kept.
#include "app/fit_scale.h"
#include "app/game_state.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

constexpr int kFirstPage = 1, kLastPage = 5;
constexpr int kHairs = 6, kPimples = 10;
constexpr uint8_t kArrowLive = 255, kArrowDim = 150;
constexpr uint8_t kWet = 250;         // as the shower leaves her
constexpr float kStartRightX = 1100;  // times fx, where a page's tools come in from

// The face bits of spaKeptFace.
constexpr uint32_t kDustGone = 1u << 0, kDust2Gone = 1u << 1;
constexpr int kFirstHairBit = 2, kFirstPimpleBit = kFirstHairBit + kHairs;

constexpr unsigned bit(Spa::Treatment t) { return static_cast<unsigned>(t); }
constexpr unsigned kPaintings = bit(Spa::Treatment::kFoam) | bit(Spa::Treatment::kMask);
constexpr unsigned kWetting = bit(Spa::Treatment::kRinse) | bit(Spa::Treatment::kSteam);

// What of the page's finished treatments comes back.
unsigned keptOf(unsigned done) {
  if (!(done & bit(Spa::Treatment::kRinse))) done &= ~kPaintings;
  return done & ~bit(Spa::Treatment::kSlices);
}

}  // namespace

void Spa::onExit() {
  keepWork();
  Activity::onExit();
}

void Spa::keepWork() const {
  uint32_t face = 0;
  if (dust && dust->opacity() == 0) face |= kDustGone;
  if (dust2a && dust2a->opacity() == 0) face |= kDust2Gone;
  for (int i = 1; i <= kHairs; ++i)
    if (browHair[i] && browHair[i]->tag() == 1) face |= 1u << (kFirstHairBit + i - 1);
  for (int i = 1; i <= kPimples; ++i)
    if (pimple[i] && pimple[i]->tag() == 1) face |= 1u << (kFirstPimpleBit + i - 1);
  const unsigned done = keptOf(treatmentsDone);
  const bool started = stepNo > kFirstPage || done != 0 || face != 0;
  const bool finished = stepNo == kLastPage && pageDone();
  spaKeptPage = started && !finished && !movedOn ? stepNo : 0;
  spaKeptTreatments = spaKeptPage ? done : 0;
  spaKeptFace = spaKeptPage ? face : 0;
}

void Spa::restoreWork() {
  if (spaKeptPage < kFirstPage || spaKeptPage > kLastPage) return;
  const uint32_t face = spaKeptFace;
  if (face & kDustGone && dust) dust->setOpacity(0);
  if (face & kDust2Gone && dust2a) dust2a->setOpacity(0);
  browHairCounter = pimpleCounter = 0;
  for (int i = 1; i <= kHairs; ++i)
    if (browHair[i] && face & (1u << (kFirstHairBit + i - 1))) {
      browHair[i]->setTag(1);
      browHair[i]->setVisible(false);
      ++browHairCounter;
    }
  for (int i = 1; i <= kPimples; ++i)
    if (pimple[i] && face & (1u << (kFirstPimpleBit + i - 1))) {
      pimple[i]->setTag(1);
      pimple[i]->setVisible(false);
      ++pimpleCounter;
    }
  if (spaKeptPage != stepNo) {
    stepNo = spaKeptPage;
    openPage(kStartRightX * fitScaleX());
  }
  if (arrowPrev) arrowPrev->setOpacity(stepNo > kFirstPage ? kArrowLive : kArrowDim);
  if (arrowNext) arrowNext->setOpacity(stepNo < kLastPage ? kArrowLive : kArrowDim);
  treatmentsDone = spaKeptTreatments;
  // Rinsed or steamed and not yet dried: she is still wet for the towel.
  if (treatmentsDone & kWetting && !(treatmentsDone & bit(Treatment::kDry))) setDropOpacity(kWet);
  spaKeptPage = 0;
}
