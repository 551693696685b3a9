/*
 * Plays short fixture sounds through the SDL audio output and measures what comes out. Most tests
 * open no device and pull blocks with render() themselves, so the samples they check do not depend
 * on timing. The last test lets SDL's dummy driver pull in real time, then names a driver that
 * does not exist. Asset root, log observer and environment are process-wide, so scoped helpers
 * change them before the output is built and put them back afterwards.
 */
#include "platform/desktop/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace platform {
namespace {

// Sounds are asset names, found under the fixtures' folder.
const std::string kFixtures = std::string(SALON_SOURCE_DIR) + "/tests/fixtures/audio/";
const std::string kWav = "tone_330_mono_8000.wav";   // 0.25 s
const std::string kMp3 = "tone_440_mono_22050.mp3";  // 0.5 s

struct FixtureAssets {
  // The initialiser reads the old root before the body replaces it.
  FixtureAssets() : old(engine::files().assetRoot()) { engine::files().setAssetRoot(kFixtures); }
  ~FixtureAssets() { engine::files().setAssetRoot(old); }
  std::string old;
};

class LogCapture {
 public:
  LogCapture() {
    engine::setLogToStderr(false);
    engine::setLogObserver([this](const std::string& tag, const std::string& text) {
      if (tag == "audio") lines.push_back(text);
    });
  }
  ~LogCapture() {
    // The observer holds a pointer to this object, so it must go before the object does.
    engine::setLogObserver({});
    engine::setLogToStderr(true);
  }
  std::vector<std::string> lines;
};

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because setenv may invalidate the pointer getenv gave.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      // A variable that was unset is removed again, since getenv tells unset from empty.
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

float peak(const std::vector<float>& samples) {
  float p = 0;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

SdlAudioOptions noDevice() {
  SdlAudioOptions options;
  options.openDevice = false;
  return options;
}

TEST(SdlAudioOutput, PlaysDecodedEffectsAndMusicThroughTheMixer) {
  FixtureAssets assets;
  SdlAudioOutput out(noDevice());
  EXPECT_FALSE(out.hasDevice());
  // 4410 stereo frames, 0.1 s at 44100 Hz.
  std::vector<float> block(2 * 4410);
  out.playEffect(1, kWav, false, 1, 0, 1);
  out.render(block.data(), 4410);
  EXPECT_NEAR(peak(block), 0.5f, 0.05f);

  out.setEffectsVolume(0);
  out.render(block.data(), 4410);
  // The 0.25 s effect is only 0.1 s in, so this silence comes from the volume and not from its
  // end.
  EXPECT_EQ(peak(block), 0.0f);

  out.playMusic(kMp3, true);
  out.setMusicVolume(0.3f);
  out.render(block.data(), 4410);
  // The tone peaks near 0.5, and 0.5 x 0.3 = 0.15; the effect, still at volume 0, adds nothing.
  EXPECT_NEAR(peak(block), 0.15f, 0.03f);
  out.pauseMusic();
  out.render(block.data(), 4410);
  EXPECT_EQ(peak(block), 0.0f);
}

TEST(SdlAudioOutput, DecodesAnEffectOnceAndABadOneLogsOnce) {
  FixtureAssets assets;
  SdlAudioOutput out(noDevice());
  LogCapture log;
  out.preloadEffect(kWav);
  for (unsigned id = 1; id <= 3; ++id) out.playEffect(id, kWav, false, 1, 0, 1);
  EXPECT_EQ(out.cachedEffects(), 1u);
  EXPECT_EQ(out.mixer().effectCount(), 3u);
  for (unsigned id = 4; id <= 6; ++id)
    out.playEffect(id, "garbage.mp3", false, 1, 0, 1);  // an asset FFmpeg cannot decode
  // Three plays of the bad asset, one line: the failure is remembered.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(out.mixer().effectCount(), 3u);
}

TEST(SdlAudioOutput, EffectCacheEvictsTheLeastRecentlyUsed) {
  FixtureAssets assets;
  SdlAudioOptions options = noDevice();
  const std::size_t wavBytes = std::size_t{11025} * 2 * sizeof(float);  // 0.25 s
  // 88200 bytes x 5 / 2 = 220500. The 0.5 s sound takes about 176400, so both together, about
  // 264600, do not fit.
  options.effectCacheBytes = wavBytes * 5 / 2;  // room for either sound, not for both
  SdlAudioOutput out(options);
  out.preloadEffect(kWav);
  out.preloadEffect(kMp3);
  EXPECT_EQ(out.cachedEffects(), 1u);
  EXPECT_LE(out.cachedEffectBytes(), options.effectCacheBytes);
  // An evicted sound that is still playing keeps sounding.
  out.playEffect(1, kWav, true, 1, 0, 1);
  // Pushes the wav out of the cache again while effect 1 is looping it.
  out.preloadEffect(kMp3);
  std::vector<float> block(2 * 1000);
  out.render(block.data(), 1000);
  EXPECT_GT(peak(block), 0.4f);
}

TEST(SdlAudioOutput, RunsOnSdlsDummyDeviceAndFallsBackToSilence) {
  FixtureAssets assets;
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioOutput out;
    ASSERT_TRUE(out.hasDevice());
    out.playEffect(1, kWav, false, 1, 0, 1);
    // The device thread plays the 0.25 s effect out in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a stalled device into a failed check rather than a hang.
    while (out.mixer().effectCount() != 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(out.mixer().effectCount(), 0u);
    // Still looping when the scope ends, so the output is destroyed in mid-play.
    out.playMusic(kMp3, true);
  }
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    SdlAudioOutput out;
    EXPECT_FALSE(out.hasDevice());
    EXPECT_EQ(log.lines.size(), 1u);
    // Nothing to measure here: without a device these calls must simply return.
    out.playEffect(1, kWav, false, 1, 0, 1);
    out.pauseAllEffects();
    out.resumeAllEffects();
    out.stopAllEffects();
  }
}

}  // namespace
}  // namespace platform
