// The game's music and sound-effect player. Resolves asset names, hands out
// effect ids, keeps the volumes and reports every call as an event for the
// test driver, then forwards to the platform's AudioOutput.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

class AudioEngine {
 public:
  explicit AudioEngine(std::unique_ptr<AudioOutput> output);

  // A track whose file is not in yet (the browser brings files in packages
  // while the game runs) waits for it: filesArrived() starts it then, as if
  // it had played all along (paused, if the game paused it meanwhile).
  void playBackgroundMusic(const std::string& name, bool loop);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void setBackgroundMusicVolume(float volume);
  float backgroundMusicVolume() const { return musicVolume_; }
  bool isMusicPaused() const { return musicPaused_; }
  const std::string& musicName() const { return musicName_; }
  bool isMusicWaiting() const { return musicWaiting_; }
  // The platform brought more files: a waiting track whose file is among them starts.
  void filesArrived();

  // Plays an effect; returns its id (never 0), also when the file is missing
  // (then nothing is heard and one log line says why).
  unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  void stopEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }
  void preloadEffect(const std::string& name);

  AudioOutput& output() { return *output_; }

 private:
  std::unique_ptr<AudioOutput> output_;
  unsigned nextId_ = 0;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool musicPaused_ = false;
  bool musicLoop_ = false;
  bool musicWaiting_ = false;  // asked for, its file not in yet
  std::string musicName_;
};

}  // namespace engine
