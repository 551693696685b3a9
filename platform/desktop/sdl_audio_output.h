// The desktop sound device: an SDL2 audio device (float stereo, 44100 Hz)
// pulling from our Mixer, with effects decoded once and kept in a
// least-recently-used cache by asset name, and music decoded as it plays by
// a thread of its own (MusicFeed) within a small, fixed memory.
// Names become file paths through engine::files() for the decoder (FFmpeg
// unless the options name another).
//
// Without a usable device (a headless machine) it falls back to SDL's dummy
// driver when no driver was asked for, else to no device at all; either way
// it logs one line and every call still works. With openDevice = false
// nothing is opened and the owner pulls the sound with render(), which is how
// tests hear it.
//
// Calls come from the main thread; only the device's callback runs elsewhere.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "platform/desktop/audio_decoder.h"

namespace platform {

// Decodes one music track on its own thread into a ring the mixer reads, and
// starts the file over at its end when it loops. The first part is decoded
// before the constructor returns, so playback starts with sound; the rest
// never waits on the main thread.
class MusicFeed {
 public:
  static constexpr std::size_t kRingFrames = 2 * engine::kMixSampleRate;  // two seconds
  static constexpr std::size_t kChunkFrames = 4096;
  static constexpr std::size_t kPrefillFrames = 2 * kChunkFrames;
  // Every sample buffer of a track together stays below this, whatever its length.
  static constexpr std::size_t kBudgetBytes = std::size_t{1} << 20;

  // `decoder` opens the file again at its end when it loops.
  MusicFeed(std::unique_ptr<engine::SoundStream> stream, std::string path, bool loop,
            const engine::SoundDecoder& decoder = ffmpegDecoder());
  ~MusicFeed();
  MusicFeed(const MusicFeed&) = delete;
  MusicFeed& operator=(const MusicFeed&) = delete;

  const std::shared_ptr<engine::PcmStream>& stream() const { return stream_; }
  // Why the track stopped early ("cannot decode PATH: why"), handed out once.
  std::optional<std::string> takeError();
  // The ring, the chunk and the most any decoder of this track held at once.
  std::size_t peakBufferBytes() const;

 private:
  void run();
  bool feedChunk();  // false once the track is over
  void setError(const std::string& why);

  const std::string path_;
  const bool loop_;
  const engine::SoundDecoder& opener_;
  std::unique_ptr<engine::SoundStream> decoder_;  // feeding thread only, after start
  std::shared_ptr<engine::PcmStream> stream_;
  std::vector<float> chunk_;
  std::size_t passFrames_ = 0;  // frames fed since the file last started
  std::atomic<std::size_t> decoderPeakBytes_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::optional<std::string> error_;
  std::thread thread_;
};

struct SdlAudioOptions {
  bool openDevice = true;
  // Decoded effects beyond this are evicted, oldest use first (about three
  // minutes of effects; playing voices keep their own reference).
  std::size_t effectCacheBytes = std::size_t{32} << 20;
  engine::PanLaw panLaw = engine::PanLaw::kEqualPower;
  // Decodes effects and music; a platform without FFmpeg brings its own.
  const engine::SoundDecoder* decoder = &ffmpegDecoder();
};

class SdlAudioOutput final : public engine::AudioOutput {
 public:
  explicit SdlAudioOutput(const SdlAudioOptions& options = {});
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void playMusic(const std::string& name, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;

  void playEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  void preloadEffect(const std::string& name) override;

  // True while an SDL device (real or dummy) pulls the sound.
  bool hasDevice() const { return device_ != 0; }
  // Renders the next frames when no device is open; silence otherwise, so a
  // running device never loses its samples to a second reader.
  void render(float* out, std::size_t frames);

  std::size_t cachedEffects() const { return cache_.size(); }
  std::size_t cachedEffectBytes() const { return cacheBytes_; }
  const engine::Mixer& mixer() const { return mixer_; }

 private:
  using CacheEntry = std::pair<std::string, std::shared_ptr<const engine::PcmBuffer>>;

  void openDevice();
  // The decoded effect, from the cache or decoded now; null when it fails
  // (a failing name is remembered so it is neither decoded nor logged again).
  std::shared_ptr<const engine::PcmBuffer> effect(const std::string& name);
  // Logs why the music stopped early, once, from the main thread.
  void logMusicError();

  engine::Mixer mixer_;  // outlives the device, which is closed first
  const engine::SoundDecoder& decoder_;
  const std::size_t cacheLimit_;
  std::list<CacheEntry> lru_;  // most recently used first
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> cache_;
  std::size_t cacheBytes_ = 0;
  std::unordered_set<std::string> failed_;
  std::unique_ptr<MusicFeed> music_;  // after mixer_: stopped before the mixer goes
  unsigned device_ = 0;               // SDL_AudioDeviceID
  bool sdlAudioStarted_ = false;
};

}  // namespace platform
