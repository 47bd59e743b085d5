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
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
  }
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A double in [0, 1).
  double Next01() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }
  uint64_t NextU64() {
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

  // The game's draws: every outcome-relevant draw goes through this stream.
  static Random& Shared() {
    static Random shared(20261223);
    return shared;
  }
  // Visual-only draws (particles, jitter, cosmetic shuffles).
  static Random& Cosmetic();

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // Lemire's unbiased draw in [0, span), span > 0. Inline: the ball draw makes thousands of
  // these per level.
  uint64_t Below(uint64_t span) {
    uint64_t x = NextU64();
    __uint128_t m = static_cast<__uint128_t>(x) * span;
    uint64_t low = static_cast<uint64_t>(m);
    if (low < span) [[unlikely]] {
      const uint64_t threshold = (0 - span) % span;
      while (low < threshold) {
        x = NextU64();
        m = static_cast<__uint128_t>(x) * span;
        low = static_cast<uint64_t>(m);
      }
    }
    return static_cast<uint64_t>(m >> 64);
  }

  uint64_t s_[4];
};

}  // namespace engine
