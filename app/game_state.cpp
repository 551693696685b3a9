#include "app/game_state.h"

#include <string>
#include <unordered_map>

#include "app/screen.h"
#include "app/screen_shape.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/storage/key_value_store.h"

// Every shared variable with its start-of-process value, written once for
// the definitions and for the resets. The look, and the spa work kept for
// her return, are what "new look" starts over; the screen, the switches and
// the girl herself stay.
#define LOOK_STATE(X)               \
  X(int32_t, eyeBallNo, 1)          \
  X(int32_t, eyeLesh, 2)            \
  X(int32_t, eyeShadow, 0)          \
  X(int32_t, faceshadow, 0)         \
  X(int32_t, lips, 11)              \
  X(int32_t, hair, 2)               \
  X(int32_t, earring1, 11)          \
  X(int32_t, nackless1, 11)         \
  X(int32_t, BindiNo, 11)           \
  X(int32_t, TikaNo, 11)            \
  X(int32_t, dress1, 1)             \
  X(int32_t, HandItemNo, 11)        \
  X(int32_t, spaKeptPage, 0)        \
  X(uint32_t, spaKeptTreatments, 0) \
  X(uint32_t, spaKeptFace, 0)
#define SHARED_GAME_STATE(X)   \
  X(bool, isIphone5, false)    \
  X(int32_t, Isiphone5POS, 0)  \
  X(bool, isSoundOnOff, false) \
  X(bool, isMusicOnOff, false) \
  X(int8_t, Levelmove, 1)      \
  X(int8_t, Currant_Level, 1)  \
  X(int32_t, skinTone, 1)      \
  X(int32_t, hairTexture, 1)   \
  LOOK_STATE(X)

#define DEFINE_AT_START(type, name, start) type name = start;
SHARED_GAME_STATE(DEFINE_AT_START)
#undef DEFINE_AT_START

#define RESET_TO_START(type, name, start) name = start;
void resetSharedGameState() {
  SHARED_GAME_STATE(RESET_TO_START)
  resetScreenShape();
}

void resetLook() { LOOK_STATE(RESET_TO_START) }
#undef RESET_TO_START

namespace {

struct StoredSwitch {
  bool* off;
  const char* key;
};
const StoredSwitch kStoredSwitches[] = {{&isSoundOnOff, "soundOff"}, {&isMusicOnOff, "musicOff"}};

}  // namespace

void loadSoundSwitches(engine::KeyValueStore& store) {
  for (const StoredSwitch& s : kStoredSwitches) {
    const int value = store.getInt(s.key, -1);
    if (value == 0 || value == 1) {
      *s.off = value == 1;
      continue;
    }
    engine::logLine("storage", "%s is missing or unreadable; the switch stays on", s.key);
    *s.off = false;
    store.setInt(s.key, 0);
  }
}

void saveSoundSwitches(engine::KeyValueStore& store) {
  for (const StoredSwitch& s : kStoredSwitches) store.setInt(s.key, *s.off ? 1 : 0);
  store.flush();
}

namespace {

struct StoredChoice {
  int32_t* value;
  const char* key;
  int32_t last;
};
const StoredChoice kStoredLook[] = {{&skinTone, "skinTone", kSkinTones}, {&hairTexture, "hairTexture", kHairTextures}};

}  // namespace

void loadLookChoice(engine::KeyValueStore& store) {
  bool repaired = false;
  for (const StoredChoice& c : kStoredLook) {
    const int value = store.getInt(c.key, -1);
    if (value >= 1 && value <= c.last) {
      *c.value = value;
      continue;
    }
    engine::logLine("storage", "%s is missing or unreadable; the first one it is", c.key);
    *c.value = 1;
    store.setInt(c.key, 1);
    repaired = true;
  }
  if (repaired) store.flush();  // saved now, so the next launch finds it and says nothing
}

void saveLookChoice(engine::KeyValueStore& store) {
  for (const StoredChoice& c : kStoredLook) store.setInt(c.key, *c.value);
  store.flush();
}

namespace {

// The pictures of the girl that come in variants (tools/art/tones.py draws
// them): `count` numbers a family's "%d" from 1.
struct LookPictures {
  const char* name;
  int count = 0;
  bool tones = false, textures = false;
};
const LookPictures kLookPictures[] = {
    {.name = "spa_character.png", .tones = true},
    {.name = "biyan_mask.png", .tones = true},
    {.name = "spa_smile.png", .tones = true},
    {.name = "makeup_character.png", .tones = true},
    {.name = "dressup_character.png", .tones = true},
    {.name = "spa.png", .tones = true},
    {.name = "hairbox_makeup.png", .tones = true},
    {.name = "hair_thumb.png", .tones = true},
    {.name = "hair_thumb_%d.png", .count = 10, .tones = true},
    {.name = "makeup_earring_%d.png", .count = 10, .tones = true},
    {.name = "dressup_earring_%d.png", .count = 10, .tones = true},
    // her own hair, style 2, worn before a style is picked
    {.name = "main_hair_2.png", .textures = true},
    {.name = "dressup_hair_2.png", .textures = true},
    {.name = "glenvary_girl.png", .tones = true},  // her hair drawn in: in the tones only
};
const char* const kTextureNames[kHairTextures + 1] = {"", "", "wavy", "curly"};

template <class Visit>
void forEachLookPicture(Visit visit) {
  for (const LookPictures& p : kLookPictures) {
    if (p.count == 0) visit(p, std::string(p.name));
    for (int n = 1; n <= p.count; ++n) visit(p, numberedPicture(p.name, n));
  }
}

}  // namespace

std::string lookVariantName(const std::string& name, int tone, int texture) {
  std::string stem = name.substr(0, name.size() - 4);
  if (tone > 1) stem += "_tone" + std::to_string(tone);
  if (texture > 1 && texture <= kHairTextures) stem += std::string("_") + kTextureNames[texture];
  return stem + ".png";
}

void applyLookChoice(engine::TextureCache& textures, int tone, int texture) {
  forEachLookPicture([&](const LookPictures& p, const std::string& name) {
    textures.setSubstitute(name, lookVariantName(name, p.tones ? tone : 1, p.textures ? texture : 1));
  });
}

std::string lookPictureOf(const std::string& loaded) {
  // Every variant's plain picture, worked out once: a tone pick asks this for
  // each picture on screen.
  static const std::unordered_map<std::string, std::string> plainOf = [] {
    std::unordered_map<std::string, std::string> map;
    forEachLookPicture([&](const LookPictures& p, const std::string& name) {
      for (int tone = 1; tone <= (p.tones ? kSkinTones : 1); ++tone)
        for (int texture = 1; texture <= (p.textures ? kHairTextures : 1); ++texture)
          map.emplace(lookVariantName(name, tone, texture), name);
    });
    return map;
  }();
  auto it = plainOf.find(loaded);
  return it == plainOf.end() ? std::string() : it->second;
}
