// The currencies' sources and sinks and the business line.
#include "sim/SimLedger.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
// Turns a mode's run totals into lists of sources and sinks per currency, and derives the
// designer's warnings and the business figures from the same totals. Ledger gives amounts over the
// whole run; dividing by levels or player-days is left to its users. PlayerDays is the common
// divisor and may be 0, so callers must check it before dividing.
double D(int64_t v) { return static_cast<double>(v); }
// An exact cash total as a flow of the ledger: the double nearest to it.
double C(engine::Money m) { return m.ToDecimal(); }

// A total of the day-by-day figures.
template <class F>
auto OverDays(const ModeStats& s, F field) {
  // The total takes the type the field returns, so cash is summed as Money and converted only
  // afterwards. Without days the result is the empty total.
  decltype(field(DayStats{})) total{};
  for (const DayStats& d : s.days) total += field(d);
  return total;
}
}  // namespace

double CurrencyLedger::Sources() const {
  double t = 0;
  for (const LedgerFlow& f : sources) t += f.amount;
  return t;
}

double CurrencyLedger::Sinks() const {
  double t = 0;
  for (const LedgerFlow& f : sinks) t += f.amount;
  return t;
}

std::vector<CurrencyLedger> Ledger(const ModeStats& s) {
  // Shop and recovery amounts exist only in the day figures, so these flows are zero in a run
  // without days.
  const double shopCoins = OverDays(s, [](const DayStats& d) { return d.shopCoins; });
  const engine::Money shopCash = OverDays(s, [](const DayStats& d) { return d.shopCash; });
  const double recovered = OverDays(s, [](const DayStats& d) { return D(d.ticketsRecovered); });
  const double bought = OverDays(s, [](const DayStats& d) { return D(d.ticketsBought); });
  // Taken from the last day alone: the gears hold a balance, and summing it over days would count
  // the same cash repeatedly.
  const engine::Money inGears = s.days.empty() ? engine::Money() : s.days.back().cashInGears;
  std::vector<CurrencyLedger> out;
  out.push_back({"coins",
                 {{"cell rewards", D(s.coins)},
                  {"prize wheel", D(s.wheelCoins)},
                  {"sign-in and tasks", D(s.dailyCoins)},
                  {"lucky cards", D(s.luckyCoins)},
                  {"SDK slot", D(s.slotCoins)},
                  {"scratch cards", s.scratchCoins}},
                 {{"shop", shopCoins}}});
  out.push_back({"cash",
                 {{"cell rewards", C(s.cellCash)},
                  {"settlement base", C(s.settleBase)},
                  {"settlement multiplier", C(s.settleExtra)},
                  {"prize wheel", C(s.wheelCash)},
                  {"sign-in and tasks", C(s.dailyCash)},
                  {"fly box", C(s.flyBoxCash)},
                  {"lucky cards", C(s.luckyCash)},
                  {"SDK slot", C(s.slotCash)},
                  {"scratch cards", C(s.scratchCash)}},
                 {{"shop", C(shopCash)}, {"cash-out gears started", C(inGears)}}});
  out.push_back({"tickets",
                 {{"prize wheel", D(s.wheelTickets)},
                  {"sign-in and tasks", D(s.dailyTickets)},
                  {"lucky cards", D(s.luckyTickets)},
                  {"recovery", recovered},
                  {"shop", bought}},
                 {{"levels played", D(s.tickets)}}});
  out.push_back({"scratch cards", {{"won in levels", D(s.scratchCards)}}, {{"scratched", D(s.scratched)}}});
  return out;
}

double PlayerDays(const SimOptions& o, const ModeStats& s) {
  // Adds up each day's players: 10 on the first day and 8 on the second make 18. The other branch
  // gives 20 for 200 levels at 10 a day.
  if (!s.days.empty()) return OverDays(s, [](const DayStats& d) { return D(d.players); });
  return o.levelsPerDay > 0 ? D(s.levels) / o.levelsPerDay : 0;
}

std::vector<std::string> LedgerWarnings(const SimOptions& o, const ModeStats& s) {
  std::vector<std::string> out;
  if (s.levels == 0) return out;
  const std::string mode = fmt::format("{}", CardsLabel(s));
  const double levels = D(s.levels);
  for (const CurrencyLedger& c : Ledger(s)) {
    const double in = c.Sources(), sunk = c.Sinks();
    // A currency with no inflow gets no warning, which also keeps the share below from dividing by
    // zero.
    if (in <= 0) continue;
    const auto top = std::max_element(c.sources.begin(), c.sources.end(),
                                      [](const LedgerFlow& a, const LedgerFlow& b) { return a.amount < b.amount; });
    if (sunk <= 0) {
      out.push_back(fmt::format("{}: {} have no sink: {:.2f} a level flow in, {:.0f} % of it from {}", mode, c.currency,
                                in / levels, 100 * top->amount / in, top->name));
      continue;
    }
    // Tickets bind when a player runs short of them (with --days; over levels, when a level
    // returns less than it costs), scratch cards when some wait for the daily limit.
    bool binds = true;
    // Without days, 3 tickets in for 5 out bind, while 5 for 5 do not. Coins and cash keep the
    // default, so once they have a sink they are not reported.
    if (c.currency == "tickets")
      binds = o.days > 0 ? OverDays(s, [](const DayStats& d) { return D(d.shortSessions); }) > 0 : in < sunk;
    if (c.currency == "scratch cards") binds = sunk < in;
    if (!binds)
      out.push_back(fmt::format("{}: {} never bind: {:.2f} a level flow in for {:.2f} a level taken out", mode,
                                c.currency, in / levels, sunk / levels));
  }
  return out;
}

Business BusinessLine(const SimOptions& o, const ModeStats& s) {
  Business b;
  const double days = PlayerDays(o, s);
  // Without player-days all figures stay 0.
  if (days <= 0) return b;
  const double videos = D(VideosWatched(s));
  const double interstitials = D(s.interstitials + s.luckyGames - s.luckyWins);  // a lost lucky game closes on one
  b.videos = videos / days;
  b.interstitials = interstitials / days;
  // An eCPM is a price per thousand views, hence the 1000. For example 40 videos at 10 and 20
  // interstitials at 5 over 4 player-days bring 500 / 1000 / 4 = 0.125.
  b.adRevenue = (videos * o.ecpmVideo + interstitials * o.ecpmInterstitial) / 1000 / days;
  b.cashPaid = C(EarnedIncome(s).cash) / days;
  // The balance is divided by the last day's players, not by player-days, because it is held at
  // one moment.
  if (!s.days.empty() && s.days.back().players > 0)
    b.cashInGears = C(s.days.back().cashInGears) / D(s.days.back().players);
  return b;
}
