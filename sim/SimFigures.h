// The figures of the simulator's report, each a total over a mode's levels (or cards, tickets)
// divided by another, with what a player contributes to both: the report prints the mean over
// every player, and a 95 % interval from the spread between players (the players are
// independent; the levels of one player are not); two variants played by the same players
// give a difference with an interval from the pairs. Depends on the simulator's totals.
#pragma once

#include "sim/Simulator.h"

#include <functional>
#include <vector>

struct FigureDef {
  const char* label;  // table
  const char* key;    // JSON and CSV
  std::function<double(const ModeStats&)> total;
  std::function<double(const ModeStats&)> over;  // none: `total` is the figure (no interval)
  int decimals;
  bool percent;
};
const std::vector<FigureDef>& Figures();

// The figure's value over all of `stats`.
double FigureValue(const FigureDef& figure, const ModeStats& stats);

// What one player adds to each figure's total and divisor, in Figures() order.
std::vector<double> PlayerFigures(const ModeStats& player);

// A mean with its 95 % interval's half width; `known` false when there are fewer than two
// players to measure the spread with.
struct Estimate {
  double value = 0;
  double half = 0;
  bool known = false;
};
// Figure `index` of `stats` with its interval.
Estimate FigureEstimate(const ModeStats& stats, size_t index);
// Figure `index` of `variant` less that of `base`, the same players playing both.
Estimate FigureDifference(const ModeStats& variant, const ModeStats& base, size_t index);
// Student's t for a two-sided 95 % interval with `df` degrees of freedom.
double StudentT95(int64_t df);

// Where a player over days stood at the end of its days, for the spread between players.
struct PlayerEndDef {
  const char* label;
  const char* key;
  int decimals;
};
const std::vector<PlayerEndDef>& PlayerEndFigures();
// One player's values, in PlayerEndFigures() order.
std::vector<double> PlayerEnds(const ModeStats& player);
// The `q`-quantile (0..1) of `values` (sorted inside), linear between neighbours; 0 when empty.
double Quantile(std::vector<double> values, double q);
