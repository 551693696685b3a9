// The state that outlives a scene: the screen class found at launch, the
// sound and music switches, navigation flags and the look put together in
// the make-up scene. Plain process-wide variables, touched only on the main
// thread; every process starts from the values in game_state.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
class TextureCache;
}  // namespace engine

// Screen class, written once at launch.
extern bool isIphone5;        // short side over long side of the frame is at most 0.7
extern int32_t Isiphone5POS;  // 168 on tall screens, else 0: added to y of elements near the top

// Switches of the settings panel: true means switched off.
extern bool isSoundOnOff;
extern bool isMusicOnOff;

// The two switches kept across launches in the store, as "soundOff" and
// "musicOff" (1 = off, 0 = on). A key that is missing or holds anything else
// leaves its switch on, says so in one log line and is written back as on, so
// the line comes once.
void loadSoundSwitches(engine::KeyValueStore& store);
// Writes both switches and saves the store; a failed save is logged by the store.
void saveSoundSwitches(engine::KeyValueStore& store);

// Navigation.
extern int8_t Levelmove;      // nonzero: the selection screen plays its entry bounce
extern int8_t Currant_Level;  // activity in progress, read by the share capture

// Look selections: 1-based picture numbers; 11 = not chosen yet, 0 = none.
extern int32_t eyeBallNo;
extern int32_t eyeLesh;
extern int32_t eyeShadow;
extern int32_t faceshadow;
extern int32_t lips;
extern int32_t hair;
extern int32_t earring1;
extern int32_t nackless1;
extern int32_t BindiNo;
extern int32_t TikaNo;
extern int32_t dress1;
extern int32_t HandItemNo;

// The spa's unfinished work, kept for her next visit (scenes/spa/spa_work.cpp):
// the page she left (0: none kept, the next spa starts fresh), the treatments
// finished on it (Spa::Treatment bits) and what is gone from her face (the
// spa's own bits: dirt, brow hairs, pimples).
extern int32_t spaKeptPage;
extern uint32_t spaKeptTreatments;
extern uint32_t spaKeptFace;
// The girl's looks, picked on the selection screen: skin tone 1..5 and the
// texture of her own hair 1..3 (straight, wavy, curly); 1 shows the plain pictures.
inline constexpr int32_t kSkinTones = 5;
inline constexpr int32_t kHairTextures = 3;
extern int32_t skinTone;
extern int32_t hairTexture;
// Kept across launches in the store as "skinTone" and "hairTexture". A key that
// is missing or out of range means 1, says so in one log line and is written
// back as 1, so the line comes once.
void loadLookChoice(engine::KeyValueStore& store);
// Writes both and saves the store.
void saveLookChoice(engine::KeyValueStore& store);
// Points the cache's substitutes for every picture of the girl at the
// variants of `tone` and `texture` (tools/art/tones.py draws them); 1 and 1
// take them all away.
void applyLookChoice(engine::TextureCache& textures, int tone, int texture);
// The variant of picture `name` in a tone and texture: "spa_character.png" in
// tone 3 is "spa_character_tone3.png", "main_hair_2.png" wavy is "main_hair_2_wavy.png".
std::string lookVariantName(const std::string& name, int tone, int texture);
// The picture of the girl that `loaded` (a picture's or a variant's name) is
// drawn for; empty for any other picture.
std::string lookPictureOf(const std::string& loaded);

// Puts every variable back to its start-of-process value (for in-process tests).
void resetSharedGameState();
// Puts the look selections (eyeBallNo to HandItemNo) back to their start
// values, for a new look; the screen class, the switches and navigation stay.
void resetLook();
