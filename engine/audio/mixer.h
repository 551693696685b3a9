// A small software mixer of decoded sounds: one music stream and up to
// kMaxEffects effect voices, summed into interleaved float stereo at
// kMixSampleRate with a soft limiter on the result.
//
// Threads: mix() runs on the audio device's thread, every other call on the
// main thread. One mutex guards the voices; it is held only to change voice
// state or to render one block, never while decoding or freeing sound data
// (buffers that the device thread lets go of are handed back and released on
// the main thread at its next call).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

inline constexpr int kMixSampleRate = 44100;

// A decoded sound: interleaved stereo frames (left, right) at kMixSampleRate.
struct PcmBuffer {
  std::vector<float> samples;
  std::size_t frames() const { return samples.size() / 2; }
};

// A fixed ring of stereo frames from one writer thread (a music decoder) to
// the mixer, so a long track plays within a small, constant memory. Neither
// side ever blocks: the writer waits for room on its own, and the mixer plays
// silence when the writer falls behind.
class PcmStream {
 public:
  explicit PcmStream(std::size_t capacityFrames);
  PcmStream(const PcmStream&) = delete;
  PcmStream& operator=(const PcmStream&) = delete;

  std::size_t capacityFrames() const { return capacity_; }
  std::size_t bytes() const { return ring_.size() * sizeof(float); }
  std::size_t readableFrames() const;
  std::size_t writableFrames() const;

  // Writer: copies up to n frames in; returns how many fitted.
  std::size_t write(const float* frames, std::size_t n);
  // Writer: no frames will follow (the track ended or failed).
  void finish() { finished_.store(true, std::memory_order_release); }

  // Reader: adds up to n frames, scaled per channel, onto out; returns how
  // many. Sets `ended` once the writer has finished and nothing is left.
  std::size_t readAdd(float* out, std::size_t n, float left, float right, bool& ended);

 private:
  const std::size_t capacity_;
  std::vector<float> ring_;
  std::atomic<std::size_t> written_{0};  // frames ever written, then read
  std::atomic<std::size_t> read_{0};
  std::atomic<bool> finished_{false};
};

// How pan in [-1, 1] splits a voice between the channels. Both laws leave a
// centred voice at unity gain in each channel.
//  kEqualPower: left = sqrt(1 - pan), right = sqrt(1 + pan), so left² + right²
//               stays 2 (the far side reaches +3 dB);
//  kLinear:     left = 1 - pan, right = 1 + pan (the far side reaches +6 dB).
enum class PanLaw { kEqualPower, kLinear };

class Mixer {
 public:
  // More effects than this at once steal the oldest one-shot voice.
  static constexpr std::size_t kMaxEffects = 32;

  explicit Mixer(PanLaw panLaw = PanLaw::kEqualPower);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Music: one track, fed by a decoder thread, which loops it by feeding the
  // start again; playing another replaces it, unpaused.
  void playMusicStream(std::shared_ptr<PcmStream> stream);
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float volume);  // clamped to 0..1

  // Effects by caller-chosen id; an id already playing is restarted with the
  // new sound. pitch is the playback rate (2 = an octave up, half as long),
  // clamped to 1/8..8; pan is clamped to -1..1 and gain to 0..1.
  void playEffect(unsigned id, std::shared_ptr<const PcmBuffer> pcm, bool loop, float pitch, float pan, float gain);
  void stopEffect(unsigned id);
  void stopAllEffects();
  // Pauses the effects playing now; effects started later play normally.
  void pauseAllEffects();
  void resumeAllEffects();
  // Scales every effect, including those already playing. Clamped to 0..1.
  void setEffectsVolume(float volume);

  // Renders `frames` stereo frames into out (overwritten, 2 * frames floats).
  // Voices that reach their end without looping are removed.
  void mix(float* out, std::size_t frames);

  // For tests and diagnostics.
  std::size_t effectCount() const;
  bool hasMusic() const;

 private:
  struct Voice {
    unsigned id = 0;
    std::shared_ptr<const PcmBuffer> pcm;
    double position = 0;  // in source frames; fractional when pitched
    double step = 1;
    float left = 1, right = 1;  // pan law times gain
    bool loop = false;
    bool paused = false;
  };

  Voice makeVoice(unsigned id, std::shared_ptr<const PcmBuffer> pcm, bool loop, float pitch, float pan,
                  float gain) const;
  // Adds the voice into out; false once a one-shot voice has run out.
  static bool render(Voice& voice, float volume, float* out, std::size_t frames);
  // Moves the buffers the device thread retired to `spare_` (under the lock).
  void takeRetiredLocked();
  void releaseRetired();

  const PanLaw panLaw_;
  mutable std::mutex mutex_;
  std::shared_ptr<PcmStream> music_;  // null: no music
  bool musicPaused_ = false;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  std::vector<Voice> effects_;  // in start order; capacity kMaxEffects, never grown by mix
  // Buffers dropped by mix(), released later by the main thread.
  std::vector<std::shared_ptr<const PcmBuffer>> retired_;
  std::vector<std::shared_ptr<const PcmBuffer>> spare_;  // main thread only
  std::shared_ptr<PcmStream> retiredStream_;             // an ended music stream
  std::shared_ptr<PcmStream> spareStream_;               // main thread only
};

}  // namespace engine
