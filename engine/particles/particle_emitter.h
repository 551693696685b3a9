// Simulation of one particle effect, independent of drawing and of the scene
// graph: the node that owns an emitter feeds it frame times and its position,
// and draws particles() with its own transform.
//
// Space: the emitter lives in its parent's space at emitterPosition(), which
// starts at the config's sourcePosition. Each particle reports its position
// relative to the emitter's current position, so the owner draws them as its
// own children. With Free movement a particle stays where it was emitted in
// the parent's space when the emitter moves later (a trail); with Relative
// movement the whole cloud travels with the emitter.
//
// Life cycle: an emitter starts emitting at once. Emission ends when the
// config's duration has passed (never for -1) or on stopSystem(); particles
// already alive play out. isFinished() then tells the owner a burst may be
// removed. resetSystem() clears everything and starts again.
//
// Not thread-safe; call from the thread that runs the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/particles/particle_config.h"

namespace engine {

// What the renderer needs of one live particle.
struct Particle {
  Vec2 position;       // relative to the emitter's current position
  float size = 0;      // edge length of the square quad, >= 0
  float rotation = 0;  // degrees, from rotationStart towards rotationEnd
  Color4F color;
};

enum class ParticleMovement { Free, Relative };

class ParticleEmitter {
 public:
  // Uniform floats in [-1, 1]; values outside are clamped.
  using RandomSource = std::function<float()>;

  explicit ParticleEmitter(ParticleConfig config, uint32_t seed = 1);
  ParticleEmitter(ParticleConfig config, RandomSource random);

  // Advances the effect by dt seconds; non-positive or non-finite dt does nothing.
  void update(float dt);

  void stopSystem();   // ends emission; live particles play out
  void resetSystem();  // removes all particles and restarts emission and duration
  bool isActive() const { return active_; }
  bool isFinished() const { return !active_ && states_.empty(); }
  size_t particleCount() const { return states_.size(); }
  std::span<const Particle> particles() const { return views_; }

  void setEmitterPosition(Vec2 position);
  Vec2 emitterPosition() const { return emitterPosition_; }
  void setMovement(ParticleMovement movement) { movement_ = movement; }
  ParticleMovement movement() const { return movement_; }

  const ParticleConfig& config() const { return config_; }

 private:
  struct State {
    Vec2 origin;  // emitter position at emission, in the parent's space
    Vec2 offset;  // position relative to origin
    Vec2 velocity;
    Vec2 centre;  // radial mode: centre of the circle relative to origin
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, startRadius = 0, endRadius = 0;
    float age = 0, life = 0;
    float startSize = 0, endSize = 0, startRotation = 0, endRotation = 0;
    Color4F startColor, endColor;
  };

  float random();
  bool canEmit() const;
  State spawn();
  // Moves a particle on by h seconds; false when its life is over.
  bool advance(State& s, float h) const;
  Particle view(const State& s) const;
  void emit(double window, float dt);
  void refreshViews();

  ParticleConfig config_;
  RandomSource randomSource_;
  uint32_t rngState_ = 0;
  std::vector<State> states_;
  std::vector<Particle> views_;  // views_[i] shows states_[i]
  Vec2 emitterPosition_;
  ParticleMovement movement_ = ParticleMovement::Free;
  bool active_ = false;
  double elapsed_ = 0;      // seconds since the last reset
  double emitPending_ = 0;  // particles owed by the emission rate, fractional
};

}  // namespace engine
