// The draw's buffered shuffle gives exactly the framework's list reordering for the same draws,
// on both sides of its fast path's size limit.
#include "engine/core/Random.h"
#include "framework/utilities/ArrayUtils.h"
#include "game/bingo/RandomOrder.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(RandomOrder, SameListsAsTheFrameworkReorderingForTheSameSeed) {
  std::vector<int32_t> buffer;
  for (size_t n : {0u, 1u, 2u, 3u, 5u, 15u, 63u, 64u, 65u, 75u, 127u, 128u, 129u, 200u}) {
    std::vector<int32_t> input(n);
    std::iota(input.begin(), input.end(), 100);
    for (uint64_t seed = 1; seed <= 25; ++seed) {
      engine::Random::Shared().Seed(seed);
      const std::vector<int32_t> expected = Mox::ArrayUtils::RandomSortList(input);
      const uint64_t after = engine::Random::Shared().NextU64();
      engine::Random::Shared().Seed(seed);
      RandomSortInto(input, buffer);
      EXPECT_EQ(buffer, expected) << "n = " << n << ", seed " << seed;
      EXPECT_EQ(engine::Random::Shared().NextU64(), after) << "the same number of draws, n = " << n;
      if (n >= 2) {
        EXPECT_EQ(buffer.back(), input.front()) << "the first element always ends last";
      }
    }
  }
}
