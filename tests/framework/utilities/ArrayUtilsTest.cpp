// Random reordering: the insertion order's fixed last element, its spread, the shuffles, and
// that every draw comes from the shared seedable source.
#include "engine/core/Random.h"
#include "framework/utilities/ArrayUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using Mox::ArrayUtils;

namespace {
// Seeding before each test makes the random results repeatable, so the statistical checks below
// don't pass or fail by chance from run to run.
class ArrayUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::Shared().Seed(12345); }
};
}  // namespace

TEST_F(ArrayUtilsTest, RandomSortListOfOneAndTwoElementsIsFixed) {
  EXPECT_EQ(ArrayUtils::RandomSortList(std::vector<int>{5}), (std::vector<int>{5}));
  EXPECT_TRUE(ArrayUtils::RandomSortList(std::vector<int>{}).empty());
  // The first element must end last, which leaves a single order for two elements; the repeats
  // show that no draw changes it.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ArrayUtils::RandomSortList(std::vector<int>{1, 2}), (std::vector<int>{2, 1}));
}

TEST_F(ArrayUtilsTest, RandomSortListOfThreeGivesTwoOrdersHalfAndHalf) {
  std::map<std::vector<int>, int> seen;
  const int runs = 4000;
  for (int i = 0; i < runs; ++i) ++seen[ArrayUtils::RandomSortList(std::vector<int>{1, 2, 3})];
  // This must come before the lookups, since operator[] on the map would add a missing order with
  // a count of zero.
  ASSERT_EQ(seen.size(), 2u);
  const std::vector<int> a{2, 3, 1}, b{3, 2, 1};
  // Each order is expected 2000 times, give or take 200. The standard deviation is about 32, so
  // the margin is wide for a fair choice but catches a clear bias.
  EXPECT_NEAR(seen[a], runs / 2, runs * 0.05);
  EXPECT_NEAR(seen[b], runs / 2, runs * 0.05);
}

TEST_F(ArrayUtilsTest, FirstElementEndsLastAndTheOthersReachEveryOtherPlace) {
  const std::vector<int> target{10, 11, 12, 13, 14, 15};
  std::map<int, std::set<size_t>> places;
  for (int i = 0; i < 2000; ++i) {
    const std::vector<int> result = ArrayUtils::RandomSortList(target);
    ASSERT_TRUE(std::is_permutation(result.begin(), result.end(), target.begin()));
    ASSERT_EQ(result.back(), 10);
    // Collects the indices at which each value has landed. The set drops repeats, so its size is
    // the number of different places reached.
    for (size_t p = 0; p < result.size(); ++p) places[result[p]].insert(p);
  }
  EXPECT_EQ(target, (std::vector<int>{10, 11, 12, 13, 14, 15})) << "the input is unchanged";
  // Index 5 is always taken by 10, so each other value can reach five places, 0 to 4.
  for (int v = 11; v <= 15; ++v) EXPECT_EQ(places[v].size(), target.size() - 1) << v;
}

TEST_F(ArrayUtilsTest, DrawsComeFromTheSharedSeededSource) {
  const std::vector<int> target{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  engine::Random::Shared().Seed(99);
  const auto sorted = ArrayUtils::RandomSortList(target);
  std::vector<int> shuffled = target, mixed = target;
  ArrayUtils::Shuffle(shuffled);
  ArrayUtils::GetRandomNum(mixed);
  // One more draw after the three calls records how far the generator has moved.
  const int next = engine::Random::Shared().Range(0, 1000000);

  // The replay must make the same calls in the same order, because each one starts where the
  // previous one left the generator.
  engine::Random::Shared().Seed(99);
  EXPECT_EQ(ArrayUtils::RandomSortList(target), sorted);
  std::vector<int> shuffled2 = target, mixed2 = target;
  ArrayUtils::Shuffle(shuffled2);
  ArrayUtils::GetRandomNum(mixed2);
  EXPECT_EQ(shuffled2, shuffled);
  EXPECT_EQ(mixed2, mixed);
  EXPECT_EQ(engine::Random::Shared().Range(0, 1000000), next) << "the same number of draws was taken";
}

TEST_F(ArrayUtilsTest, ShuffleGivesEveryOrderAboutEquallyOften) {
  std::map<std::vector<int>, int> seen;
  const int runs = 6000;
  for (int i = 0; i < runs; ++i) {
    std::vector<int> v{1, 2, 3};
    ArrayUtils::Shuffle(v);
    ++seen[v];
  }
  ASSERT_EQ(seen.size(), 6u);
  // Each of the 3! = 6 orders is expected 1000 times, within 150.
  for (const auto& [order, n] : seen) EXPECT_NEAR(n, runs / 6, runs / 6 * 0.15);
}

TEST_F(ArrayUtilsTest, GetRandomNumShufflesInPlaceAndReturnsTheSameArray) {
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int>& back = ArrayUtils::GetRandomNum(v);
  // Comparing addresses shows that the argument itself comes back, not a copy with equal contents.
  EXPECT_EQ(&back, &v);
  std::vector<int> sorted = v;
  // Sorting a copy shows that no value was lost or doubled, whatever order the shuffle gave.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> empty;
  EXPECT_TRUE(ArrayUtils::GetRandomNum(empty).empty());
}
