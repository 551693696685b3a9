// The desktop sound device: an SDL2 audio device (float stereo, 44100 Hz)
// pulling from our Mixer, with effects decoded once by a decode thread and
// kept in a least-recently-used cache by asset name, and music opened and
// decoded as it plays by a thread of its own (MusicFeed) within a small,
// fixed memory. No file is opened or decoded on the caller's thread.
// Names become file paths through engine::files() for the decoder (FFmpeg
// unless the options name another).
//
// Without a usable device (a headless machine) it falls back to SDL's dummy
// driver when no driver was asked for, else to no device at all; either way
// it logs one line and every call still works. With openDevice = false
// nothing is opened and the owner pulls the sound with render(), which is how
// tests hear it.
//
// Calls come from the main thread. The device's callback mixes; the decode
// thread starts the plays that waited for their effect and ends old music
// feeds. Errors of either thread are logged at the main thread's next call.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "platform/desktop/audio_decoder.h"

namespace platform {

// Opens and decodes one music track on its own thread into a ring the mixer
// reads, and starts the file over at its end when it loops. Nothing of it
// waits on the main thread: until the first part is in, the mixer plays
// silence.
class MusicFeed {
 public:
  static constexpr std::size_t kRingFrames = 2 * engine::kMixSampleRate;  // two seconds
  static constexpr std::size_t kChunkFrames = 4096;
  // Every sample buffer of a track together stays below this, whatever its length.
  static constexpr std::size_t kBudgetBytes = std::size_t{1} << 20;

  // `decoder` opens the file, and again at its end when it loops. Destroying
  // the feed waits for a read in progress (a second at most, see audio_decoder.h).
  MusicFeed(std::string path, bool loop, const engine::SoundDecoder& decoder = ffmpegDecoder());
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
  std::unique_ptr<engine::SoundStream> decoder_;  // feeding thread only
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
  // A play that waited longer than this for its effect's decode is dropped:
  // a sound that late no longer belongs to the touch that asked for it.
  std::chrono::milliseconds latestPlay{300};
  // The clock of that wait (steady_clock when empty); tests step their own.
  std::function<std::chrono::steady_clock::time_point()> clock;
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

  // Waits until every queued effect is decoded or has failed, then logs
  // what failed. For tests; the game never waits.
  void waitForDecodes();

  std::size_t cachedEffects() const;
  std::size_t cachedEffectBytes() const;
  const engine::Mixer& mixer() const { return mixer_; }

 private:
  using Clock = std::chrono::steady_clock;
  using CacheEntry = std::pair<std::string, std::shared_ptr<const engine::PcmBuffer>>;
  struct DecodeJob {
    std::string name, path;
  };
  // A play asked for before its effect was decoded.
  struct WaitingPlay {
    unsigned id;
    std::string name;
    bool loop;
    float pitch, pan, gain;
    Clock::time_point asked;
  };

  void openDevice();
  Clock::time_point now() const;
  // The cached effect, now the most recently used; null when not decoded yet.
  std::shared_ptr<const engine::PcmBuffer> cachedLocked(const std::string& name);
  // Queues the name's decode unless it is queued already; false when it can
  // never play (a failing name is remembered, so it is neither decoded nor
  // logged again).
  bool queueLocked(const std::string& name);
  void decodeLoop();  // the decode thread
  // Caches a decoded effect and starts the plays still fresh enough for it.
  void landLocked(const DecodeJob& job, std::shared_ptr<const engine::PcmBuffer> pcm, const std::string& error);
  // Hands the current music feed to the decode thread to end: its thread may
  // be inside an open or a read.
  void retireMusicLocked();
  // Logs, from the main thread, why effects failed and why the music stopped early.
  void logThreadErrors();

  engine::Mixer mixer_;  // outlives the device, which is closed first
  const engine::SoundDecoder& decoder_;
  const std::size_t cacheLimit_;
  const std::chrono::milliseconds latestPlay_;
  const std::function<Clock::time_point()> clock_;

  // Guards what follows up to the thread, and makes the mixer's control
  // calls (main thread or decode thread) one at a time.
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work for the decode thread
  std::condition_variable idle_;  // a decode landed
  std::list<CacheEntry> lru_;     // most recently used first
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> cache_;
  std::size_t cacheBytes_ = 0;
  std::unordered_set<std::string> failed_;
  std::deque<DecodeJob> queue_;
  std::unordered_set<std::string> awaited_;  // queued or being decoded
  std::vector<WaitingPlay> waiting_;
  std::vector<std::string> unlogged_;
  std::vector<std::unique_ptr<MusicFeed>> endingFeeds_;
  bool stop_ = false;

  std::unique_ptr<MusicFeed> music_;  // after mixer_: stopped before the mixer goes
  unsigned device_ = 0;               // SDL_AudioDeviceID
  bool sdlAudioStarted_ = false;
  std::thread decodeThread_;  // started last, joined first
};

}  // namespace platform
