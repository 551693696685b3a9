// Web Audio behind the engine's audio seam: the browser decodes MP3 and M4A
// itself. Each sound's bytes are handed to the page once, by asset name; the
// page keeps the decoded buffers and plays music and effects through its own
// gain nodes.
#pragma once

#include <set>
#include <string>

#include "engine/audio/audio_output.h"

namespace platform {

class WebAudioOutput final : public engine::AudioOutput {
 public:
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

 private:
  // Hands the file's bytes to the page the first time; false when unreadable.
  bool load(const std::string& name);
  std::set<std::string> loaded_, failed_;
};

}  // namespace platform
