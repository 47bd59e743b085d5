// xoshiro256** with splitmix64 seeding, the range draws and the weighted pick.
#include "engine/core/Random.h"

#include <cstdint>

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
  for (auto& s : s_) s = SplitMix(x);
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits over 2^24 - 1 steps reaches both ends exactly.
  const double t = static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

std::size_t Random::Weighted(std::span<const int64_t> weights, int64_t total) {
  if (total <= 0) return weights.size();
  // Range draws ints; totals beyond int range are drawn from the whole 64 bits.
  int64_t a = 0;
  if (total <= INT32_MAX) {
    a = Range(0, static_cast<int>(total));
  } else {
    a = static_cast<int64_t>(NextU64() % static_cast<uint64_t>(total));
  }
  int64_t running = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    if (running > a) return i;
  }
  return weights.size();
}

Random& Random::Cosmetic() {
  static Random cosmetic(0xC05E71Cull);
  return cosmetic;
}

}  // namespace engine
