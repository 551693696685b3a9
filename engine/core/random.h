// A seedable uniform 32-bit random source (xoshiro128**) for the game's own
// choices, so a seeded run is repeatable. Particle effects do not draw from
// it: each emitter keeps its own small stream (see ParticleEmitter).
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) { reseed(seed); }
  void reseed(uint32_t seed);
  uint32_t next();
  // Uniform in [0, 1).
  float nextFloat() { return (next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [-1, 1).
  float nextSigned() { return nextFloat() * 2.0f - 1.0f; }

 private:
  uint32_t s_[4];
};

// The process-wide source; the runner seeds it with --seed.
Random& random();

}  // namespace engine
