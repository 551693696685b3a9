#include "scenes/menus/look_choice.h"

#include <memory>

#include "app/fit_scale.h"
#include "app/screen.h"
#include "app/screen_shape.h"
#include "engine/core/log.h"
#include "engine/input/touch.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/services.h"
#include "scenes/activity/guide.h"
#include "scenes/activity/touch_target.h"

using namespace engine;

namespace {

// Bottom right, clear of the spa card (right edge 330, 342 at its pulse's
// peak) on every shape: on tall screens the cards' column keeps the left
// half, and the rows keep their distance from the bottom edge. A grid of
// fingertip-sized cells, 104 points apart so that every face answers over a
// whole fingertip: the three hair swatches on top, then the five skin tones
// as three over two.
constexpr float kStep = 104, kRightX = 722;
constexpr float kFaceScale = 1.2f;  // the 78-point pictures drawn to fill most of a cell
constexpr int kRingZ = 1;

// A family of buttons: element n is picture `picture` numbered n at places[n - 1].
struct ButtonRow {
  const char* name;
  const char* picture;
  int count;
  Vec2 places[kSkinTones];
};
// clang-format off
constexpr ButtonRow kSwatches = {
    .name = "hairTextureButton", .picture = "hair_texture_%d.png", .count = kHairTextures,
    .places = {{kRightX - 2 * kStep, 272}, {kRightX - kStep, 272}, {kRightX, 272}}};
constexpr ButtonRow kFaces = {
    .name = "toneButton", .picture = "tone_face_%d.png", .count = kSkinTones,
    .places = {{kRightX - 2 * kStep, 168}, {kRightX - kStep, 168}, {kRightX, 168},
               {kRightX - 1.5f * kStep, 64}, {kRightX - 0.5f * kStep, 64}}};
// clang-format on
constexpr const char* kRingPicture = "look_ring.png";
constexpr float kBurstScale = 0.7f;

// The pictures of her already on screen take the new variants.
void reloadOnScreen(Node* node, TextureCache& textures) {
  if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->texture()) {
    const std::string base = lookPictureOf(sprite->texture()->name());
    if (!base.empty())
      if (auto texture = textures.load(base)) sprite->setTexture(texture);
  }
  for (Node* child : node->children()) reloadOnScreen(child, textures);
}

// Kept at its distance from the bottom and the right edges on every shape.
Vec2 placeAt(float x, float y) { return {x - safeRight(), y - bottomDrop()}; }

}  // namespace

LookChoice* LookChoice::addTo(Node* screen) {
  if (!screen) return nullptr;
  LookChoice* choice = makeNode<LookChoice>();
  if (!choice) return nullptr;
  choice->setName("lookChoice");
  screen->addChild(choice, 3);  // over the cards and the clouds
  return choice;
}

bool LookChoice::init() {
  if (!Layer::init()) return false;
  const Vec2 fit{fitScaleX(), fitScaleY()};
  auto addRow = [&](const ButtonRow& row, Sprite** into) {
    for (int n = 1; n <= row.count; ++n) {
      into[n] = addPicture(this, numberedName(row.name, n), numberedPicture(row.picture, n),
                           placeAt(row.places[n - 1].x, row.places[n - 1].y), fit * kFaceScale, 0);
      if (!into[n]) return false;
    }
    return true;
  };
  if (!addRow(kFaces, toneButton) || !addRow(kSwatches, hairTextureButton)) return false;
  toneRing = addPicture(this, "toneRing", kRingPicture, {}, fit * kFaceScale, kRingZ);
  hairTextureRing = addPicture(this, "hairTextureRing", kRingPicture, {}, fit * kFaceScale, kRingZ);
  if (!toneRing || !hairTextureRing) return false;
  ringChosen();
  auto touch = std::make_unique<TouchListener>();
  touch->setSwallowTouches(true);
  touch->onBegan = [this](Touch& t, Event&) {
    const Vec2 p = convertToNodeSpace(t.location());
    for (int n = 1; n <= kSkinTones; ++n)
      if (touchTarget(*toneButton[n]).contains(p)) return pickTone(n), true;
    for (int n = 1; n <= kHairTextures; ++n)
      if (touchTarget(*hairTextureButton[n]).contains(p)) return pickHairTexture(n), true;
    return false;
  };
  return services().events.addTouchListener(std::move(touch), this) != nullptr;
}

void LookChoice::pickTone(int tone) {
  if (tone < 1 || tone > kSkinTones) return;
  skinTone = tone;
  picked(toneButton[tone]);
}

void LookChoice::pickHairTexture(int texture) {
  if (texture < 1 || texture > kHairTextures) return;
  hairTexture = texture;
  picked(hairTextureButton[texture]);
}

void LookChoice::picked(Sprite* button) {
  GAME_LOG("look choice: skin tone %d, hair texture %d", skinTone, hairTexture);
  Director* director = Director::current();
  saveLookChoice(director->store());
  applyLookChoice(director->textures(), skinTone, hairTexture);
  if (Node* screen = parent()) reloadOnScreen(screen, director->textures());
  ringChosen();
  reward(this, button->position(), kBurstScale);
}

void LookChoice::ringChosen() {
  toneRing->setPosition(toneButton[skinTone]->position());
  hairTextureRing->setPosition(hairTextureButton[hairTexture]->position());
}
