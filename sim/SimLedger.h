// Sources and sinks per currency (coins, cash, tickets, scratch cards) of a mode's totals:
// every source's and sink's amount per level and per player-day with its share, the net, and
// the warnings a designer reads first (a currency with no sink, or one that never runs short).
// Also the business line: rewarded videos and interstitials per player-day, the ad revenue
// they bring at the given eCPMs beside the cash paid out and the cash held in started
// cash-out gears. Depends on the simulator's totals and options.
#pragma once

#include "sim/SimOptions.h"
#include "sim/Simulator.h"

#include <string>
#include <vector>

struct LedgerFlow {
  std::string name;
  double amount = 0;  // over the whole run
};

struct CurrencyLedger {
  std::string currency;
  std::vector<LedgerFlow> sources;
  std::vector<LedgerFlow> sinks;
  double Sources() const;
  double Sinks() const;
};

// The four currencies' flows of `stats`.
std::vector<CurrencyLedger> Ledger(const ModeStats& stats);
// The player-days the totals cover: the days the players lived with --days, else the levels
// over --levels-per-day.
double PlayerDays(const SimOptions& options, const ModeStats& stats);
// One line per currency that never binds or has no sink.
std::vector<std::string> LedgerWarnings(const SimOptions& options, const ModeStats& stats);

struct Business {
  double videos = 0;         // rewarded videos per player-day
  double interstitials = 0;  // per player-day
  double adRevenue = 0;      // per player-day at the eCPMs
  double cashPaid = 0;       // cash earned per player-day
  double cashInGears = 0;    // cash the started gears hold per player at the run's end (--days)
};
Business BusinessLine(const SimOptions& options, const ModeStats& stats);
