// The report's figures and their intervals.
#include "sim/SimFigures.h"

#include <algorithm>
#include <cmath>

namespace {

// Defines the report's table of ratio figures and turns a mode's totals into values with 95 %
// intervals, alongside a second, shorter list of where one player ended. PlayerFigures flattens
// one player's totals and divisors into a row; rows of that shape, held in ModeStats::perPlayer,
// are what the estimates read back by position. FigureEstimate and FigureDifference take the value
// from the whole mode's totals, while Influence and Spread get the interval from the sampled rows.
// The order of Figures() thus fixes the row layout, and the order of PlayerEndFigures() fixes that
// of PlayerEnds.
double D(int64_t v) { return static_cast<double>(v); }
// An exact cash total as the figures' number: the double nearest to it (the sum itself is exact).
double C(engine::Money m) { return m.ToDecimal(); }
double Levels(const ModeStats& s) { return D(s.levels); }
// The cash that the level totals count.
double LevelCash(const ModeStats& s) { return C(s.cellCash + s.settleBase + s.settleExtra + s.wheelCash); }

// A figure per level.
FigureDef PerLevel(const char* label, const char* key, std::function<double(const ModeStats&)> total, int decimals,
                   bool percent = false) {
  // `percent` is only carried along: the stored ratio stays a fraction, so 0.25 here is 25 %.
  return {label, key, std::move(total), Levels, decimals, percent};
}

}  // namespace

const std::vector<FigureDef>& Figures() {
  // Built once, at the first call. A figure's place in this list is its `index` everywhere below,
  // so rows made by PlayerFigures fit only the list they were made with. An entry whose divisor is
  // `{}` is a value that is no sum over levels, such as the shortest duration, and gets no
  // interval.
  static const std::vector<FigureDef> figures = {
      {"lines per card", "linesPerCard", [](const ModeStats& s) { return D(s.lines); },
       [](const ModeStats& s) { return D(s.cards); }, 4, false},
      PerLevel(
          "lines per level", "linesPerLevel", [](const ModeStats& s) { return D(s.lines); }, 4),
      {"cards finished", "cardsFinished", [](const ModeStats& s) { return D(s.finishedCards); },
       [](const ModeStats& s) { return D(s.cards); }, 2, true},
      PerLevel(
          "levels ended early", "levelsEndedEarly", [](const ModeStats& s) { return D(s.endedEarly); }, 2, true),
      PerLevel("cash per level", "cashPerLevel", LevelCash, 4),
      PerLevel(
          "  cell cash", "cellCashPerLevel", [](const ModeStats& s) { return C(s.cellCash); }, 4),
      PerLevel(
          "  settlement base", "settlementBasePerLevel", [](const ModeStats& s) { return C(s.settleBase); }, 4),
      PerLevel(
          "  settlement multiplier", "settlementMultiplierPerLevel",
          [](const ModeStats& s) { return C(s.settleExtra); }, 4),
      PerLevel(
          "  prize wheel", "prizeWheelCashPerLevel", [](const ModeStats& s) { return C(s.wheelCash); }, 4),
      PerLevel(
          "settlements doubled", "settlementsDoubled", [](const ModeStats& s) { return D(s.doubled); }, 2, true),
      PerLevel(
          "coins per level", "coinsPerLevel", [](const ModeStats& s) { return D(s.coins + s.wheelCoins); }, 2),
      PerLevel(
          "  prize wheel", "prizeWheelCoinsPerLevel", [](const ModeStats& s) { return D(s.wheelCoins); }, 2),
      PerLevel(
          "tickets won per level", "ticketsWonPerLevel", [](const ModeStats& s) { return D(s.wheelTickets); }, 4),
      PerLevel(
          "sign-in and tasks per level", "dailyClaimsPerLevel",
          [](const ModeStats& s) { return D(s.signins + s.tasksClaimed); }, 4),
      PerLevel(
          "  daily coins per level", "dailyCoinsPerLevel", [](const ModeStats& s) { return D(s.dailyCoins); }, 2),
      PerLevel(
          "  daily cash per level", "dailyCashPerLevel", [](const ModeStats& s) { return C(s.dailyCash); }, 4),
      PerLevel(
          "  daily tickets per level", "dailyTicketsPerLevel", [](const ModeStats& s) { return D(s.dailyTickets); }, 4),
      PerLevel(
          "fly boxes per level", "flyBoxesPerLevel", [](const ModeStats& s) { return D(s.flyBoxes); }, 4),
      PerLevel(
          "  fly box cash per level", "flyBoxCashPerLevel", [](const ModeStats& s) { return C(s.flyBoxCash); }, 4),
      PerLevel(
          "lucky-card games per level", "luckyGamesPerLevel", [](const ModeStats& s) { return D(s.luckyGames); }, 4),
      PerLevel(
          "  cards won per level", "luckyWinsPerLevel", [](const ModeStats& s) { return D(s.luckyWins); }, 4),
      PerLevel(
          "  lucky coins per level", "luckyCoinsPerLevel", [](const ModeStats& s) { return D(s.luckyCoins); }, 2),
      PerLevel(
          "  lucky cash per level", "luckyCashPerLevel", [](const ModeStats& s) { return C(s.luckyCash); }, 4),
      PerLevel(
          "  lucky tickets per level", "luckyTicketsPerLevel", [](const ModeStats& s) { return D(s.luckyTickets); }, 4),
      PerLevel(
          "SDK slot spins per level", "slotSpinsPerLevel", [](const ModeStats& s) { return D(s.slotSpins); }, 4),
      PerLevel(
          "  slot coins per level", "slotCoinsPerLevel", [](const ModeStats& s) { return D(s.slotCoins); }, 2),
      PerLevel(
          "  slot cash per level", "slotCashPerLevel", [](const ModeStats& s) { return C(s.slotCash); }, 4),
      PerLevel(
          "scratch cards per level", "scratchCardsPerLevel", [](const ModeStats& s) { return D(s.scratchCards); }, 4),
      PerLevel(
          "  scratched per level", "scratchedPerLevel", [](const ModeStats& s) { return D(s.scratched); }, 4),
      PerLevel(
          "  unlock videos per level", "scratchVideosPerLevel", [](const ModeStats& s) { return D(s.scratchVideos); },
          4),
      PerLevel(
          "  scratch coins per level", "scratchCoinsPerLevel", [](const ModeStats& s) { return s.scratchCoins; }, 2),
      PerLevel(
          "  scratch cash per level", "scratchCashPerLevel", [](const ModeStats& s) { return C(s.scratchCash); }, 4),
      PerLevel(
          "videos watched per level", "videosPerLevel", [](const ModeStats& s) { return D(VideosWatched(s)); }, 4),
      PerLevel(
          "interstitials per level", "interstitialsPerLevel",
          [](const ModeStats& s) { return D(s.interstitials + s.luckyGames - s.luckyWins); }, 4),
      {"cash per ticket", "cashPerTicket", LevelCash, [](const ModeStats& s) { return D(s.tickets); }, 4, false},
      PerLevel(
          "balls per level", "ballsPerLevel", [](const ModeStats& s) { return D(s.balls); }, 2),
      PerLevel(
          "turntables per level", "turntablesPerLevel", [](const ModeStats& s) { return D(s.turntables); }, 4),
      PerLevel(
          "level duration mean (s)", "durationMeanSeconds", [](const ModeStats& s) { return s.durationSum; }, 2),
      {"level duration min (s)", "durationMinSeconds", [](const ModeStats& s) { return s.durationMin; }, {}, 2, false},
      {"level duration max (s)", "durationMaxSeconds", [](const ModeStats& s) { return s.durationMax; }, {}, 2, false},
  };
  return figures;
}

// A ratio of sums, not a mean of the players' own ratios: a player with more levels weighs more. A
// zero divisor gives 0 instead of a division by zero.
double FigureValue(const FigureDef& f, const ModeStats& s) {
  if (!f.over) return f.total(s);
  const double over = f.over(s);
  return over != 0 ? f.total(s) / over : 0;
}

// Figure i takes places 2i (total) and 2i + 1 (divisor), so figure 3 sits at 6 and 7.
std::vector<double> PlayerFigures(const ModeStats& player) {
  std::vector<double> out;
  out.reserve(Figures().size() * 2);
  for (const FigureDef& f : Figures()) {
    // Figures without a divisor still put in two zeros; leaving them out would shift the pairs of
    // the figures after them.
    out.push_back(f.over ? f.total(player) : 0);
    out.push_back(f.over ? f.over(player) : 0);
  }
  return out;
}

double StudentT95(int64_t df) {
  static constexpr double kSmall[] = {0,     12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                      2.201, 2.179,  2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086};
  // Keeps df 0 away from the table, whose first entry only pads it so that df is the index.
  if (df < 1) return 0;
  if (df <= 20) return kSmall[df];
  // The normal quantile with the first terms of the expansion in 1/df.
  const double z = 1.959964, n = static_cast<double>(df);
  // For df = 30 the terms are about 1.9600 + 0.0791 + 0.0031 = 2.042.
  return z + (z * z * z + z) / (4 * n) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * n * n);
}

namespace {

// Each sampled player's linearised share of the ratio (the delta method): (total - R over)
// / mean over, whose mean is 0 and whose spread over players gives the ratio's.
std::vector<double> Influence(const ModeStats& s, size_t index) {
  const size_t n = s.perPlayer.size();
  double total = 0, over = 0;
  for (const auto& p : s.perPlayer) {
    total += p[2 * index];
    over += p[2 * index + 1];
  }
  std::vector<double> z;
  // With no divisor there is no ratio to linearise; the empty result makes Spread report an
  // unknown interval.
  if (n == 0 || over == 0) return z;
  const double ratio = total / over, meanOver = over / static_cast<double>(n);
  z.reserve(n);
  // Two players with totals 6 and 2 over 2 levels each give ratio 2 and mean divisor 2, so their
  // shares are (6 - 4) / 2 = 1 and (2 - 4) / 2 = -1.
  for (const auto& p : s.perPlayer) z.push_back((p[2 * index] - ratio * p[2 * index + 1]) / meanOver);
  return z;
}

// The half width for the mean over `players` players of values spread as `z` (a sample).
Estimate Spread(double value, const std::vector<double>& z, int64_t players) {
  Estimate e;
  e.value = value;
  // One value has no spread, and the variance below would divide by zero; `known` stays false and
  // `half` 0.
  if (z.size() < 2 || players < 2) return e;
  double mean = 0;
  for (double v : z) mean += v;
  mean /= static_cast<double>(z.size());
  double sq = 0;
  for (double v : z) sq += (v - mean) * (v - mean);
  const double variance = sq / static_cast<double>(z.size() - 1);
  // The two counts differ on purpose: the degrees of freedom come from the sample that measured
  // the spread, the standard error from the players behind the value. Shares 1 and -1 have
  // variance 2; with 2 players the half width is 12.706 * sqrt(2 / 2) = 12.706.
  e.half = StudentT95(static_cast<int64_t>(z.size()) - 1) * std::sqrt(variance / static_cast<double>(players));
  e.known = std::isfinite(e.half);
  return e;
}

// Tells whether the rows can give figure `index` an interval. The width is checked on the first
// row, so the rows must share one layout.
bool Sampled(const ModeStats& s, size_t index) {
  return index < Figures().size() && Figures()[index].over && !s.perPlayer.empty() &&
         s.perPlayer.front().size() == 2 * Figures().size();
}

}  // namespace

// `index` must be below Figures().size(), since the value is read before Sampled looks at it.
Estimate FigureEstimate(const ModeStats& s, size_t index) {
  const double value = FigureValue(Figures()[index], s);
  if (!Sampled(s, index)) return {value, 0, false};
  return Spread(value, Influence(s, index), s.players);
}

// Row i of both modes must be the same player. Subtracting the shares pair by pair keeps what the
// two plays have in common out of the spread, so the interval is narrower when they move together:
// shares 1, -1 against 0.5, -0.5 leave 0.5, -0.5.
Estimate FigureDifference(const ModeStats& variant, const ModeStats& base, size_t index) {
  const double value = FigureValue(Figures()[index], variant) - FigureValue(Figures()[index], base);
  if (!Sampled(variant, index) || !Sampled(base, index)) return {value, 0, false};
  const std::vector<double> a = Influence(variant, index), b = Influence(base, index);
  // Rows without a partner in the other mode are left out.
  const size_t n = std::min(a.size(), b.size());
  std::vector<double> z(n);
  for (size_t i = 0; i < n; ++i) z[i] = a[i] - b[i];
  return Spread(value, z, std::min(variant.players, base.players));
}

// An entry added or moved here needs the same change in the list PlayerEnds returns.
const std::vector<PlayerEndDef>& PlayerEndFigures() {
  static const std::vector<PlayerEndDef> figures = {
      {"levels played", "levels", 1},
      {"videos watched", "videos", 1},
      {"coins", "coins", 0},
      {"cash", "cash", 2},
      {"cash in gears", "cashInGears", 2},
      {"gears started", "gearsStarted", 1},
      {"days played", "daysPlayed", 1},
  };
  return figures;
}

// Levels and videos are totals over the player's whole life, while the balances and gears are read
// from a single day. A player without day records gives an empty list, not zeros.
std::vector<double> PlayerEnds(const ModeStats& p) {
  if (p.days.empty()) return {};
  // The last day the player played (the first, for a player who left after it).
  const DayStats* lastDay = &p.days.front();
  double played = 0;
  for (const DayStats& d : p.days)
    if (d.players > 0) {
      // Days with no player are passed over, so the last match wins: played on days 0, 1 and 3 of
      // five, the balances come from day 3 and `played` is 3.
      lastDay = &d;
      ++played;
    }
  const DayStats& last = *lastDay;
  return {D(p.levels),         D(VideosWatched(p)),  last.coins, C(last.cash),
          C(last.cashInGears), D(last.gearsStarted), played};
}

// `values` is a copy, so the sort leaves the caller's order alone.
double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(at));
  // At q = 1 `lo` is already the last value; the cap keeps `hi` inside the list.
  const size_t hi = std::min(lo + 1, values.size() - 1);
  // For 10, 20, 40 and q = 0.75, `at` is 1.5, so the result is 20 + 20 * 0.5 = 30.
  return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}
