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

MusicFeed::MusicFeed(std::unique_ptr<engine::SoundStream> stream, std::string path, bool loop,
                     const engine::SoundDecoder& decoder)
    : path_(std::move(path)),
      loop_(loop),
      opener_(decoder),
      decoder_(std::move(stream)),
      stream_(std::make_shared<engine::PcmStream>(kRingFrames)),
      chunk_(2 * kChunkFrames) {
  bool more = true;
  while (more && stream_->readableFrames() < kPrefillFrames) more = feedChunk();
  if (!more) {
    stream_->finish();
    return;
  }
  thread_ = std::thread([this] { run(); });
}

MusicFeed::~MusicFeed() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void MusicFeed::run() {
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
    : mixer_(options.panLaw), decoder_(*options.decoder), cacheLimit_(options.effectCacheBytes) {
  if (options.openDevice) openDevice();
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing waits for a callback in progress, so the mixer is idle afterwards.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  logMusicError();
}

void SdlAudioOutput::logMusicError() {
  if (!music_) return;
  if (auto error = music_->takeError()) engine::logLine("audio", "%s", error->c_str());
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

std::shared_ptr<const engine::PcmBuffer> SdlAudioOutput::effect(const std::string& name) {
  if (auto hit = cache_.find(name); hit != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, hit->second);
    return hit->second->second;
  }
  if (failed_.count(name) != 0) return nullptr;
  // The decoder opens files: the asset's path on this platform.
  std::optional<std::string> path = engine::files().resolve(name);                               // logs a missing name
  std::optional<engine::PcmBuffer> decoded = path ? decoder_.decodeWhole(*path) : std::nullopt;  // logs its failure
  if (!decoded) {
    failed_.insert(name);
    return nullptr;
  }
  auto pcm = std::make_shared<const engine::PcmBuffer>(std::move(*decoded));
  lru_.emplace_front(name, pcm);
  cache_[name] = lru_.begin();
  cacheBytes_ += bytesOf(*pcm);
  // Keeps at least the newest entry, even when it alone exceeds the limit.
  while (cacheBytes_ > cacheLimit_ && lru_.size() > 1) {
    cacheBytes_ -= bytesOf(*lru_.back().second);
    cache_.erase(lru_.back().first);
    lru_.pop_back();
  }
  return pcm;
}

void SdlAudioOutput::playMusic(const std::string& name, bool loop) {
  logMusicError();
  std::unique_ptr<MusicFeed> next;
  if (auto path = engine::files().resolve(name)) {  // logs a missing name
    std::string error;
    if (auto stream = decoder_.openStream(*path, &error)) {
      next = std::make_unique<MusicFeed>(std::move(stream), *path, loop, decoder_);
    } else {
      engine::logLine("audio", "cannot decode %s: %s", path->c_str(), error.c_str());
    }
  }
  if (next) {
    mixer_.playMusicStream(next->stream());
  } else {
    mixer_.stopMusic();  // a track that cannot play still replaces the old one
  }
  music_ = std::move(next);  // the old feed stops after the mixer let go of it
}

void SdlAudioOutput::stopMusic() {
  logMusicError();
  mixer_.stopMusic();
  music_.reset();
}

void SdlAudioOutput::pauseMusic() {
  logMusicError();
  mixer_.pauseMusic();
}

void SdlAudioOutput::resumeMusic() {
  logMusicError();
  mixer_.resumeMusic();
}
void SdlAudioOutput::setMusicVolume(float volume) { mixer_.setMusicVolume(volume); }

void SdlAudioOutput::playEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) {
  if (auto pcm = effect(name)) {
    mixer_.playEffect(id, std::move(pcm), loop, pitch, pan, gain);
  } else {
    mixer_.stopEffect(id);  // the id must not keep sounding an older sound
  }
}

void SdlAudioOutput::stopEffect(unsigned id) { mixer_.stopEffect(id); }
void SdlAudioOutput::stopAllEffects() { mixer_.stopAllEffects(); }
void SdlAudioOutput::pauseAllEffects() { mixer_.pauseAllEffects(); }
void SdlAudioOutput::resumeAllEffects() { mixer_.resumeAllEffects(); }
void SdlAudioOutput::setEffectsVolume(float volume) { mixer_.setEffectsVolume(volume); }
void SdlAudioOutput::preloadEffect(const std::string& name) { effect(name); }

}  // namespace platform
