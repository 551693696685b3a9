#include "platform/web/web_audio_output.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "platform/web/web_page.h"

namespace platform {

bool WebAudioOutput::load(const std::string& path) {
  if (loaded_.count(path)) return true;
  if (failed_.count(path)) return false;
  auto bytes = engine::FileSystem::readFile(path);
  if (!bytes || bytes->empty()) {
    engine::logLine("audio", "cannot read sound \"%s\"", path.c_str());
    failed_.insert(path);
    return false;
  }
  web::audioLoad(path, bytes->data(), bytes->size());
  loaded_.insert(path);
  return true;
}

void WebAudioOutput::playMusic(const std::string& path, bool loop) {
  if (load(path))
    web::audioPlayMusic(path, loop);
  else
    web::audioStopMusic();
}
void WebAudioOutput::stopMusic() { web::audioStopMusic(); }
void WebAudioOutput::pauseMusic() { web::audioPauseMusic(true); }
void WebAudioOutput::resumeMusic() { web::audioPauseMusic(false); }
void WebAudioOutput::setMusicVolume(float volume) { web::audioVolume(true, volume); }

void WebAudioOutput::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) {
  if (load(path))
    web::audioPlayEffect(id, path, loop, pitch, pan, gain);
  else
    web::audioStopEffect(id);
}
void WebAudioOutput::stopEffect(unsigned id) { web::audioStopEffect(id); }
void WebAudioOutput::stopAllEffects() { web::audioStopEffect(0); }
void WebAudioOutput::pauseAllEffects() { web::audioPauseEffects(true); }
void WebAudioOutput::resumeAllEffects() { web::audioPauseEffects(false); }
void WebAudioOutput::setEffectsVolume(float volume) { web::audioVolume(false, volume); }
void WebAudioOutput::preloadEffect(const std::string& path) { load(path); }

}  // namespace platform
