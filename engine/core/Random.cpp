// xoshiro256** with splitmix64 seeding, and the two range draws.
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances x by reference, so each word comes from a different input. The words can't
  // all be zero, a state the generator would never leave.
  for (auto& s : s_) s = SplitMix(x);
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits over 2^24 - 1 steps reaches both ends exactly.
  const double t = static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

Random& Random::Cosmetic() {
  static Random cosmetic(0xC05E71Cull);
  return cosmetic;
}

}  // namespace engine
