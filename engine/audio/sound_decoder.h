// The audio decoding seam: how a platform turns a sound file into the
// mixer's format (interleaved float stereo at kMixSampleRate). A platform
// that mixes with Mixer implements these two; the desktop's is FFmpeg
// (platform/desktop/audio_decoder.h). The browser needs none: its page
// decodes and plays through Web Audio behind AudioOutput
// (platform/web/web_audio_output.h), a backend of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/mixer.h"

namespace engine {

// One pass through a file, read piece by piece so music stays small in
// memory whatever its length. Used by one thread at a time.
class SoundStream {
 public:
  virtual ~SoundStream() = default;
  // Decodes the next frames into out (2 * frames floats); fewer only at the
  // end of the file or on an error, after which error() says why.
  virtual std::size_t read(float* out, std::size_t frames) = 0;
  virtual const std::string& error() const = 0;
  // The most bytes its own sample buffers held at once.
  virtual std::size_t peakBufferBytes() const = 0;
};

class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;
  // An effect decoded whole; nothing, with one "audio" log line, when it
  // cannot be. Main thread.
  virtual std::optional<PcmBuffer> decodeWhole(const std::string& path) const = 0;
  // A pass through the file from its start; null when it cannot be played,
  // with the reason in *error (nothing is logged, so any thread may open).
  virtual std::unique_ptr<SoundStream> openStream(const std::string& path, std::string* error) const = 0;
};

}  // namespace engine
