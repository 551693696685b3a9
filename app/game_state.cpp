#include "app/game_state.h"

#include "app/screen_shape.h"
#include "engine/core/log.h"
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
