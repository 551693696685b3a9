#include "platform/desktop/audio_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace platform {
namespace {

const std::string kFixtures = std::string(SALON_SOURCE_DIR) + "/tests/fixtures/audio/";

// Collects log lines of one tag while alive, keeping standard error quiet.
class LogCapture {
 public:
  explicit LogCapture(std::string tag) : tag_(std::move(tag)) {
    engine::setLogToStderr(false);
    engine::setLogObserver([this](const std::string& tag, const std::string& text) {
      if (tag == tag_) lines.push_back(text);
    });
  }
  ~LogCapture() {
    engine::setLogObserver({});
    engine::setLogToStderr(true);
  }
  std::vector<std::string> lines;

 private:
  std::string tag_;
};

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
    std::ifstream in(kFixtures + "tone_660_mono_22050.m4a", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(dir / "cut.m4a", std::ios::binary)
        .write(bytes.data(), static_cast<long>(bytes.size() / 2));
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

}  // namespace
}  // namespace platform
