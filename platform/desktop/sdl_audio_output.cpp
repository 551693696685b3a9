#include "platform/desktop/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "platform/desktop/audio_decoder.h"

namespace platform {
namespace {

// Runs on SDL's audio thread.
void SDLCALL fillAudio(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<engine::Mixer*>(user);
  mixer->mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / (2 * sizeof(float)));
}

std::size_t bytesOf(const engine::PcmBuffer& pcm) { return pcm.samples.size() * sizeof(float); }

}  // namespace

MusicFeed::MusicFeed(std::string path, bool loop, const engine::SoundDecoder& decoder)
    : path_(std::move(path)),
      loop_(loop),
      opener_(decoder),
      stream_(std::make_shared<engine::PcmStream>(kRingFrames)),
      chunk_(2 * kChunkFrames),
      thread_([this] { run(); }) {}

MusicFeed::~MusicFeed() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void MusicFeed::run() {
  // The open probes the file, which may take a while on a slow disk.
  std::string error;
  decoder_ = opener_.openStream(path_, &error);
  if (!decoder_) {
    setError(error);
    stream_->finish();
    return;
  }
  for (;;) {
    std::unique_lock lock(mutex_);
    if (stop_) return;
    if (stream_->writableFrames() < kChunkFrames) {
      // The mixer frees room at its own pace and never signals (it must not
      // block), so the wait is a short poll.
      wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; });
      continue;
    }
    lock.unlock();
    if (!feedChunk()) {
      stream_->finish();
      return;
    }
  }
}

bool MusicFeed::feedChunk() {
  const std::size_t got = decoder_->read(chunk_.data(), kChunkFrames);
  decoderPeakBytes_.store(std::max(decoderPeakBytes_.load(), decoder_->peakBufferBytes()));
  stream_->write(chunk_.data(), got);  // the ring had room for a whole chunk
  passFrames_ += got;
  if (got == kChunkFrames) return true;
  if (!decoder_->error().empty()) {
    setError(decoder_->error());
    return false;
  }
  if (!loop_ || passFrames_ == 0) return false;
  // A fresh decoder from the file's start: its first frames then come out
  // exactly as on the first pass (codec priming and edit list included), so
  // the seam is as seamless as the file.
  std::string error;
  decoder_ = opener_.openStream(path_, &error);
  if (!decoder_) {
    setError(error);
    return false;
  }
  passFrames_ = 0;
  return true;
}

void MusicFeed::setError(const std::string& why) {
  std::lock_guard lock(mutex_);
  error_ = "cannot decode " + path_ + ": " + why;
}

std::optional<std::string> MusicFeed::takeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, std::nullopt);
}

std::size_t MusicFeed::peakBufferBytes() const {
  return stream_->bytes() + chunk_.size() * sizeof(float) + decoderPeakBytes_.load();
}

SdlAudioOutput::SdlAudioOutput(const SdlAudioOptions& options)
    : mixer_(options.panLaw),
      decoder_(*options.decoder),
      cacheLimit_(options.effectCacheBytes),
      latestPlay_(options.latestPlay),
      clock_(options.clock) {
  if (options.openDevice) openDevice();
  decodeThread_ = std::thread([this] { decodeLoop(); });
}

SdlAudioOutput::~SdlAudioOutput() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  decodeThread_.join();  // after a decode in progress: FFmpeg's deadlines bound it
  // Closing waits for a callback in progress, so the mixer is idle afterwards.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  logThreadErrors();
}

void SdlAudioOutput::logThreadErrors() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(unlogged_);
    if (music_) {
      if (auto error = music_->takeError()) lines.push_back(std::move(*error));
    }
  }
  for (const std::string& line : lines) engine::logLine("audio", "%s", line.c_str());
}

SdlAudioOutput::Clock::time_point SdlAudioOutput::now() const { return clock_ ? clock_() : Clock::now(); }

std::size_t SdlAudioOutput::cachedEffects() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

std::size_t SdlAudioOutput::cachedEffectBytes() const {
  std::lock_guard lock(mutex_);
  return cacheBytes_;
}

void SdlAudioOutput::openDevice() {
  SDL_AudioSpec want{};
  want.freq = engine::kMixSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms per callback
  want.callback = &fillAudio;
  want.userdata = &mixer_;

  // Opens the device with the current driver choice; the error text on failure.
  auto tryOpen = [&]() -> std::string {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the device's own format for us.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
      std::string error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return error;
    }
    device_ = id;
    sdlAudioStarted_ = true;
    return {};
  };

  std::string error = tryOpen();
  if (!error.empty()) {
    const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
    if (chosen == nullptr || *chosen == '\0') {
      // Nobody asked for a driver: SDL's dummy driver still runs the mixer
      // in real time, so voices start and end as they would with sound.
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      const std::string dummyError = tryOpen();
      SDL_ResetHint(SDL_HINT_AUDIODRIVER);
      if (dummyError.empty()) {
        engine::logLine("audio", "no audio device (%s); playing silently on SDL's dummy driver", error.c_str());
      } else {
        engine::logLine("audio", "no audio device (%s); sounds are silent", error.c_str());
      }
    } else {
      engine::logLine("audio", "no audio device on driver %s (%s); sounds are silent", chosen, error.c_str());
    }
  }
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::render(float* out, std::size_t frames) {
  if (device_ != 0) {
    std::fill(out, out + 2 * frames, 0.0f);
    return;
  }
  mixer_.mix(out, frames);
}

std::shared_ptr<const engine::PcmBuffer> SdlAudioOutput::cachedLocked(const std::string& name) {
  auto hit = cache_.find(name);
  if (hit == cache_.end()) return nullptr;
  lru_.splice(lru_.begin(), lru_, hit->second);
  return hit->second->second;
}

bool SdlAudioOutput::queueLocked(const std::string& name) {
  if (failed_.count(name) != 0) return false;
  if (awaited_.count(name) != 0) return true;
  // The decoder opens files: the asset's path on this platform.
  std::optional<std::string> path = engine::files().resolve(name);  // logs a missing name
  if (!path) {
    failed_.insert(name);
    return false;
  }
  queue_.push_back({name, std::move(*path)});
  awaited_.insert(name);
  wake_.notify_one();
  return true;
}

void SdlAudioOutput::decodeLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty() || !endingFeeds_.empty(); });
    if (stop_) return;
    if (!endingFeeds_.empty()) {
      std::vector<std::unique_ptr<MusicFeed>> ending = std::move(endingFeeds_);
      endingFeeds_.clear();
      lock.unlock();
      ending.clear();  // joins each feed's thread
      lock.lock();
      continue;
    }
    const DecodeJob job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    std::string error;
    std::optional<engine::PcmBuffer> decoded = decodeEffect(decoder_, job.path, &error);
    auto pcm = decoded ? std::make_shared<const engine::PcmBuffer>(std::move(*decoded)) : nullptr;
    lock.lock();
    landLocked(job, std::move(pcm), error);
    idle_.notify_all();
  }
}

void SdlAudioOutput::landLocked(const DecodeJob& job, std::shared_ptr<const engine::PcmBuffer> pcm,
                                const std::string& error) {
  awaited_.erase(job.name);
  const Clock::time_point landed = now();
  for (const WaitingPlay& play : waiting_) {
    if (pcm && play.name == job.name && landed - play.asked <= latestPlay_)
      mixer_.playEffect(play.id, pcm, play.loop, play.pitch, play.pan, play.gain);
  }
  std::erase_if(waiting_, [&job](const WaitingPlay& play) { return play.name == job.name; });
  if (!pcm) {
    failed_.insert(job.name);  // silent from now on, and logged once
    unlogged_.push_back("cannot decode " + job.path + ": " + error);
    return;
  }
  lru_.emplace_front(job.name, pcm);
  cache_[job.name] = lru_.begin();
  cacheBytes_ += bytesOf(*pcm);
  // Keeps at least the newest entry, even when it alone exceeds the limit.
  while (cacheBytes_ > cacheLimit_ && lru_.size() > 1) {
    cacheBytes_ -= bytesOf(*lru_.back().second);
    cache_.erase(lru_.back().first);
    lru_.pop_back();
  }
}

void SdlAudioOutput::waitForDecodes() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return awaited_.empty(); });
  }
  logThreadErrors();
}

void SdlAudioOutput::retireMusicLocked() {
  if (!music_) return;
  endingFeeds_.push_back(std::move(music_));
  wake_.notify_one();
}

void SdlAudioOutput::playMusic(const std::string& name, bool loop) {
  logThreadErrors();
  std::optional<std::string> path = engine::files().resolve(name);  // logs a missing name
  std::lock_guard lock(mutex_);
  // A file that cannot be opened ends its feed's stream at once; the reason
  // is logged at the next call.
  auto next = path ? std::make_unique<MusicFeed>(*path, loop, decoder_) : nullptr;
  if (next) {
    mixer_.playMusicStream(next->stream());
  } else {
    mixer_.stopMusic();  // a track that cannot play still replaces the old one
  }
  retireMusicLocked();  // the old feed ends after the mixer let go of it
  music_ = std::move(next);
}

void SdlAudioOutput::stopMusic() {
  logThreadErrors();
  std::lock_guard lock(mutex_);
  mixer_.stopMusic();
  retireMusicLocked();
}

void SdlAudioOutput::pauseMusic() {
  logThreadErrors();
  mixer_.pauseMusic();
}

void SdlAudioOutput::resumeMusic() {
  logThreadErrors();
  mixer_.resumeMusic();
}
void SdlAudioOutput::setMusicVolume(float volume) { mixer_.setMusicVolume(volume); }

void SdlAudioOutput::playEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) {
  logThreadErrors();
  std::lock_guard lock(mutex_);
  const Clock::time_point asked = now();
  // Stale plays go here too, so a stuck decode does not gather them.
  std::erase_if(waiting_, [&](const WaitingPlay& play) { return play.id == id || asked - play.asked > latestPlay_; });
  if (auto pcm = cachedLocked(name)) {
    mixer_.playEffect(id, std::move(pcm), loop, pitch, pan, gain);
    return;
  }
  mixer_.stopEffect(id);  // the id must not keep sounding an older sound
  if (queueLocked(name)) waiting_.push_back({id, name, loop, pitch, pan, gain, asked});
}

void SdlAudioOutput::stopEffect(unsigned id) {
  logThreadErrors();
  std::lock_guard lock(mutex_);
  std::erase_if(waiting_, [id](const WaitingPlay& play) { return play.id == id; });
  mixer_.stopEffect(id);
}

void SdlAudioOutput::stopAllEffects() {
  logThreadErrors();
  std::lock_guard lock(mutex_);
  waiting_.clear();
  mixer_.stopAllEffects();
}

void SdlAudioOutput::pauseAllEffects() {
  logThreadErrors();
  std::lock_guard lock(mutex_);
  waiting_.clear();  // a sound asked for before a pause must not start during it
  mixer_.pauseAllEffects();
}

void SdlAudioOutput::resumeAllEffects() { mixer_.resumeAllEffects(); }
void SdlAudioOutput::setEffectsVolume(float volume) { mixer_.setEffectsVolume(volume); }

void SdlAudioOutput::preloadEffect(const std::string& name) {
  logThreadErrors();
  std::lock_guard lock(mutex_);
  if (!cachedLocked(name)) queueLocked(name);
}

}  // namespace platform
