// Whole-file sound decoding with FFmpeg (MP3, M4A/AAC, WAV, Ogg ... whatever
// libavformat knows) into the mixer's format: interleaved float stereo at
// 44100 Hz. Mono sources are copied to both channels at full level.
//
// Runs on the caller's thread (the main thread: it logs). A failure (missing
// file, no audio stream, undecodable or clearly truncated data, a sound longer
// than kMaxDecodedSeconds) gives nothing and exactly one log line tagged
// "audio". FFmpeg's own console messages are silenced.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/mixer.h"

namespace platform {

// Guards memory: 15 minutes of float stereo is about 320 MB.
inline constexpr double kMaxDecodedSeconds = 15 * 60;

std::optional<engine::PcmBuffer> decodeAudioFile(const std::string& path);

}  // namespace platform
