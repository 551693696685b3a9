// The sound files the decoder and output tests play, and a broken one made
// from them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audio_test {

const std::string kFixtures = std::string(SALON_SOURCE_DIR) + "/tests/fixtures/audio/";

// Writes the first half of the fixture M4A to `to`: it opens, and its index
// promises more than the data holds.
inline void writeCutTrack(const std::filesystem::path& to) {
  std::ifstream in(kFixtures + "tone_660_mono_22050.m4a", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size() / 2));
}

}  // namespace audio_test
