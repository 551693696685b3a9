#include "platform/desktop/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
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

// Renders blocks until the music's feed has opened its file and sound comes.
void renderUntilSound(SdlAudioOutput& out, std::vector<float>& block) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    out.render(block.data(), block.size() / 2);
  } while (peak(block) == 0.0f && std::chrono::steady_clock::now() < deadline);
}

TEST(SdlAudioOutput, PlaysDecodedEffectsAndMusicThroughTheMixer) {
  FixtureAssets assets;
  SdlAudioOutput out(noDevice());
  EXPECT_FALSE(out.hasDevice());
  std::vector<float> block(2 * 4410);
  out.playEffect(1, kWav, false, 1, 0, 1);
  out.waitForDecodes();
  out.render(block.data(), 4410);
  EXPECT_NEAR(peak(block), 0.5f, 0.05f);

  out.setEffectsVolume(0);
  out.render(block.data(), 4410);
  EXPECT_EQ(peak(block), 0.0f);

  out.playMusic(kMp3, true);
  out.setMusicVolume(0.3f);
  renderUntilSound(out, block);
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
  out.waitForDecodes();
  EXPECT_EQ(out.cachedEffects(), 1u);
  EXPECT_EQ(out.mixer().effectCount(), 3u);
  out.playEffect(4, "garbage.mp3", false, 1, 0, 1);  // an asset FFmpeg cannot decode
  out.waitForDecodes();
  for (unsigned id = 5; id <= 6; ++id) out.playEffect(id, "garbage.mp3", false, 1, 0, 1);
  out.waitForDecodes();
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
  out.waitForDecodes();
  EXPECT_EQ(out.cachedEffects(), 1u);
  EXPECT_LE(out.cachedEffectBytes(), options.effectCacheBytes);
  // An evicted sound that is still playing keeps sounding.
  out.playEffect(1, kWav, true, 1, 0, 1);
  out.preloadEffect(kMp3);
  out.waitForDecodes();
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
    out.waitForDecodes();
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
  MusicFeed feed(kMusic, true);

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
      // The feed's thread fails to open it and ends the stream; the mixer
      // lets go of it at its next block.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (out.mixer().hasMusic() && std::chrono::steady_clock::now() < deadline) {
        out.render(block.data(), 4410);
        EXPECT_EQ(peak(block), 0.0f);
      }
      EXPECT_FALSE(out.mixer().hasMusic());
      out.pauseMusic();  // the reason is logged at the main thread's next call
      EXPECT_EQ(log.lines.size(), 1u);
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

// A decoder whose opens wait until the test lets them through, as a slow or
// stuck disk would. Each file gives a constant level of its own, so a test
// hears which sound plays; a name with "garbage" in it fails.
class LatchedDecoder final : public engine::SoundDecoder {
 public:
  static float levelOf(const std::string& path) { return path.find(".wav") != std::string::npos ? 0.25f : 0.5f; }

  std::optional<engine::PcmBuffer> decodeWhole(const std::string&) const override { return std::nullopt; }
  std::unique_ptr<engine::SoundStream> openStream(const std::string& path, std::string* error) const override {
    std::unique_lock lock(mutex_);
    ++opens_;
    open_.wait(lock, [this] { return released_; });
    if (path.find("garbage") != std::string::npos) {
      *error = "not a sound";
      return nullptr;
    }
    return std::make_unique<Level>(levelOf(path));
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    open_.notify_all();
  }
  // Lets the opens through after `wait` unless released before: a call that
  // blocked on an open then returns late instead of hanging the suite.
  void releaseAfter(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    open_.wait_for(lock, wait, [this] { return released_; });
    released_ = true;
    open_.notify_all();
  }
  int opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
  }

 private:
  // A second of one level, then its end.
  struct Level final : engine::SoundStream {
    explicit Level(float v) : value(v) {}
    std::size_t read(float* out, std::size_t frames) override {
      const std::size_t n = std::min(frames, left);
      std::fill(out, out + 2 * n, value);
      left -= n;
      return n;
    }
    const std::string& error() const override { return none; }
    std::size_t peakBufferBytes() const override { return 0; }
    float value;
    std::size_t left = engine::kMixSampleRate;
    std::string none;
  };

  mutable std::mutex mutex_;
  mutable std::condition_variable open_;
  mutable int opens_ = 0;
  bool released_ = false;
};

// A clock the test steps; read by the decode thread too.
struct SteppedClock {
  std::atomic<std::chrono::steady_clock::rep> ticks{0};
  std::chrono::steady_clock::time_point now() const {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks.load()));
  }
  void step(std::chrono::milliseconds by) { ticks += std::chrono::steady_clock::duration(by).count(); }
};

SdlAudioOptions latched(const LatchedDecoder& decoder, const SteppedClock& clock) {
  SdlAudioOptions options = noDevice();
  options.decoder = &decoder;
  options.clock = [&clock] { return clock.now(); };
  return options;
}

TEST(SdlAudioOutput, CallsReturnWhileADecodeIsStuckAndOnlyFreshPlaysStartWhenItLands) {
  FixtureAssets assets;
  LatchedDecoder decoder;
  SteppedClock clock;
  SdlAudioOutput out(latched(decoder, clock));
  std::thread guard([&] { decoder.releaseAfter(std::chrono::seconds(3)); });
  const auto start = std::chrono::steady_clock::now();
  out.preloadEffect(kMp3);
  out.playEffect(1, kMp3, false, 1, 0, 1);  // asked at 0 s
  clock.step(std::chrono::milliseconds(200));
  out.playEffect(2, kWav, false, 1, 0, 1);  // asked at 0.2 s
  out.playEffect(3, kWav, false, 1, 0, 1);
  out.stopEffect(3);                                // cancelled while waiting
  out.playMusic("tone_660_mono_22050.m4a", false);  // its open waits on the same latch
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(1)) << "a call waited for a decode";
  EXPECT_EQ(out.mixer().effectCount(), 0u);
  // The decodes land at 0.45 s: too late for the first play, in time for the second.
  clock.step(std::chrono::milliseconds(250));
  decoder.release();
  guard.join();
  out.waitForDecodes();

  // Only the fresh play sounds, at the WAV's level; each effect decoded once.
  EXPECT_EQ(out.mixer().effectCount(), 1u);
  out.setMusicVolume(0);
  std::vector<float> block(2 * 1000);
  out.render(block.data(), 1000);
  EXPECT_FLOAT_EQ(peak(block), LatchedDecoder::levelOf(kWav));
  EXPECT_EQ(out.cachedEffects(), 2u);
  // Two effects and the music, whose open runs on the feed's own thread: on a
  // busy machine it may come a moment after the effects' decodes.
  for (int i = 0; i < 500 && decoder.opens() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(decoder.opens(), 3);
}

TEST(SdlAudioOutput, AFailedDecodeLogsOnceAndStopAllCancelsTheWaitingPlays) {
  FixtureAssets assets;
  LatchedDecoder decoder;
  SteppedClock clock;
  SdlAudioOutput out(latched(decoder, clock));
  LogCapture log;
  for (unsigned id = 1; id <= 3; ++id) out.playEffect(id, "garbage.mp3", false, 1, 0, 1);
  out.playEffect(4, kWav, false, 1, 0, 1);
  out.stopAllEffects();
  decoder.release();
  out.waitForDecodes();
  out.playEffect(5, "garbage.mp3", false, 1, 0, 1);  // known to fail: not tried again
  out.waitForDecodes();
  EXPECT_EQ(decoder.opens(), 2);
  EXPECT_EQ(out.mixer().effectCount(), 0u);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("garbage.mp3: not a sound"), std::string::npos) << log.lines[0];
  out.playEffect(6, kWav, false, 1, 0, 1);  // decoded meanwhile: plays at once
  EXPECT_EQ(out.mixer().effectCount(), 1u);
}

}  // namespace
}  // namespace platform
