// The simulator's report: per mode, lines per card and per level, the share of cards
// finished, levels ended early, cash per level (cell cash, settlement base, multiplier, prize
// wheel), coins, tickets and scratch cards per level, videos watched, cash per ticket and
// level duration, as a table, JSON or CSV; with --days also the players' day-by-day means
// (table and JSON). Numbers are printed with fixed decimals, so the same run gives the same
// text. A sweep or a comparison reports one such block per variant.
#pragma once

#include "sim/SimOptions.h"
#include "sim/Simulator.h"

#include <string>
#include <vector>

// One version of the tables and what it gave per mode.
struct SimVariant {
  std::string label;  // "" for the only variant
  std::vector<ModeStats> modes;
  double sweepValue = 0;            // the swept table value, for a sweep (the first one's)
  std::vector<double> sweepValues;  // each sweep's value
  std::string refused;              // why the tables refused this variant's values (not played)
};

// One figure of a mode's report.
struct ReportFigure {
  const char* label;  // table
  const char* key;    // JSON and CSV
  double value;
  int decimals;
  bool percent;
  double half;  // the 95 % interval's half width, when known
  bool known;
};
std::vector<ReportFigure> ReportFigures(const ModeStats& stats);
// The line under the table that says which reward sources the cash and coins count.
extern const char* const kCountedSources;
// What a player over days does, under the day-by-day tables.
extern const char* const kDaysNote;

// One figure of a day (with --days), a mean per player.
struct DayFigure {
  const char* label;
  const char* key;
  double value;
  int decimals;
};
std::vector<DayFigure> DayFigures(const DayStats& day);

// What was played: the levels or the players over days, the bot, the seed.
std::string ReportHeading(const SimOptions& options);
std::string FormatReport(const SimOptions& options, const std::vector<ModeStats>& modes);
std::string FormatReport(const SimOptions& options, const std::vector<SimVariant>& variants);
