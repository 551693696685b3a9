// The dress-up's show-off finale: the cards, strips and panels slide off, the
// room dims to a stage under a spotlight, she poses (a hop, a turn, a sway, a
// bow) under a few camera flashes, and a big flash freezes her in a white
// photo frame with a keep button (the heart: keepLook()) and a done button.
// The stage pieces are built hidden with the scene. Their pictures load a
// moment after it comes on, once the make-up scene is gone (or at the latest
// when the show starts), so nothing is made while she is on stage. Leaving
// stops the jingle and every step of the show. The settings gear and the
// camera stay off the stage until the finale ends.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "app/fit_scale.h"
#include "engine/actions/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/particles/particle_node.h"
#include "engine/scene/director.h"
#include "engine/ui/scroll_view.h"
#include "scenes/activity/guide.h"
#include "scenes/activity/look_camera.h"
#include "scenes/dressup/dress_up.h"
#include "scenes/menus/setting_panel.h"

using namespace engine;

namespace {

// The stage pieces, behind the girl (the photo frame too) or over everything.
struct StagePiece {
  const char* name;
  const char* file;
  Sprite* DressUP::*keep;
  int z;
};
constexpr int kBehindGirl = 0, kOverAll = 30, kPhotoButtons = 25;
// The girl draws over the pieces behind her while she is on stage.
constexpr int kGirlOnStage = 1;
// clang-format off
const StagePiece kStage[] = {
    {.name = "finaleDim",       .file = "finale_dim.png",       .keep = &DressUP::finaleDim,       .z = kBehindGirl},
    {.name = "finaleSpotlight", .file = "finale_spotlight.png", .keep = &DressUP::finaleSpotlight, .z = kBehindGirl},
    {.name = "finalePhoto",     .file = "finale_photo.png",     .keep = &DressUP::finalePhoto,     .z = kBehindGirl},
    {.name = "finaleKeep",      .file = "finale_keep.png",      .keep = &DressUP::finaleKeep,      .z = kPhotoButtons},
    {.name = "finaleDone",      .file = "finale_done.png",      .keep = &DressUP::finaleDone,      .z = kPhotoButtons},
    {.name = "finaleFlash",     .file = "finale_flash.png",     .keep = &DressUP::finaleFlash,     .z = kOverAll},
};
// clang-format on

// The show, in seconds from the leave tap.
constexpr float kSlideOff = 0.35f;
constexpr float kDimIn = 0.5f;
constexpr uint8_t kDimOpacity = 175, kSpotOpacity = 230;
constexpr const char* kJingle = "finale_show.mp3";
constexpr float kJingleSeconds = 6.2f;  // the music comes back as it ends
constexpr const char* kShutter = "camera_shutter.mp3";

// Her poses after she has come to her whole size, one after the other.
struct Pose {
  float seconds;
  enum Kind { Hop, Turn, Sway, Bow, Rest } kind;
};
const Pose kPoses[] = {
    {0.4f, Pose::Rest}, {0.7f, Pose::Hop}, {0.6f, Pose::Turn}, {1.2f, Pose::Sway},
    {0.8f, Pose::Hop},  {0.9f, Pose::Bow}, {0.5f, Pose::Rest},
};
constexpr float kHopHeight = 36;
constexpr float kSwayDegrees = 6;
constexpr float kBowDrop = 24, kBowSquash = 0.92f;

// The camera flashes: when, and where on the screen (shares of its width and height).
struct Shot {
  float at;
  Vec2 share;
};
const Shot kShots[] = {{1.2f, {0.2f, 0.7f}}, {2.1f, {0.8f, 0.55f}}, {3.0f, {0.25f, 0.4f}}, {4.1f, {0.75f, 0.75f}}};
constexpr float kFlashSeconds = 0.3f, kFlashSize = 0.45f;  // of the screen's width
constexpr uint8_t kFlashOpacity = 210;
constexpr const char* kSparkles = "ToolCompleteParticle.plist";
constexpr const char* kSparklesName = "finaleSparkles";

// The big flash and the photo after it.
constexpr float kPhotoAt = 5.6f;
constexpr float kBigFlashIn = 0.12f, kBigFlashOut = 0.7f;
// The photo frame's share of the screen's height, at most, and of its width.
constexpr float kFrameHeight = 0.7f, kFrameWidth = 0.84f;
struct FrameWindow {
  float left, top, right, bottom;  // insets of the window in the picture's pixels
};
constexpr FrameWindow kWindow{.left = 38, .top = 38, .right = 42, .bottom = 146};
// Her height in the girl layer: soles to the top of her hair, with a margin.
constexpr float kGirlBottom = 110, kGirlTop = 960;
constexpr float kButtonPop = 0.3f;

constexpr const char* kShowKey = "finaleShow";
constexpr const char* kPhotoKey = "finalePhoto";
constexpr const char* kMusicKey = "finaleMusic";

// The screen as the scene layer sees it (it may be squashed on tall frames).
Rect visibleArea(const Node& layer) {
  const Size win = Director::current()->winSize();
  const Vec2 a = layer.convertToNodeSpace({0, 0}), b = layer.convertToNodeSpace({win.width, win.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

ActionPtr poseAction(const Pose& pose, float scale) {
  switch (pose.kind) {
    case Pose::Hop: return jumpBy(pose.seconds, {0, 0}, kHopHeight, 1);
    case Pose::Turn:
      // Turning round shows her from the other side and back.
      return sequence(scaleTo(pose.seconds / 2, -scale, scale), scaleTo(pose.seconds / 2, scale, scale));
    case Pose::Sway:
      return sequence(rotateBy(pose.seconds / 4, kSwayDegrees), rotateBy(pose.seconds / 2, -2 * kSwayDegrees),
                      rotateBy(pose.seconds / 4, kSwayDegrees));
    case Pose::Bow:
      return sequence(
          spawn(moveBy(pose.seconds / 2, {0, -kBowDrop}), scaleTo(pose.seconds / 2, scale, scale * kBowSquash)),
          spawn(moveBy(pose.seconds / 2, {0, kBowDrop}), scaleTo(pose.seconds / 2, scale, scale)));
    case Pose::Rest: break;
  }
  return delay(pose.seconds);
}

}  // namespace

bool DressUP::buildFinale() {
  for (const StagePiece& piece : kStage) {
    Sprite* sprite = Sprite::createWithTexture(nullptr);
    if (!sprite) return false;
    sprite->setVisible(false);
    addChild(sprite, piece.z, piece.name);
    this->*piece.keep = sprite;
  }
  return true;
}

void DressUP::loadStage() {
  for (const StagePiece& piece : kStage) {
    Sprite* sprite = this->*piece.keep;
    if (sprite->pictureName().empty()) sprite->setPicture(piece.file);
  }
}

// A point of the girl's layer (in its middle, at `y`) on the scene layer
// when the layer stands at `at`, `scale` times; the layer is left as it was.
Vec2 DressUP::girlPointAt(Vec2 at, float scale, float y) {
  const Vec2 was = characterLayer->position();
  const float wasX = characterLayer->scaleX(), wasY = characterLayer->scaleY();
  characterLayer->setPosition(at);
  characterLayer->setScale(scale);
  const Vec2 point =
      convertToNodeSpace(characterLayer->convertToWorldSpace({characterLayer->contentSize().width / 2, y}));
  characterLayer->setPosition(was);
  characterLayer->setScale(wasX, wasY);
  return point;
}

void DressUP::startFinale(Vec2 standAt, float standScale) {
  loadStage();
  finale = Finale::Show;
  finaleStand = standAt;
  finaleScale = standScale;
  const Rect screen = visibleArea(*this);
  // The jingle is an effect, so the effects switch silences it; the music
  // waits for it.
  playSound(kJingle);
  AudioEngine& audio = Director::current()->audio();
  finaleMusicPaused = !audio.musicName().empty() && !audio.isMusicPaused();
  if (finaleMusicPaused) audio.pauseBackgroundMusic();
  scheduleOnce([this] { musicBack(); }, kJingleSeconds, kMusicKey);

  // A clean stage: the gear and the camera go; the leave button and then the
  // photo's done button are the ways out.
  finaleHidden.clear();
  for (Node* control : {static_cast<Node*>(settingPanel), static_cast<Node*>(lookCamera)}) {
    if (!control || !control->visible()) continue;
    control->setVisible(false);
    finaleHidden.push_back(control);
  }

  // Everything she dresses from goes off the nearer side; the leave button
  // stays, as a way out that does not wait for the show.
  std::vector<Node*> leftSide = {toolPanel};
  for (int i = 1; i <= kCategories; ++i)
    if (categoryThumb[i]) leftSide.push_back(categoryThumb[i]);
  std::vector<Node*> rightSide = {sidePanel, arrowNext, arrowPrev};
  for (int i = 1; i <= kCategories; ++i) rightSide.push_back(itemStrips[i]);
  for (Node* node : leftSide) node->runAction(moveBy(kSlideOff, {-screen.size.width, 0}));
  for (Node* node : rightSide) {
    node->stopAllActions();
    node->runAction(moveBy(kSlideOff, {screen.size.width, 0}));
  }

  // The stage: the dimmed room and the spotlight onto where she stands.
  finaleDim->setPosition(screen.midX(), screen.midY());
  finaleDim->setScale(screen.size.width * 1.1f / finaleDim->contentSize().width,
                      screen.size.height * 1.1f / finaleDim->contentSize().height);
  const Vec2 soles = girlPointAt(finaleStand, finaleScale, kGirlBottom);
  finaleSpotlight->setScale(screen.size.width * 0.8f / finaleSpotlight->contentSize().width,
                            (screen.maxY() - soles.y) / finaleSpotlight->contentSize().height);
  finaleSpotlight->setPosition(screen.midX(), (screen.maxY() + soles.y) / 2);
  for (Sprite* piece : {finaleDim, finaleSpotlight}) {
    piece->setOpacity(0);
    piece->setVisible(true);
  }
  finaleDim->runAction(fadeTo(kDimIn, kDimOpacity));
  finaleSpotlight->runAction(sequence(delay(kDimIn / 2), fadeTo(kDimIn, kSpotOpacity)));

  // She comes to her whole size, then poses.
  characterLayer->setZ(kGirlOnStage);
  characterLayer->stopAllActions();
  std::vector<ActionPtr> steps;
  steps.push_back(spawn(moveTo(kSlideOff, finaleStand), scaleTo(kSlideOff, finaleScale)));
  for (const Pose& pose : kPoses) steps.push_back(poseAction(pose, finaleScale));
  characterLayer->runAction(sequence(std::move(steps)));

  for (int shot = 0; shot < static_cast<int>(std::size(kShots)); ++shot)
    scheduleOnce([this, shot] { cameraFlash(shot); }, kShots[shot].at, kShowKey + std::to_string(shot));
  scheduleOnce([this] { takePhoto(); }, kPhotoAt, kPhotoKey);
}

// A camera goes off in the audience: a white flash and a few sparkles.
void DressUP::cameraFlash(int shot) {
  const Rect screen = visibleArea(*this);
  const Vec2 at{screen.minX() + kShots[shot].share.x * screen.size.width,
                screen.minY() + kShots[shot].share.y * screen.size.height};
  finaleFlash->stopAllActions();
  finaleFlash->setPosition(at);
  finaleFlash->setScale(screen.size.width * kFlashSize / finaleFlash->contentSize().width);
  finaleFlash->setOpacity(kFlashOpacity);
  finaleFlash->setVisible(true);
  finaleFlash->runAction(sequence(fadeTo(kFlashSeconds, 0), hide()));
  if (ParticleSystemNode* sparkles = ParticleSystemNode::create(kSparkles)) {
    sparkles->setName(kSparklesName);
    sparkles->setPosition(at);
    sparkles->setAutoRemoveOnFinish(true);
    addChild(sparkles, kOverAll);
  }
  playSound(kShutter);
}

// The big flash: behind its white she is set in the frame, standing still,
// and the frame's buttons come up as it fades.
void DressUP::takePhoto() {
  finale = Finale::Photo;
  const Rect screen = visibleArea(*this);
  finaleFlash->stopAllActions();
  finaleFlash->setPosition(screen.midX(), screen.midY());
  finaleFlash->setScale(2.2f * std::max(screen.size.width, screen.size.height) / finaleFlash->contentSize().width);
  finaleFlash->setOpacity(255);
  finaleFlash->setVisible(true);
  finaleFlash->runAction(sequence(delay(kBigFlashIn), fadeTo(kBigFlashOut, 0), hide()));
  playSound(kShutter);

  // The frame takes most of the screen; she stands in its window, her whole
  // height in it with a margin.
  const Size picture = finalePhoto->contentSize();
  const float frameScale =
      std::min(kFrameHeight * screen.size.height / picture.height, kFrameWidth * screen.size.width / picture.width);
  const float windowHeight = (picture.height - kWindow.top - kWindow.bottom) * frameScale;
  const float standingHeight =
      girlPointAt(finaleStand, finaleScale, kGirlTop).y - girlPointAt(finaleStand, finaleScale, kGirlBottom).y;
  const float scale = finaleScale * windowHeight / standingHeight;
  characterLayer->stopAllActions();
  characterLayer->setRotation(0);
  characterLayer->setScale(scale);
  const Vec2 bottom = girlPointAt(finaleStand, scale, kGirlBottom), top = girlPointAt(finaleStand, scale, kGirlTop);
  const Vec2 frameAt{screen.midX(), screen.midY()};
  const float windowMidY = frameAt.y + (kWindow.bottom - kWindow.top) / 2 * frameScale;
  const float lift = windowMidY - (top.y + bottom.y) / 2;
  Node* girlParent = characterLayer->parent();
  const Vec2 raise = girlParent->convertToNodeSpace(convertToWorldSpace({0, lift})) -
                     girlParent->convertToNodeSpace(convertToWorldSpace({0, 0}));
  characterLayer->setPosition(finaleStand + Vec2{0, raise.y});
  finalePhoto->setScale(frameScale);
  finalePhoto->setPosition(frameAt.x + (kWindow.left - kWindow.right) / 2 * frameScale, frameAt.y);
  finalePhoto->setVisible(true);

  // The buttons sit in the frame's bottom strip, one at each side of the hearts.
  const float fit = (fitScaleX() + fitScaleY()) / 2;
  const float buttonsY = frameAt.y - (picture.height / 2 - kWindow.bottom / 2) * frameScale;
  const float buttonsFromMiddle =
      (picture.width / 2 - kWindow.left) * frameScale - finaleKeep->contentSize().width * fit / 2;
  struct ButtonSpot {
    Sprite* button;
    float side;
  };
  for (const ButtonSpot& spot : {ButtonSpot{finaleKeep, -1}, ButtonSpot{finaleDone, 1}}) {
    spot.button->setPosition(frameAt.x + spot.side * buttonsFromMiddle, buttonsY);
    spot.button->setScale(0);
    spot.button->setVisible(true);
    spot.button->runAction(sequence(delay(kBigFlashIn), easeBackOut(scaleTo(kButtonPop, fit))));
  }
  nextButton->setVisible(false);
  celebrate(this);
  idleHint->setTarget(finaleKeep);
}

void DressUP::stopFinale() {
  if (finale == Finale::None) return;
  for (int shot = 0; shot < static_cast<int>(std::size(kShots)); ++shot) unschedule(kShowKey + std::to_string(shot));
  unschedule(kPhotoKey);
  unschedule(kMusicKey);
  stopAllSounds();
  musicBack();
  for (Node* node : {static_cast<Node*>(characterLayer), static_cast<Node*>(finaleFlash)}) node->stopAllActions();
  for (Node* control : finaleHidden) control->setVisible(true);
  finaleHidden.clear();
}

void DressUP::musicBack() {
  if (!finaleMusicPaused) return;
  finaleMusicPaused = false;
  Director::current()->audio().resumeBackgroundMusic();
}
