// A sound file from untrusted bytes, as the desktop's sound device decodes
// an effect whole and streams music. The bytes go to a file named .mp3 (the
// decoder reads files, and the name promises nothing): whatever they hold, a
// decode ends within its deadline with whole stereo frames of finite samples.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/desktop/audio_decoder.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// One file per process, written over for each input.
const std::string& inputPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/salon_fuzz_audio_XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) std::abort();
    return std::string(dir) + "/input.mp3";
  }();
  return path;
}

void checkFinite(const float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!std::isfinite(samples[i])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::setLogToStderr(false), true);
  (void)quiet;
  {
    std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto start = std::chrono::steady_clock::now();
  if (auto pcm = platform::decodeAudioFile(inputPath())) {
    if (pcm->samples.size() % 2 != 0 || pcm->frames() == 0) std::abort();
    checkFinite(pcm->samples.data(), pcm->samples.size());
  }
  std::string error;
  if (auto stream = platform::AudioStreamDecoder::open(inputPath(), &error)) {
    std::vector<float> block(2 * 1000);
    for (int reads = 0; reads < 10000; ++reads) {
      const std::size_t got = stream->read(block.data(), 1000);
      if (got > 1000) std::abort();
      checkFinite(block.data(), 2 * got);
      if (got < 1000) break;
    }
  }
  // Well past the decoder's own deadlines: a hang or a stall, not slowness.
  if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) std::abort();
  return 0;
}
