// The seam between the engine's audio player and a platform's sound device.
//
// AudioEngine (the game-facing player) validates calls, hands out effect ids,
// records what happened for the test driver, and forwards to an AudioOutput.
// A desktop output decodes and mixes for real; the headless runner uses
// NullAudioOutput, which plays nothing. Sounds are named by asset name (known
// to exist); an output reads them through engine::files(), as bytes or, where
// its decoder wants one, as a file path. All calls come from the main thread.
#pragma once

#include <string>

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Background music: one track at a time; starting a new one replaces the old.
  virtual void playMusic(const std::string& name, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;  // 0..1

  // Sound effects, identified by the id that AudioEngine chose (never 0).
  virtual void playEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;  // 0..1, applies to playing effects too

  // Decodes an effect ahead of its first play (optional).
  virtual void preloadEffect(const std::string& /*name*/) {}
};

class NullAudioOutput : public AudioOutput {
 public:
  void playMusic(const std::string&, bool) override {}
  void stopMusic() override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void setMusicVolume(float) override {}
  void playEffect(unsigned, const std::string&, bool, float, float, float) override {}
  void stopEffect(unsigned) override {}
  void stopAllEffects() override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void setEffectsVolume(float) override {}
};

}  // namespace engine
