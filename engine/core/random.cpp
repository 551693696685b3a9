/*
 * Expands a 32-bit seed through splitmix into four state words, which next() then mixes to yield
 * one number per call; equal seeds give equal sequences.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t splitmix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::reseed(uint32_t seed) {
  uint64_t state = seed;
  for (uint32_t& word : s_) word = splitmix(state);
  // An all-zero state would stay zero for good, since next() only shifts, rotates and xors it.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::next() {
  uint32_t result = rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

Random& random() {
  static Random instance;
  return instance;
}

}  // namespace engine
