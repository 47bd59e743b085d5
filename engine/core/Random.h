// The shared, seedable random source. Integer draws have an exclusive upper bound; float
// draws include both ends. A second stream (Cosmetic) serves visual-only draws so that
// effects never shift game outcomes. The generator is xoshiro256** with our own range
// reduction, so a seed gives the same draws on every platform and standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

  void Seed(uint64_t seed);
  // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A double in [0, 1).
  double Next01();
  uint64_t NextU64();

  // The game's draws: every outcome-relevant draw goes through this stream.
  static Random& Shared();
  // Visual-only draws (particles, jitter, cosmetic shuffles).
  static Random& Cosmetic();

 private:
  uint64_t s_[4];
};

}  // namespace engine
