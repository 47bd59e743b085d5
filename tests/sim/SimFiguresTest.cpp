// The report's intervals: a figure's 95 % interval from the spread between players, the paired
// difference of two variants played by the same players, and the quantiles of the players.
#include "sim/SimFigures.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

size_t Index(const char* key) {
  for (size_t i = 0; i < Figures().size(); ++i)
    if (std::strcmp(Figures()[i].key, key) == 0) return i;
  ADD_FAILURE() << "no figure " << key;
  return 0;
}

// Players of `levels` levels each whose cell cash per level is `perLevel[p]`, merged as a run.
ModeStats Players(const std::vector<double>& perLevel, int64_t levels = 10) {
  ModeStats total;
  for (size_t p = 0; p < perLevel.size(); ++p) {
    ModeStats player;
    player.players = 1;
    player.levels = levels;
    player.cellCash = engine::Money::FromDecimal(perLevel[p]).value() * levels;
    player.perPlayer = {PlayerFigures(player)};
    if (p == 0) {
      total = player;
    } else {
      total.Merge(player);
    }
  }
  return total;
}

}  // namespace

TEST(SimFigures, TheIntervalComesFromTheSpreadBetweenPlayers) {
  const Estimate e = FigureEstimate(Players({1, 2, 3, 4}), Index("cellCashPerLevel"));
  EXPECT_DOUBLE_EQ(e.value, 2.5);
  ASSERT_TRUE(e.known);
  // Per-player means 1..4: variance 5/3, four players, Student's t with 3 degrees of freedom.
  EXPECT_NEAR(e.half, 3.182 * std::sqrt(5.0 / 3 / 4), 1e-9);
  // The same players alike: no spread.
  const Estimate flat = FigureEstimate(Players({2, 2, 2}), Index("cellCashPerLevel"));
  EXPECT_TRUE(flat.known);
  EXPECT_EQ(flat.half, 0);
  // One player gives no interval, and a figure that is no mean (the longest level) none either.
  EXPECT_FALSE(FigureEstimate(Players({3}), Index("cellCashPerLevel")).known);
  EXPECT_FALSE(FigureEstimate(Players({1, 2, 3, 4}), Index("durationMaxSeconds")).known);
}

TEST(SimFigures, ADifferenceOfTheSamePlayersIsMeasuredOnThePairs) {
  const size_t cash = Index("cellCashPerLevel");
  const ModeStats base = Players({1, 5, 2, 8, 3});
  // Every player gains the same: the difference is exact though the players differ widely.
  const Estimate shifted = FigureDifference(Players({1.5, 5.5, 2.5, 8.5, 3.5}), base, cash);
  EXPECT_NEAR(shifted.value, 0.5, 1e-12);
  ASSERT_TRUE(shifted.known);
  EXPECT_NEAR(shifted.half, 0, 1e-12);
  EXPECT_GT(FigureEstimate(base, cash).half, 1.0) << "each run alone is spread out";
  // Gains that differ between players give a spread of the difference.
  const Estimate mixed = FigureDifference(Players({1.5, 5, 2.5, 8, 3.5}), base, cash);
  EXPECT_NEAR(mixed.value, 0.3, 1e-12);
  EXPECT_GT(mixed.half, 0.1);
  EXPECT_LT(mixed.half, 1.0);
}

TEST(SimFigures, QuantilesAndStudentsT) {
  EXPECT_EQ(Quantile({}, 0.5), 0);
  EXPECT_EQ(Quantile({7}, 0.9), 7);
  EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2, 5}, 0.5), 3);
  EXPECT_DOUBLE_EQ(Quantile({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.1), 2);
  EXPECT_DOUBLE_EQ(Quantile({1, 2}, 0.25), 1.25);
  const struct {
    int64_t df;
    double t;
  } table[] = {{1, 12.706}, {2, 4.303}, {10, 2.228}, {20, 2.086}, {30, 2.042}, {60, 2.000}, {1000, 1.962}};
  for (const auto& row : table) EXPECT_NEAR(StudentT95(row.df), row.t, 2e-3) << row.df;
}
