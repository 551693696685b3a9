#include "platform/desktop/audio_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/desktop/audio_fixtures.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using audio_test::kFixtures;

using testing_support::LogCapture;

double rms(const std::vector<float>& samples, std::size_t channel) {
  double sum = 0;
  for (std::size_t i = channel; i < samples.size(); i += 2) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(samples.size() / 2));
}

// Tone frequency from the left channel's rises through zero; the hysteresis
// ignores codec noise around silence.
double frequency(const engine::PcmBuffer& pcm) {
  int crossings = 0;
  bool low = false;
  for (std::size_t f = 0; f < pcm.frames(); ++f) {
    const float s = pcm.samples[2 * f];
    if (s < -0.1f) low = true;
    if (low && s > 0.1f) {
      ++crossings;
      low = false;
    }
  }
  return crossings / (static_cast<double>(pcm.frames()) / engine::kMixSampleRate);
}

TEST(AudioDecoder, DecodesEachFormatToTheMixFormatWithItsLengthAndTone) {
  struct Case {
    const char* file;
    double seconds;
    double hertz;
  };
  // The sources are sine tones at amplitude 0.5 (RMS 0.354), mono, at rates
  // other than 44100: decoding must resample and copy mono to both channels
  // at full level. Lengths hold to 2 ms: encoder delay and padding are cut.
  const Case cases[] = {
      {"tone_440_mono_22050.mp3", 0.5, 440},
      {"tone_660_mono_22050.m4a", 0.5, 660},
      {"tone_330_mono_8000.wav", 0.25, 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LogCapture log("audio");
    const auto pcm = decodeAudioFile(kFixtures + c.file);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(pcm->samples.size() % 2, 0u);
    EXPECT_NEAR(static_cast<double>(pcm->frames()) / engine::kMixSampleRate, c.seconds, 0.002);
    EXPECT_NEAR(rms(pcm->samples, 0), 0.354, 0.04);
    EXPECT_NEAR(frequency(*pcm), c.hertz, c.hertz * 0.05);
    for (std::size_t f = 0; f < pcm->frames(); ++f) {
      ASSERT_EQ(pcm->samples[2 * f], pcm->samples[2 * f + 1]) << "frame " << f;
    }
  }
}

TEST(AudioDecoder, BadFilesGiveNothingAndOneLogLine) {
  const auto dir = std::filesystem::temp_directory_path() / "salon_decoder_test";
  std::filesystem::create_directories(dir);
  // A faststart M4A cut in half: its index promises more than the data holds.
  {
    audio_test::writeCutTrack(dir / "cut.m4a");
    std::ofstream(dir / "empty.mp3", std::ios::binary);
  }
  const std::string cases[] = {
      kFixtures + "no_such_sound.mp3",
      kFixtures + "garbage.mp3",
      (dir / "cut.m4a").string(),
      (dir / "empty.mp3").string(),
      dir.string(),  // a directory
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    LogCapture log("audio");
    EXPECT_FALSE(decodeAudioFile(path).has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
  }
  std::filesystem::remove_all(dir);
}

const std::string kMusic = std::string(SALON_SOURCE_DIR) + "/assets/sounds/glenvary1.m4a";

// Everything a stream decoder gives, read `chunk` frames at a time.
std::vector<float> streamAll(AudioStreamDecoder& decoder, std::size_t chunk) {
  std::vector<float> all;
  std::vector<float> block(2 * chunk);
  for (;;) {
    const std::size_t got = decoder.read(block.data(), chunk);
    all.insert(all.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(2 * got));
    if (got < chunk) return all;
  }
}

TEST(AudioStreamDecoder, GivesTheWholeDecodesSamplesInAnyChunkSize) {
  struct Case {
    std::string path;
    std::size_t chunk;
  };
  // Odd sizes cross codec frames and the held-back padding at the end.
  const Case cases[] = {
      {kFixtures + "tone_660_mono_22050.m4a", 1},
      {kFixtures + "tone_440_mono_22050.mp3", 777},
      {kFixtures + "tone_330_mono_8000.wav", 100000},
      {kMusic, 777},
      {kMusic, 3 * 4096 + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " by " + std::to_string(c.chunk));
    const auto whole = decodeAudioFile(c.path);
    ASSERT_TRUE(whole.has_value());
    std::string error;
    auto decoder = AudioStreamDecoder::open(c.path, &error);
    ASSERT_TRUE(decoder) << error;
    const std::vector<float> streamed = streamAll(*decoder, c.chunk);
    EXPECT_TRUE(decoder->error().empty()) << decoder->error();
    ASSERT_EQ(streamed.size(), whole->samples.size());
    EXPECT_TRUE(streamed == whole->samples);
  }
  // The music is cut to its stated length to the frame, not to whole codec
  // frames, which would leave a tick of padding at its loop seam.
  const auto music = decodeAudioFile(kMusic);
  std::string error;
  EXPECT_NEAR(static_cast<double>(music->frames()),
              AudioStreamDecoder::open(kMusic, &error)->statedSeconds() * engine::kMixSampleRate, 1.0);
}

// A WAV of unsigned 8-bit mono at 44100 Hz, a ramp so that every frame is
// different from its neighbours.
void writeWav(const std::filesystem::path& path, std::uint32_t frames) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);
  u32(44100);
  u32(44100);
  u16(1);
  u16(8);
  out.write("data", 4);
  u32(frames);
  std::vector<char> data(frames);
  for (std::uint32_t i = 0; i < frames; ++i) data[i] = static_cast<char>(64 + i % 128);
  out.write(data.data(), static_cast<long>(data.size()));
}

TEST(AudioStreamDecoder, ALongFileStreamsInASmallBufferAndIsRefusedAsAnEffect) {
  const auto dir = std::filesystem::temp_directory_path() / "salon_long_decode_test";
  std::filesystem::create_directories(dir);
  const auto path = (dir / "long.wav").string();
  const std::uint32_t frames = 16 * 60 * 44100;  // 16 minutes: 339 MB decoded whole
  writeWav(path, frames);

  std::string error;
  auto decoder = AudioStreamDecoder::open(path, &error);
  ASSERT_TRUE(decoder) << error;
  std::vector<float> block(2 * 4096);
  std::size_t total = 0;
  for (std::size_t got = block.size() / 2; got == block.size() / 2; total += got) {
    got = decoder->read(block.data(), block.size() / 2);
  }
  EXPECT_TRUE(decoder->error().empty()) << decoder->error();
  EXPECT_EQ(total, frames);
  EXPECT_LE(decoder->peakBufferBytes(), std::size_t{256} << 10);

  {
    LogCapture log("audio");
    EXPECT_FALSE(decodeAudioFile(path).has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("longer than the limit"), std::string::npos) << log.lines[0];
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
