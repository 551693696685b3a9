#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

using Pcm = std::shared_ptr<const PcmBuffer>;

Pcm constant(float left, float right, std::size_t frames) {
  auto pcm = std::make_shared<PcmBuffer>();
  for (std::size_t i = 0; i < frames; ++i) {
    pcm->samples.push_back(left);
    pcm->samples.push_back(right);
  }
  return pcm;
}

// Frame i is ((i + 1) / 1000, -(i + 1) / 1000): every frame is distinct.
Pcm ramp(std::size_t frames) {
  auto pcm = std::make_shared<PcmBuffer>();
  for (std::size_t i = 0; i < frames; ++i) {
    pcm->samples.push_back(static_cast<float>(i + 1) / 1000);
    pcm->samples.push_back(-static_cast<float>(i + 1) / 1000);
  }
  return pcm;
}

// Music as a decoder thread hands it over: the sound written `passes` times
// into a ring (the decoder loops by feeding the start again), finished when
// it does not loop.
std::shared_ptr<PcmStream> music(const Pcm& pcm, bool loop, std::size_t passes = 1) {
  auto stream = std::make_shared<PcmStream>(pcm->frames() * passes);
  for (std::size_t p = 0; p < passes; ++p) stream->write(pcm->samples.data(), pcm->frames());
  if (!loop) stream->finish();
  return stream;
}

std::vector<float> render(Mixer& mixer, std::size_t frames) {
  std::vector<float> out(2 * frames, 123.0f);  // mix must overwrite, not add to, the buffer
  mixer.mix(out.data(), frames);
  return out;
}

// Number of leading frames with any non-zero sample before the first silent one.
std::size_t soundingFrames(const std::vector<float>& out) {
  std::size_t f = 0;
  while (f < out.size() / 2 && (out[2 * f] != 0 || out[2 * f + 1] != 0)) ++f;
  return f;
}

TEST(Mixer, VoicesSumWithTheirOwnVolumes) {
  Mixer mixer;
  mixer.playEffect(1, constant(0.1f, 0.2f, 64), true, 1, 0, 1);
  mixer.playEffect(2, constant(0.3f, -0.1f, 64), true, 1, 0, 0.5f);
  mixer.playMusicStream(music(constant(0.2f, 0.2f, 64), true));
  mixer.setMusicVolume(0.5f);
  const auto out = render(mixer, 16);
  for (std::size_t f = 0; f < 16; ++f) {
    EXPECT_FLOAT_EQ(out[2 * f], 0.1f + 0.15f + 0.1f);
    EXPECT_FLOAT_EQ(out[2 * f + 1], 0.2f - 0.05f + 0.1f);
  }
}

TEST(Mixer, PanLawsKeepTheCentreAtUnityAndTheirSumConstant) {
  struct Case {
    PanLaw law;
    float pan;
    float left, right;  // for a source of 0.5 in both channels
  };
  const float h = 0.5f;
  const Case cases[] = {
      {PanLaw::kEqualPower, 0, h, h},
      {PanLaw::kEqualPower, -1, h * std::sqrt(2.0f), 0},
      {PanLaw::kEqualPower, 1, 0, h * std::sqrt(2.0f)},
      {PanLaw::kEqualPower, 0.5f, h * std::sqrt(0.5f), h * std::sqrt(1.5f)},
      {PanLaw::kEqualPower, 7, 0, h * std::sqrt(2.0f)},  // clamped to 1
      {PanLaw::kLinear, 0, h, h},
      {PanLaw::kLinear, 0.5f, 0.25f, 0.75f},
      {PanLaw::kLinear, -1, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "law " << static_cast<int>(c.law) << " pan " << c.pan);
    Mixer mixer(c.law);
    // Quiet enough (x 0.5 gain) to stay below the limiter's knee.
    mixer.playEffect(1, constant(h, h, 8), true, 1, c.pan, 0.5f);
    const auto out = render(mixer, 8);
    EXPECT_NEAR(out[0], c.left * 0.5f, 1e-6);
    EXPECT_NEAR(out[1], c.right * 0.5f, 1e-6);
    const float l = out[0] / (h * 0.5f), r = out[1] / (h * 0.5f);
    const float sum = c.law == PanLaw::kEqualPower ? l * l + r * r : l + r;
    EXPECT_NEAR(sum, 2.0f, 1e-5);
  }
}

TEST(Mixer, EffectsVolumeChangesPlayingEffectsButNotMusic) {
  Mixer mixer;
  mixer.playEffect(7, constant(0.4f, 0.4f, 32), true, 1, 0, 1);
  mixer.playMusicStream(music(constant(0.1f, 0.1f, 32), true));
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.5f);
  mixer.setEffectsVolume(0.5f);
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.3f);
  mixer.setEffectsVolume(0);
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.1f);
  mixer.setMusicVolume(0);  // the game's music switch: the track keeps running, silent
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.0f);
  EXPECT_TRUE(mixer.hasMusic());
  mixer.setEffectsVolume(1);
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.4f);
}

TEST(Mixer, LoopsWrapWithoutAGapAcrossBlockBoundaries) {
  const Pcm sound = ramp(100);
  for (bool asMusic : {false, true}) {
    SCOPED_TRACE(asMusic ? "music" : "effect");
    Mixer mixer;
    if (asMusic) {
      mixer.playMusicStream(music(sound, true, 4));  // 400 frames for the 305 heard
    } else {
      mixer.playEffect(3, sound, true, 1, 0, 1);
    }
    std::vector<float> heard;
    for (int block = 0; block < 5; ++block) {  // 5 x 61 frames: blocks never line up with the loop
      const auto out = render(mixer, 61);
      heard.insert(heard.end(), out.begin(), out.end());
    }
    for (std::size_t f = 0; f < heard.size() / 2; ++f) {
      ASSERT_EQ(heard[2 * f], sound->samples[2 * (f % 100)]) << "frame " << f;
      ASSERT_EQ(heard[2 * f + 1], sound->samples[2 * (f % 100) + 1]) << "frame " << f;
    }
  }
}

TEST(Mixer, OneShotVoicesEndAndFreeThemselves) {
  Mixer mixer;
  const Pcm sound = ramp(100);
  mixer.playEffect(1, sound, false, 1, 0, 1);
  const std::shared_ptr<PcmStream> track = music(sound, false);
  mixer.playMusicStream(track);
  ASSERT_EQ(sound.use_count(), 2);
  ASSERT_EQ(track.use_count(), 2);
  auto out = render(mixer, 100);
  EXPECT_FLOAT_EQ(out[2 * 99], 2 * 0.1f);  // last frame of both, still heard
  EXPECT_EQ(mixer.effectCount(), 0u);      // freed in the block where it ended
  EXPECT_FALSE(mixer.hasMusic());
  out = render(mixer, 10);
  EXPECT_EQ(soundingFrames(out), 0u);
  mixer.stopMusic();  // the main thread releases what the mixer retired
  EXPECT_EQ(sound.use_count(), 1);
  EXPECT_EQ(track.use_count(), 1);
}

TEST(Mixer, PauseAllHoldsEffectsWhereTheyWereAndResumeContinues) {
  Mixer mixer;
  mixer.playEffect(1, ramp(100), false, 1, 0, 1);
  mixer.playMusicStream(music(constant(0.01f, 0.01f, 10), true, 10));
  render(mixer, 40);
  mixer.pauseAllEffects();
  auto out = render(mixer, 30);
  EXPECT_FLOAT_EQ(out[0], 0.01f);  // music alone
  EXPECT_EQ(mixer.effectCount(), 1u);

  mixer.playEffect(2, constant(0.2f, 0.2f, 10), false, 1, 0, 1);  // started after the pause: plays
  out = render(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.21f);

  mixer.resumeAllEffects();
  out = render(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.041f + 0.2f + 0.01f);  // frame 40 of the ramp: it did not advance
}

TEST(Mixer, StopByIdStopsOnlyThatVoiceAndSameIdRestarts) {
  Mixer mixer;
  mixer.playEffect(1, constant(0.1f, 0.1f, 50), true, 1, 0, 1);
  mixer.playEffect(2, constant(0.2f, 0.2f, 50), true, 1, 0, 1);
  mixer.stopEffect(1);
  mixer.stopEffect(99);  // unknown: nothing happens
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.2f);

  mixer.playEffect(2, ramp(50), false, 1, 0, 1);  // replaces id 2 and starts from the top
  EXPECT_EQ(mixer.effectCount(), 1u);
  EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.001f);

  mixer.playEffect(3, constant(0.3f, 0.3f, 50), true, 1, 0, 1);
  mixer.stopAllEffects();
  EXPECT_EQ(mixer.effectCount(), 0u);
  EXPECT_EQ(soundingFrames(render(mixer, 4)), 0u);
}

TEST(Mixer, PitchScalesTheLength) {
  struct Case {
    float pitch;
    std::size_t heardFrames;
  };
  for (const Case c : {Case{1, 1000}, Case{2, 500}, Case{0.5f, 2000}, Case{3, 334}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
    Mixer mixer;
    mixer.playEffect(1, constant(0.1f, 0.1f, 1000), false, c.pitch, 0, 1);
    const auto out = render(mixer, 2500);
    // At slow rates the last frame is blended towards silence, still audible.
    EXPECT_EQ(soundingFrames(out), c.heardFrames);
    EXPECT_EQ(mixer.effectCount(), 0u);
  }
  // Half speed interpolates between source frames.
  Mixer mixer;
  mixer.playEffect(1, ramp(10), false, 0.5f, 0, 1);
  const auto out = render(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 0.001f);
  EXPECT_FLOAT_EQ(out[2], 0.0015f);
  EXPECT_FLOAT_EQ(out[4], 0.002f);
}

TEST(Mixer, LoudSumsAreLimitedBelowFullScaleAndStayOrdered) {
  float previous = 0;
  for (int voices : {1, 2, 4, 8, 32}) {
    SCOPED_TRACE(testing::Message() << voices << " voices");
    Mixer mixer;
    for (int v = 1; v <= voices; ++v) mixer.playEffect(v, constant(0.6f, -0.6f, 16), true, 1, 0, 1);
    const auto out = render(mixer, 16);
    EXPECT_LT(out[0], 1.0f);
    EXPECT_GT(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[1], -out[0]);
    EXPECT_GT(out[0], previous);  // louder input, louder output: no wrap, no flat clip
    previous = out[0];
  }
}

TEST(Mixer, ManyEffectsStealTheOldestOneShotNotALoop) {
  Mixer mixer;
  mixer.playEffect(1, constant(0.01f, 0, 64), true, 1, 0, 1);  // treatment loop, left only
  for (unsigned id = 2; id < 2 + 40; ++id) mixer.playEffect(id, constant(0, 0.01f, 64), false, 1, 0, 1);
  EXPECT_EQ(mixer.effectCount(), Mixer::kMaxEffects);
  const auto out = render(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.01f);
  EXPECT_NEAR(out[1], 0.01f * (Mixer::kMaxEffects - 1), 1e-5);
}

// The device thread mixes while the main thread changes voices; run under
// AddressSanitizer this catches a voice or buffer freed while being read.
TEST(Mixer, MixingOnAnotherThreadWhileVoicesChange) {
  Mixer mixer;
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::thread device([&] {
    std::vector<float> out(2 * 256);
    while (!done) {
      mixer.mix(out.data(), 256);
      ++blocks;
      std::this_thread::sleep_for(std::chrono::microseconds(100));  // a device waits between blocks
    }
  });
  for (unsigned i = 0; i < 3000 || blocks < 300; ++i) {
    mixer.playEffect(i % 40 + 1, ramp(50 + i % 200), i % 3 == 0, 1 + (i % 4) * 0.25f, 0, 1);
    if (i % 7 == 0) mixer.stopEffect(i % 40 + 1);
    if (i % 100 == 0) mixer.playMusicStream(music(ramp(300), i % 200 == 0));
    if (i % 100 == 50) {
      // A short stream that ends, and is let go of, on the device thread.
      auto stream = std::make_shared<PcmStream>(400);
      stream->write(ramp(300)->samples.data(), 300);
      stream->finish();
      mixer.playMusicStream(std::move(stream));
    }
    if (i % 250 == 0) mixer.stopAllEffects();
  }
  done = true;
  device.join();
  EXPECT_LE(mixer.effectCount(), Mixer::kMaxEffects);
}

TEST(Mixer, StreamedMusicPlaysItsRingWithVolumePauseAndAnEnd) {
  Mixer mixer;
  auto stream = std::make_shared<PcmStream>(8);
  const Pcm frames = ramp(20);
  const float* f = frames->samples.data();
  EXPECT_EQ(stream->write(f, 5), 5u);
  mixer.playMusicStream(stream);
  mixer.setMusicVolume(0.5f);
  // Five frames, then silence while the writer is behind; not an end.
  std::vector<float> out = render(mixer, 8);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], i < 5 ? f[2 * i] * 0.5f : 0);
  EXPECT_TRUE(mixer.hasMusic());

  // The ring holds 8 frames: a write past them is cut, and reads wrap.
  EXPECT_EQ(stream->write(f + 10, 10), 8u);
  EXPECT_EQ(stream->writableFrames(), 0u);
  mixer.pauseMusic();
  EXPECT_EQ(soundingFrames(render(mixer, 4)), 0u);
  mixer.resumeMusic();
  mixer.setMusicVolume(1);
  out = render(mixer, 8);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i + 1], f[2 * (i + 5) + 1]);

  EXPECT_EQ(stream->write(f, 2), 2u);
  stream->finish();
  EXPECT_EQ(soundingFrames(render(mixer, 4)), 2u);
  EXPECT_FALSE(mixer.hasMusic());
}

// A decoder thread fills the ring while the device thread mixes it: every
// frame comes out once and in order, with only silence between when the
// writer lags. Run under ThreadSanitizer this also checks the ring's fences.
TEST(Mixer, AStreamFedFromAnotherThreadPlaysEveryFrameInOrder) {
  Mixer mixer;
  auto stream = std::make_shared<PcmStream>(300);
  mixer.playMusicStream(stream);
  constexpr std::size_t kFrames = 100000;
  std::atomic<bool> inOrder{true};
  std::atomic<std::size_t> heard{0};
  std::thread device([&] {
    std::vector<float> out(2 * 256);
    std::size_t next = 0;
    while (mixer.hasMusic()) {
      mixer.mix(out.data(), 256);
      for (std::size_t i = 0; i < 256; ++i) {
        if (out[2 * i] == 0) continue;
        // Frame k carries (k % 700 + 1) / 1000, below the limiter's knee.
        if (out[2 * i] != static_cast<float>(next % 700 + 1) / 1000) inOrder = false;
        ++next;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    heard = next;
  });
  std::vector<float> block;
  for (std::size_t k = 0; k < kFrames;) {
    block.clear();
    for (std::size_t i = k; i < std::min(kFrames, k + 97); ++i) {
      block.push_back(static_cast<float>(i % 700 + 1) / 1000);
      block.push_back(0);
    }
    k += stream->write(block.data(), block.size() / 2);
    if (stream->writableFrames() == 0) std::this_thread::yield();
  }
  stream->finish();
  device.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(heard.load(), kFrames);
}

}  // namespace
}  // namespace engine
