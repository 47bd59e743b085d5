// xoshiro256** with splitmix64 seeding, and the two range draws.
#include "engine/core/Random.h"

namespace engine {

namespace {
// Generates repeatable pseudo-random numbers. Seed expands one 64-bit value into four state words
// through SplitMix, NextU64 steps that state, and the other draws each derive from NextU64, so any
// draw moves the whole stream on. Shared and Cosmetic are separate objects with fixed seeds, so
// draws from one leave the other's sequence alone.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances x by reference, so each word comes from a different input. The words can't
  // all be zero, a state the generator would never leave.
  for (auto& s : s_) s = SplitMix(x);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53.
double Random::Next01() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, as the distance between two ints can exceed the int range.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's unbiased bounded draw.
  uint64_t x = NextU64();
  __uint128_t m = static_cast<__uint128_t>(x) * span;
  uint64_t low = static_cast<uint64_t>(m);
  if (low < span) {
    // This is 2^64 mod span, the uneven remainder to reject. For span 6 it is 4, so low values 0
    // to 3 are redrawn; one call may thus use several NextU64 values.
    const uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      x = NextU64();
      m = static_cast<__uint128_t>(x) * span;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 64));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits over 2^24 - 1 steps reaches both ends exactly.
  const double t = static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

Random& Random::Shared() {
  static Random shared(20261223);
  return shared;
}

Random& Random::Cosmetic() {
  static Random cosmetic(0xC05E71Cull);
  return cosmetic;
}

}  // namespace engine
