// The random source's picks: a uniform index, and an index drawn in proportion to weights
// (zero weights never drawn, none positive gives the end, totals beyond int range included).
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Draws many times from generators with fixed seeds, so each run sees the same picks, and checks
// how they are spread. Weighted takes the weights with their sum, which the caller works out, and
// returns a position; the size of the list means that nothing was picked. Index returns a position
// from a count alone.
TEST(RandomTest, WeightedPicksFollowTheWeightsAndNeverAZeroOne) {
  struct Case {
    const char* name;
    std::vector<int64_t> weights;
  };
  // In the last row 3'000'000'000 is by itself above the int maximum of 2147483647.
  const Case cases[] = {
      {"small weights", {1, 0, 3}},
      {"a zero weight first", {0, 2, 2}},
      {"a total beyond int range", {3'000'000'000, 0, 1'000'000'000}},
  };
  for (const Case& c : cases) {
    engine::Random rng(11);
    int64_t total = 0;
    for (int64_t w : c.weights) total += w;
    // The extra slot counts picks of the end, which would otherwise be written outside the vector.
    std::vector<int> counts(c.weights.size() + 1, 0);
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) ++counts[rng.Weighted(c.weights, total)];
    EXPECT_EQ(counts.back(), 0) << c.name << ": a positive total always picks an element";
    for (size_t i = 0; i < c.weights.size(); ++i) {
      // Weights {1, 0, 3} give 10000, 0 and 30000 of the 40000 draws, with 1200 allowed either
      // way.
      const double expected = static_cast<double>(c.weights[i]) / static_cast<double>(total) * kDraws;
      if (c.weights[i] == 0)
        EXPECT_EQ(counts[i], 0) << c.name << ": element " << i;
      else
        EXPECT_NEAR(counts[i], expected, 0.03 * kDraws) << c.name << ": element " << i;
    }
  }
}

TEST(RandomTest, WithoutAPositiveWeightThePickIsTheEnd) {
  engine::Random rng(3);
  EXPECT_EQ(rng.Weighted(std::vector<int64_t>{0, 0}, 0), 2u);
  EXPECT_EQ(rng.Weighted(std::vector<int64_t>{}, 0), 0u);
}

TEST(RandomTest, IndexStaysInsideTheList) {
  engine::Random rng(5);
  for (size_t count : {1u, 2u, 7u}) {
    std::vector<int> seen(count, 0);
    for (int i = 0; i < 2000; ++i) {
      const int at = rng.Index(count);
      // ASSERT, because the value is used as an index just below.
      ASSERT_GE(at, 0);
      ASSERT_LT(static_cast<size_t>(at), count);
      ++seen[static_cast<size_t>(at)];
    }
    for (size_t i = 0; i < count; ++i) EXPECT_GT(seen[i], 0) << "index " << i << " of " << count;
  }
  EXPECT_EQ(rng.Index(0), 0) << "an empty list gives 0, which the caller checks for";
}

}  // namespace
