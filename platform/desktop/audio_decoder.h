// The desktop's sound decoder (engine/audio/sound_decoder.h): FFmpeg (MP3,
// M4A/AAC, WAV) into the mixer's format: interleaved float stereo at 44100 Hz.
// Mono sources are copied to both channels at full level. FFmpeg's own
// console messages are silenced.
//
// Effects are decoded whole (decodeAudioFile); music is decoded piece by
// piece (AudioStreamDecoder), so its memory stays small whatever its length.
// A failure (missing file, no audio stream, undecodable or clearly truncated
// data, an effect longer than kMaxEffectSeconds) gives nothing and exactly one
// log line tagged "audio"; only the main thread logs.
//
// Only regular files are opened, never a link, FIFO or device, through
// FFmpeg's file protocol alone and with the containers the game ships (MP3,
// MP4/M4A; WAV): a playlist that names other files is refused. Every open and
// read has a deadline, so no file stalls the caller for more than a couple of
// seconds. Through the engine's seam (ffmpegDecoder) the file must also lie
// inside the asset root, when one is set.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_decoder.h"

namespace platform {

// Guards memory: a minute of float stereo is about 21 MB. A longer sound is
// refused from its stated length before any of it is decoded.
inline constexpr double kMaxEffectSeconds = 60;

std::optional<engine::PcmBuffer> decodeAudioFile(const std::string& path);

// An effect decoded whole through `decoder`'s stream, with the same limits;
// nothing, with the reason in *error, when it cannot be. Logs nothing, so a
// worker thread may decode.
std::optional<engine::PcmBuffer> decodeEffect(const engine::SoundDecoder& decoder, const std::string& path,
                                              std::string* error);

struct Decode;

// One pass through a file. Used by one thread at a time.
class AudioStreamDecoder final : public engine::SoundStream {
 public:
  // Null when the file cannot be played, with the reason in *error (nothing
  // is logged, so any thread may open).
  static std::unique_ptr<AudioStreamDecoder> open(const std::string& path, std::string* error);
  ~AudioStreamDecoder() override;
  AudioStreamDecoder(const AudioStreamDecoder&) = delete;
  AudioStreamDecoder& operator=(const AudioStreamDecoder&) = delete;

  // Decodes the next frames into out (2 * frames floats); fewer only at the
  // end of the file or on an error, after which error() says why.
  std::size_t read(float* out, std::size_t frames) override;
  const std::string& error() const override { return error_; }
  // The container's own length in seconds; 0 when unknown or a guess.
  double statedSeconds() const;
  // The most bytes its own sample buffers held at once (FFmpeg's internal
  // state not counted: that does not grow with the file's length).
  std::size_t peakBufferBytes() const override { return peakBytes_; }

 private:
  explicit AudioStreamDecoder(std::unique_ptr<Decode> d);
  bool decodeMore();  // false at the end of the file or on an error
  std::size_t emittable() const;
  bool fail(const char* why, const std::string& detail = {});

  std::unique_ptr<Decode> d_;
  std::string error_;
  bool ended_ = false;
  std::size_t peakBytes_ = 0;
};

// decodeAudioFile and AudioStreamDecoder behind the engine's seam.
const engine::SoundDecoder& ffmpegDecoder();

}  // namespace platform
