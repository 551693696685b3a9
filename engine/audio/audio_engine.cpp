/*
 * Turns game sound calls into an event for the observer and a call on the platform output, with
 * the asset check in between. Music state is remembered here, so a track whose file is absent can
 * be started later by filesArrived(). Effects have no such wait: one whose file is missing is
 * dropped, though its id is still handed out.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>

#include "engine/core/events.h"
#include "engine/core/file_system.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// The defaults mark a field as absent and keep it out of the event; volume uses -1 because 0 is a
// real value to report.
void report(const char* op, const std::string& file = {}, int loop = -1, unsigned id = 0, float volume = -1) {
  if (!hasEventObserver()) return;
  JsonWriter w;
  w.beginObject().field("type", "sound").field("op", op);
  if (!file.empty()) w.field("file", file);
  if (loop >= 0) w.field("loop", loop == 1);
  if (id) w.field("id", id);
  if (volume >= 0) w.field("volume", volume);
  w.endObject();
  reportEvent(w.str());
}
}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
  report("playMusic", name, loop ? 1 : 0);
  musicName_ = name;
  musicPaused_ = false;
  musicLoop_ = loop;
  musicWaiting_ = !files().containsAsset(name);
  if (musicWaiting_) {
    logLine("audio", "the music \"%s\" waits for its file", name.c_str());
    // Silences the previous track, which would otherwise play on while the new one waits.
    output_->stopMusic();
  } else {
    output_->playMusic(name, loop);
  }
}

void AudioEngine::filesArrived() {
  if (!musicWaiting_ || !files().containsAsset(musicName_)) return;
  musicWaiting_ = false;
  output_->playMusic(musicName_, musicLoop_);
  // A pause made during the wait reached the output before this track did, so it is sent again
  // after the start.
  if (musicPaused_) output_->pauseMusic();
}

void AudioEngine::stopBackgroundMusic() {
  report("stopMusic");
  musicName_.clear();
  // Without this, a later filesArrived() could still act on the stopped track's wait.
  musicWaiting_ = false;
  output_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
  report("pauseMusic");
  musicPaused_ = true;
  output_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
  report("resumeMusic");
  musicPaused_ = false;
  output_->resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  // Clamped before reporting, so the event and the output get the same value: 1.5 becomes 1.
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  report("musicVolume", {}, -1, 0, musicVolume_);
  output_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
  unsigned id = ++nextId_;
  // After the largest unsigned value the counter wraps to 0, which means no id in report(), so 1
  // is used next.
  if (id == 0) id = ++nextId_;
  report("play", name, loop ? 1 : 0, id);
  if (files().hasAsset(name)) output_->playEffect(id, name, loop, pitch, pan, gain);
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  report("stop", {}, -1, id);
  output_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
  report("stopAll");
  output_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
  report("pauseAll");
  output_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
  report("resumeAll");
  output_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  report("effectsVolume", {}, -1, 0, effectsVolume_);
  output_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadEffect(const std::string& name) {
  if (files().hasAsset(name)) output_->preloadEffect(name);
}

}  // namespace engine
