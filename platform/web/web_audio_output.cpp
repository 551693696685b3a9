/*
 * Plays the engine's music and effects by forwarding each request to the page's script. Playing
 * and preloading go through load(), which hands a sound over the first time its name comes up and
 * remembers the outcome; the other calls go straight to the page.
 */
#include "platform/web/web_audio_output.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "platform/web/web_page.h"

namespace platform {

bool WebAudioOutput::load(const std::string& name) {
  if (loaded_.count(name)) return true;
  // A name that failed once is refused from here on, without another read or log line.
  if (failed_.count(name)) return false;
  auto bytes = engine::files().readAsset(name);
  if (!bytes || bytes->empty()) {
    engine::logLine("audio", "sound \"%s\" is empty or unreadable", name.c_str());
    failed_.insert(name);
    return false;
  }
  // The bytes are freed on return; the page's side copies them during the call.
  web::audioLoad(name, bytes->data(), bytes->size());
  loaded_.insert(name);
  return true;
}

void WebAudioOutput::playMusic(const std::string& name, bool loop) {
  // When the new track cannot be loaded, whatever played before is stopped rather than left
  // running.
  if (load(name))
    web::audioPlayMusic(name, loop);
  else
    web::audioStopMusic();
}
void WebAudioOutput::stopMusic() { web::audioStopMusic(); }
void WebAudioOutput::pauseMusic() { web::audioPauseMusic(true); }
void WebAudioOutput::resumeMusic() { web::audioPauseMusic(false); }
void WebAudioOutput::setMusicVolume(float volume) { web::audioVolume(true, volume); }

void WebAudioOutput::playEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) {
  if (load(name))
    web::audioPlayEffect(id, name, loop, pitch, pan, gain);
  else
    web::audioStopEffect(id);
}
void WebAudioOutput::stopEffect(unsigned id) { web::audioStopEffect(id); }
// Id 0 stands for every effect, so no single effect can use it.
void WebAudioOutput::stopAllEffects() { web::audioStopEffect(0); }
void WebAudioOutput::pauseAllEffects() { web::audioPauseEffects(true); }
void WebAudioOutput::resumeAllEffects() { web::audioPauseEffects(false); }
void WebAudioOutput::setEffectsVolume(float volume) { web::audioVolume(false, volume); }
void WebAudioOutput::preloadEffect(const std::string& name) { load(name); }

}  // namespace platform
