// The girl's looks on the selection screen: a row of five round faces in the
// five skin tones along the bottom, and three swatches of her own hair's
// textures (straight, wavy, curly) above its right end. A tap picks at once
// (a burst and a chime), keeps the choice in the store, and every picture of
// her shows it from then on, here and in the activities: the texture cache
// swaps the variants in by name, so the scenes do not know.
#pragma once

#include <string>

#include "app/game_state.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

class LookChoice : public engine::Layer {
 public:
  // Adds the choice to `screen`, over its pictures; null when it cannot be built.
  static LookChoice* addTo(engine::Node* screen);
  bool init() override;
  const char* typeName() const override { return "LookChoice"; }

  // What a tap on a face or a swatch does.
  void pickTone(int tone);
  void pickHairTexture(int texture);

  // Elements 1..5 and 1..3; element 0 stays null.
  engine::Sprite* toneButton[kSkinTones + 1] = {};
  engine::Sprite* hairTextureButton[kHairTextures + 1] = {};
  engine::Sprite* toneRing = nullptr;
  engine::Sprite* hairTextureRing = nullptr;

 private:
  void picked(engine::Sprite* button);
  void ringChosen();
};
