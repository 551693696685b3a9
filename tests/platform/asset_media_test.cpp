// The game's own sounds and particle files: every sound decodes to a
// non-silent signal of sensible length, every particle file parses and has a
// texture (a file beside it or embedded data).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/file_system.h"
#include "engine/particles/particle_config.h"
#include "platform/desktop/audio_decoder.h"

namespace {
// Gives the manifest lines that end in the suffix, in file order, without blank and # lines. A
// line must be longer than the suffix, so a bare ".mp3" is no name. A manifest that cannot be
// opened gives an empty list, which the callers' count checks turn into a failure.
std::vector<std::string> manifest(const std::string& suffix) {
  std::ifstream in(std::string(SALON_SOURCE_DIR) + "/assets/manifest.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#' && line.size() > suffix.size() &&
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(line);
  return names;
}
}  // namespace

TEST(AssetMedia, EverySoundDecodesToAudibleAudioOfSensibleLength) {
  engine::FileSystem files;
  files.setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  std::vector<std::string> sounds = manifest(".mp3");
  for (const std::string& m : manifest(".m4a")) sounds.push_back(m);
  // The exact count keeps the loop from passing on an empty or shortened list. Adding or removing
  // a sound means changing it.
  ASSERT_EQ(sounds.size(), 22u);
  for (const std::string& name : sounds) {
    SCOPED_TRACE(name);
    auto path = files.resolve(name);
    ASSERT_TRUE(path);
    auto pcm = platform::decodeAudioFile(*path);
    ASSERT_TRUE(pcm);
    double seconds = static_cast<double>(pcm->frames()) / engine::kMixSampleRate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 120.0);
    float peak = 0;
    // Samples of both channels count by absolute value, so one sample beyond 0.05 either way is
    // enough to pass as audible.
    for (float s : pcm->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << "not silent";
    EXPECT_LE(peak, 1.0f) << "not clipped";
  }
}

TEST(AssetMedia, EveryParticleFileParsesWithATexture) {
  engine::files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  std::vector<std::string> effects = manifest(".plist");
  ASSERT_EQ(effects.size(), 6u);
  for (const std::string& name : effects) {
    SCOPED_TRACE(name);
    engine::ParticleConfig config = engine::loadParticleConfigFile(name);
    EXPECT_TRUE(config.valid);
    EXPECT_GT(config.maxParticles, 0);
    // Embedded data is enough by itself; the texture file is looked up only when there is none.
    EXPECT_TRUE(!config.embeddedPng.empty() || engine::files().resolve(config.textureFileName));
  }
}
