#include "platform/desktop/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/file_system.h"
#include "tests/platform/desktop/audio_fixtures.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

// Sounds are asset names, found under the fixtures' folder.
using audio_test::kFixtures;
const std::string kWav = "tone_330_mono_8000.wav";   // 0.25 s
const std::string kMp3 = "tone_440_mono_22050.mp3";  // 0.5 s

struct FixtureAssets {
  FixtureAssets() : old(engine::files().assetRoot()) { engine::files().setAssetRoot(kFixtures); }
  ~FixtureAssets() { engine::files().setAssetRoot(old); }
  std::string old;
};

struct LogCapture : testing_support::LogCapture {
  LogCapture() : testing_support::LogCapture("audio") {}
};

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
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
  std::vector<float> block(2 * 4410);
  out.playEffect(1, kWav, false, 1, 0, 1);
  out.render(block.data(), 4410);
  EXPECT_NEAR(peak(block), 0.5f, 0.05f);

  out.setEffectsVolume(0);
  out.render(block.data(), 4410);
  EXPECT_EQ(peak(block), 0.0f);

  out.playMusic(kMp3, true);
  out.setMusicVolume(0.3f);
  out.render(block.data(), 4410);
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
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(out.mixer().effectCount(), 3u);
}

TEST(SdlAudioOutput, EffectCacheEvictsTheLeastRecentlyUsed) {
  FixtureAssets assets;
  SdlAudioOptions options = noDevice();
  const std::size_t wavBytes = std::size_t{11025} * 2 * sizeof(float);  // 0.25 s
  options.effectCacheBytes = wavBytes * 5 / 2;                          // room for either sound, not for both
  SdlAudioOutput out(options);
  out.preloadEffect(kWav);
  out.preloadEffect(kMp3);
  EXPECT_EQ(out.cachedEffects(), 1u);
  EXPECT_LE(out.cachedEffectBytes(), options.effectCacheBytes);
  // An evicted sound that is still playing keeps sounding.
  out.playEffect(1, kWav, true, 1, 0, 1);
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
    while (out.mixer().effectCount() != 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(out.mixer().effectCount(), 0u);
    out.playMusic(kMp3, true);
  }
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    SdlAudioOutput out;
    EXPECT_FALSE(out.hasDevice());
    EXPECT_EQ(log.lines.size(), 1u);
    out.playEffect(1, kWav, false, 1, 0, 1);
    out.pauseAllEffects();
    out.resumeAllEffects();
    out.stopAllEffects();
  }
}

const std::string kMusic = std::string(SALON_SOURCE_DIR) + "/assets/sounds/glenvary1.m4a";

// Reads `frames` frames from a feed's ring as the mixer would, waiting for
// the feeding thread; stops early only when the stream ends.
std::vector<float> drain(const MusicFeed& feed, std::size_t frames, std::size_t* peakBytes) {
  std::vector<float> out(2 * frames, 0.0f);
  std::size_t got = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (got < frames && !ended && std::chrono::steady_clock::now() < deadline) {
    const std::size_t n =
        feed.stream()->readAdd(out.data() + 2 * got, std::min<std::size_t>(1024, frames - got), 1, 1, ended);
    got += n;
    *peakBytes = std::max(*peakBytes, feed.peakBufferBytes());
    if (n == 0 && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  out.resize(2 * got);
  return out;
}

TEST(MusicFeed, LoopsTheRealMusicWithoutAGapWithinItsBudget) {
  const auto whole = decodeAudioFile(kMusic);
  ASSERT_TRUE(whole.has_value());
  std::string error;
  auto decoder = AudioStreamDecoder::open(kMusic, &error);
  ASSERT_TRUE(decoder) << error;
  MusicFeed feed(std::move(decoder), kMusic, true);
  // The feed primes the ring before it returns: the first block needs no wait.
  EXPECT_GE(feed.stream()->readableFrames(), MusicFeed::kPrefillFrames);

  // Two passes and a bit: each pass is the whole decode, frame for frame, so
  // the seam joins the file's last frame straight to its first.
  const std::size_t n = whole->frames();
  std::size_t peakBytes = 0;
  const std::vector<float> played = drain(feed, 2 * n + 5000, &peakBytes);
  ASSERT_EQ(played.size(), 2 * (2 * n + 5000));
  for (std::size_t pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    const std::size_t count = pass < 2 ? n : 5000;
    EXPECT_TRUE(std::equal(whole->samples.begin(), whole->samples.begin() + static_cast<std::ptrdiff_t>(2 * count),
                           played.begin() + static_cast<std::ptrdiff_t>(2 * n * pass)));
  }
  EXPECT_LE(peakBytes, MusicFeed::kBudgetBytes);
  EXPECT_FALSE(feed.takeError().has_value());
}

TEST(MusicFeed, ABrokenTrackLogsOnceAndPlaysSilence) {
  const auto dir = std::filesystem::temp_directory_path() / "salon_music_feed_test";
  std::filesystem::create_directories(dir);
  // The fixture M4A cut in half: it opens, then runs out midway.
  audio_test::writeCutTrack(dir / "cut.m4a");
  std::filesystem::copy_file(kFixtures + "garbage.mp3", dir / "garbage.mp3");
  const std::string old = engine::files().assetRoot();
  engine::files().setAssetRoot(dir.string() + "/");
  {
    SdlAudioOutput out(noDevice());
    std::vector<float> block(2 * 4410);
    {
      LogCapture log;
      out.playMusic("garbage.mp3", true);
      EXPECT_EQ(log.lines.size(), 1u);
      EXPECT_FALSE(out.mixer().hasMusic());
      out.render(block.data(), 4410);
      EXPECT_EQ(peak(block), 0.0f);
    }
    LogCapture log;
    out.playMusic("cut.m4a", true);  // looping must not retry the broken file forever
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.mixer().hasMusic() && std::chrono::steady_clock::now() < deadline) {
      out.render(block.data(), 4410);
    }
    EXPECT_FALSE(out.mixer().hasMusic());
    out.render(block.data(), 4410);
    EXPECT_EQ(peak(block), 0.0f);
    out.pauseMusic();  // the feed's reason is logged on the main thread's next call
    out.resumeMusic();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("truncated"), std::string::npos) << log.lines[0];
  }
  engine::files().setAssetRoot(old);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
