// Formatting the simulator's report.
#include "sim/SimReport.h"

#include "sim/SimFigures.h"
#include "sim/SimInputs.h"
#include "sim/SimLedger.h"
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace {

// Turns the statistics of finished runs into one string: aligned text tables, JSON or CSV.
// FormatReport picks the format; for several variants it takes the first one not refused as the
// base and adds differences from it. The three formats walk the same Figures() and DayColumns()
// lists, so an entry added there shows up in all of them, and CSV headers and rows stay in step.
// Totals become means at this stage, with a zero divisor giving 0. Shares stay fractions in JSON
// and CSV, while the text tables print them as percentages.
std::string Fixed(double v, int decimals = 4) { return fmt::format("{:.{}f}", v, decimals); }

// A figure as printed: its value (a percentage where it is a share).
double Shown(const FigureDef& f, double v) { return f.percent ? v * 100 : v; }

// One column of the day-by-day figures: a mean per player of the day.
struct DayColumn {
  // The heading in the text table; `key` is the name used in JSON and CSV.
  const char* label;
  const char* key;
  std::function<double(const DayStats&)> value;
  // Digits in the text table, also handed on by DayFigures; JSON and CSV use six digits whatever
  // this says.
  int decimals;
};

// A day nobody played gives 0 instead of a division by zero.
double PerPlayer(const DayStats& d, double total) { return d.players ? total / static_cast<double>(d.players) : 0; }
// The mean of an exact cash total: its cents over the players, in one division.
double PerPlayer(const DayStats& d, engine::Money total) {
  // Multiplying the two divisors first leaves one rounding of the quotient; dividing by the units
  // and then by the players would round twice.
  return d.players ? static_cast<double>(total.units()) /
                         (static_cast<double>(engine::Money::kUnitsPerWhole) * static_cast<double>(d.players))
                   : 0;
}

// The order here is the column order in the text, JSON and CSV output alike. Keys must differ from
// each other, since JsonDays uses them as member names and a repeated one would overwrite the
// earlier value.
const std::vector<DayColumn>& DayColumns() {
  // Built once, on the first call, and shared by later calls, so the returned reference stays
  // valid.
  static const std::vector<DayColumn> columns = {
      {"players", "players", [](const DayStats& d) { return static_cast<double>(d.players); }, 0},
      {"sessions", "sessions", [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.sessions)); }, 2},
      {"levels", "levels", [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.levels)); }, 2},
      {"short", "sessionsShortOfTickets",
       [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.shortSessions)); }, 2},
      {"videos", "videos", [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.videos)); }, 2},
      {"coins", "coins", [](const DayStats& d) { return PerPlayer(d, d.coins); }, 0},
      {"cash", "cash", [](const DayStats& d) { return PerPlayer(d, d.cash); }, 2},
      {"tickets", "tickets", [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.tickets)); }, 2},
      {"recovered", "ticketsRecovered",
       [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.ticketsRecovered)); }, 2},
      {"bought", "ticketsBought", [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.ticketsBought)); },
       2},
      {"gears", "gearsStarted", [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.gearsStarted)); }, 2},
      {"conditions", "conditionsMet",
       [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.conditionsMet)); }, 2},
      {"queued", "gearsQueued", [](const DayStats& d) { return PerPlayer(d, static_cast<double>(d.gearsQueued)); }, 2},
      {"in gears", "cashInGears", [](const DayStats& d) { return PerPlayer(d, d.cashInGears); }, 2},
  };
  return columns;
}

// p10 / p50 / p90 over the players of where each stood at the end.
std::string PlayerSpread(const ModeStats& m) {
  std::string out =
      fmt::format("Per player at the end, {} (p10 / p50 / p90 of {} players):\n", CardsLabel(m), m.playerEnds.size());
  for (size_t i = 0; i < PlayerEndFigures().size(); ++i) {
    // Gathered afresh for each figure. A player whose list is shorter than the figure list is left
    // out of the missing figures, so the quantiles rest on the players who have the value.
    std::vector<double> values;
    for (const auto& p : m.playerEnds)
      if (i < p.size()) values.push_back(p[i]);
    const PlayerEndDef& f = PlayerEndFigures()[i];
    out += fmt::format("  {:<20}{:>14.{}f}{:>14.{}f}{:>14.{}f}\n", f.label, Quantile(values, 0.1), f.decimals,
                       Quantile(values, 0.5), f.decimals, Quantile(values, 0.9), f.decimals);
  }
  return out;
}

// Cash-out as the players lived it, gear by gear.
struct GearLine {
  // Shares are fractions from the counts, not percentages, and waitDays is in days. Line fills the
  // members by position, so a change of order here must be made there too.
  double startedShare, startDay, resetShare, conditionsMet, queuedShare, ranking, waitDays, accelerations, moved;
};
// Divides each sum by the group it was gathered over: the shares and the accelerate columns by all
// players, the start day by those who started, the conditions by those still on them, ranking and
// wait by those queued. With 200 players, 50 starters and a startDaySum of 150, startedShare is
// 0.25 and startDay is 3.
GearLine Line(const GearStats& g) {
  // An empty group gives 0, so a gear nobody has started shows start day 0, which means no data
  // and not a day.
  const auto over = [](double v, int64_t n) { return n > 0 ? v / static_cast<double>(n) : 0; };
  // The wait is summed in minutes: 14400 minutes over 5 queued players is 2880 each, and dividing
  // by the 1440 minutes of a day gives 2.
  return {over(static_cast<double>(g.started), g.players),
          over(static_cast<double>(g.startDaySum), g.started),
          over(static_cast<double>(g.reset), g.players),
          over(static_cast<double>(g.conditionsSum), g.inConditions),
          over(static_cast<double>(g.queued), g.players),
          over(static_cast<double>(g.rankingSum), g.queued),
          over(static_cast<double>(g.waitMinutesSum), g.queued) / 1440,
          over(static_cast<double>(g.accelerations), g.players),
          over(static_cast<double>(g.rankMoved), g.players)};
}

std::string CashOutTable(const ModeStats& m) {
  // Without gears there is no heading either; the caller just adds its line break to an empty
  // string.
  if (m.gears.empty()) return {};
  std::string out = fmt::format(
      "Cash-out, {} (shares of the players; the day a gear started, the conditions met by those still on "
      "them, the queue's ranking and expected wait at the end, the accelerate games a player played and the "
      "places they moved the gear, less is forward):\n{:>6}{:>9}{:>10}{:>11}{:>8}{:>12}{:>9}{:>10}{:>11}{:>12}{:>9}\n",
      CardsLabel(m), "gear", "cash", "started", "on day", "reset", "conditions", "queued", "ranking", "wait (d)",
      "accelerate", "moved");
  for (const GearStats& g : m.gears) {
    const GearLine l = Line(g);
    // The widths must follow the heading's. A share column is one narrower here because the % sign
    // takes the last place: 9 and the sign fill the 10 columns of "started", 7 and the sign the 8
    // of "reset".
    out +=
        fmt::format("{:>6}{:>9.2f}{:>9.1f}%{:>11.2f}{:>7.1f}%{:>12.2f}{:>8.1f}%{:>10.0f}{:>11.1f}{:>12.2f}{:>9.0f}\n",
                    g.id, g.cash.ToDecimal(), 100 * l.startedShare, l.startDay, 100 * l.resetShare, l.conditionsMet,
                    100 * l.queuedShare, l.ranking, l.waitDays, l.accelerations, l.moved);
  }
  return out;
}

// The heading and one line per day, used by DayTable for the whole mode and again for each
// segment, so that both tables have the same columns.
std::string DayRows(const std::vector<DayStats>& days) {
  std::string out = fmt::format("{:>4}", "day");
  for (const DayColumn& c : DayColumns()) out += fmt::format("{:>11}", c.label);
  out += "\n";
  for (size_t d = 0; d < days.size(); ++d) {
    // Days are stored from index 0 and printed from 1, as in the CSV tables.
    out += fmt::format("{:>4}", d + 1);
    for (const DayColumn& c : DayColumns()) out += fmt::format("{:>11.{}f}", c.value(days[d]), c.decimals);
    out += "\n";
  }
  return out;
}

// The players of a segment (those of its first day: every player plays the first day).
int64_t SegmentPlayers(const std::vector<DayStats>& days) { return days.empty() ? 0 : days.front().players; }

// Prints the table of all players first, then one for each segment that has players. A segment's
// share compares first-day counts: 150 players of 600 are shown as 25.0 %.
std::string DayTable(const ModeStats& m) {
  std::string out = fmt::format("Day by day, {} (the players who played the day; means per player at the day's end):\n",
                                CardsLabel(m));
  out += DayRows(m.days);
  const int64_t all = SegmentPlayers(m.days);
  for (size_t s = 0; s < m.segmentDays.size(); ++s) {
    const int64_t players = SegmentPlayers(m.segmentDays[s]);
    // A segment without players would print nothing but zeros. JsonModes keeps such a segment,
    // with a player count of 0.
    if (players == 0) continue;
    out += fmt::format("\nDay by day, {}, {} only ({} players, {:.1f} %):\n", CardsLabel(m),
                       SegmentName(static_cast<int>(s)), players,
                       all > 0 ? 100.0 * static_cast<double>(players) / static_cast<double>(all) : 0.0);
    out += DayRows(m.segmentDays[s]);
  }
  return out;
}

nlohmann::ordered_json JsonDays(const std::vector<DayStats>& days) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const DayStats& d : days) {
    nlohmann::ordered_json day;
    // The value goes through its six-digit text and back, so 1.23456789 is stored as 1.234568 and
    // the JSON shows no digits beyond those.
    for (const DayColumn& c : DayColumns()) day[c.key] = std::stod(Fixed(c.value(d), 6));
    out.push_back(day);
  }
  return out;
}

}  // namespace

// The one-line summary of the settings, used above the text tables and in the first comment line
// of the CSV. With days it describes the players' habits, otherwise the number of levels.
std::string ReportHeading(const SimOptions& o) {
  // The "neither" share is what buyers and watchers leave over: 0.05 and 0.60 give 0.35. The floor
  // of 0 keeps a negative share from showing when the two add up to more than 1. In a run of
  // levels, a playerLevels of 0, or one not below the total, means a single player: 1000 levels
  // with 100 per player say "a fresh player every 100 levels", with 1000 they say "one player".
  const std::string what =
      o.days > 0 ? fmt::format(
                       "{} players per mode over {} days ({} of at most {} levels; payers {:.2f}, "
                       "watchers {:.2f}, neither {:.2f}; retention D1 {:.2f}, D7 {:.2f}, D30 {:.2f})",
                       o.players, o.days, SessionsText(o), o.sessionLevels, o.buyers, o.watchers,
                       std::max(0.0, 1 - o.buyers - o.watchers), o.retention1, o.retention7, o.retention30)
                 : fmt::format("{} levels per mode, {}", o.levels,
                               o.playerLevels > 0 && o.playerLevels < o.levels
                                   ? fmt::format("a fresh player every {} levels", o.playerLevels)
                                   : std::string("one player"));
  return fmt::format("{}, speed {}, reaction {:.2f} s, miss {:.2f}, double {:.2f}, audit {}, seed {}", what,
                     SpeedName(o.speed), o.reaction, o.miss, o.doubleRate, o.audit ? "on" : "off", o.seed);
}

namespace {

// A figure's cell: the value and its interval's half width, when known.
std::string Cell(const FigureDef& f, const Estimate& e) {
  // The percent sign belongs to the value; the half width after ± is scaled to percent as well but
  // carries no sign.
  const std::string value = Fixed(Shown(f, e.value), f.decimals) + (f.percent ? "%" : "");
  // Spaces stand in for the interval, so that a value without one keeps away from the right edge
  // and the cell is still 24 wide.
  if (!e.known) return fmt::format("{:>24}", value + std::string(f.percent ? 10 : 11, ' '));
  // The half width is padded on the right to nine places, which puts the ± signs of a column under
  // each other. The outer width counts ± as one column, although it takes two bytes in UTF-8.
  return fmt::format("{:>24}", fmt::format("{} ±{:<9}", value, Fixed(Shown(f, e.half), f.decimals)));
}

std::string ModeHeader(const std::vector<ModeStats>& figures) {
  // The blank 28 columns lie over the figure labels. The 11 spaces after each mode's name match "
  // ±" and the nine places of the half width in Cell, so the name ends above the values and not
  // above the intervals.
  std::string out = fmt::format("{:<28}", "");
  for (const ModeStats& f : figures)
    out += fmt::format("{:>24}", fmt::format("{}{}", CardsLabel(f), std::string(11, ' ')));
  return out + "\n";
}

// Lists for each currency its sources, its sinks and the net, each amount divided once by the
// levels played and once by the player-days. A run without days has no lived days to count, so the
// heading says how many levels make one.
std::string LedgerTable(const SimOptions& o, const ModeStats& m) {
  const double levels = static_cast<double>(m.levels), days = PlayerDays(o, m);
  const auto per = [](double v, double n) { return n > 0 ? v / n : 0; };
  std::string out = fmt::format(
      "Sources and sinks, {} ({}):\n{:<26}{:>14}{:>16}{:>8}\n", CardsLabel(m),
      o.days > 0 ? "a player-day is a day a player lived" : fmt::format("a player-day is {} levels", o.levelsPerDay),
      "", "per level", "per player-day", "share");
  for (const CurrencyLedger& c : Ledger(m)) {
    const double in = c.Sources(), sunk = c.Sinks();
    out += fmt::format("{}\n", c.currency);
    // A flow's share is taken within its own side: 30 coins out of sources of 120 print 25.0%,
    // whatever the sinks are. A side that sums to 0 prints 0.0 instead of dividing by it.
    const auto flows = [&](const char* side, const std::vector<LedgerFlow>& list, double whole) {
      for (const LedgerFlow& f : list)
        out += fmt::format("  {:<24}{:>14.4f}{:>16.4f}{:>7.1f}%\n", std::string(side) + " " + f.name,
                           per(f.amount, levels), per(f.amount, days), whole > 0 ? 100 * f.amount / whole : 0.0);
    };
    flows("+", c.sources, in);
    flows("-", c.sinks, sunk);
    // Sources less sinks, so a negative net means that players spend more of the currency than
    // they get. It has no share, since it belongs to neither side.
    out += fmt::format("  {:<24}{:>14.4f}{:>16.4f}\n", "net", per(in - sunk, levels), per(in - sunk, days));
  }
  return out;
}

std::string BusinessTable(const SimOptions& o, const std::vector<ModeStats>& figures) {
  std::string out = fmt::format("Business, per player-day (eCPM video {:.2f}, interstitial {:.2f}):\n{:<28}",
                                o.ecpmVideo, o.ecpmInterstitial, "");
  for (const ModeStats& f : figures) out += fmt::format("{:>14}", fmt::format("{}", CardsLabel(f)));
  out += "\n";
  // Pairs each label with a member of Business, so the loop below can print any of them the same
  // way; a further line of the table needs just one more entry.
  const struct {
    const char* label;
    double Business::*field;
  } lines[] = {{"rewarded videos", &Business::videos},
               {"interstitials", &Business::interstitials},
               {"ad revenue", &Business::adRevenue},
               {"cash paid out", &Business::cashPaid},
               {"cash in started gears", &Business::cashInGears}};
  for (const auto& line : lines) {
    // Cash in started gears is shown for runs over days and left out of a run of levels. The JSON
    // writes the value in both cases.
    if (line.field == &Business::cashInGears && o.days == 0) continue;
    out += fmt::format("{:<28}", line.label);
    for (const ModeStats& f : figures) out += fmt::format("{:>14.4f}", BusinessLine(o, f).*line.field);
    out += "\n";
  }
  return out;
}

// The whole text report for one set of modes. The figures come first, with the modes side by side,
// then the notes on how to read them, the ledgers, the warnings, the business lines and, for a run
// over days, the daily tables. With several variants FormatReport calls this once per variant.
std::string Table(const SimOptions& o, const std::vector<ModeStats>& figures) {
  std::string out = fmt::format("bingo-sim: {}\ninputs: {}\n\n", ReportHeading(o), InputsLine(o, o.inputs));
  out += ModeHeader(figures);
  for (size_t i = 0; i < Figures().size(); ++i) {
    const FigureDef& f = Figures()[i];
    out += fmt::format("{:<28}", f.label);
    // The index i names the same figure in Figures() and in FigureEstimate, so both must be walked
    // in the same order.
    for (const ModeStats& m : figures) out += Cell(f, FigureEstimate(m, i));
    out += "\n";
  }
  // An interval comes from the spread between players, which takes at least two. The largest count
  // among the modes decides which of the two notes is printed.
  int64_t players = 0;
  for (const ModeStats& m : figures) players = std::max(players, m.players);
  out += players >= 2 ? fmt::format("\n± is the 95 % interval from the spread between the {} players.\n", players)
                      : std::string("\nOne player: no interval (more --levels, or fewer --player-levels).\n");
  out += fmt::format("\n{}\n", kCountedSources);
  out += fmt::format(
      "Scratch cards won are scratched after each level with the SDK's prize rules, a video unlocking more whenever\n"
      "needed, {} for the daily limit; their coins and cash are the scratch rows, not in the totals.\n",
      o.days > 0 ? "within each day" : fmt::format("{} levels to a day", o.levelsPerDay));
  out += "\n";
  for (const ModeStats& m : figures) out += LedgerTable(o, m) + "\n";
  // Collected over all modes before printing, so the warnings stand together and the blank line
  // after them appears when there is at least one.
  std::vector<std::string> warnings;
  for (const ModeStats& m : figures)
    for (std::string& w : LedgerWarnings(o, m)) warnings.push_back(std::move(w));
  for (const std::string& w : warnings) out += "warning: " + w + "\n";
  if (!warnings.empty()) out += "\n";
  out += BusinessTable(o, figures);
  // The daily tables, the spread at the end and the cash-out follow mode by mode, and the note
  // that explains them comes once after the last mode.
  if (o.days > 0) {
    out += "\n";
    for (const ModeStats& f : figures) out += DayTable(f) + "\n" + PlayerSpread(f) + "\n" + CashOutTable(f) + "\n";
    out += kDaysNote;
    out += "\n";
  }
  return out;
}

// What `variant` changes against `base`, figure by figure, the same players playing both.
std::string DifferenceTable(const std::vector<ModeStats>& variant, const std::vector<ModeStats>& base,
                            const std::string& baseLabel) {
  std::string out = fmt::format("Difference from {} (the same players; * where the interval leaves out 0):\n",
                                baseLabel.empty() ? "the first" : baseLabel);
  out += ModeHeader(variant);
  for (size_t i = 0; i < Figures().size(); ++i) {
    const FigureDef& f = Figures()[i];
    // Figures without `over` get no difference, here as in JsonDifference. The CSV keeps their
    // columns, because its header covers the full list.
    if (!f.over) continue;
    out += fmt::format("{:<28}", f.label);
    // Modes are paired by position, so both variants must list them in the same order; a mode
    // without a partner is dropped.
    for (size_t m = 0; m < variant.size() && m < base.size(); ++m) {
      const Estimate d = FigureDifference(variant[m], base[m], i);
      // The interval leaves out 0 when the value lies further from 0 than the half width: -0.8
      // ±0.5 gets the star, 0.3 ±0.5 does not. A difference with an unknown interval gets none.
      const bool significant = d.known && std::fabs(d.value) > d.half;
      // Dropping the cell's first character, a padding space as long as the content is under 24
      // wide, makes room for the mark, so the columns stay under ModeHeader's names.
      out += fmt::format("{}{}", Cell(f, d).substr(1), significant ? "*" : " ");
    }
    out += "\n";
  }
  return out;
}

nlohmann::ordered_json JsonOptions(const SimOptions& o) {
  // Written in the order listed, since ordered_json keeps the order of insertion. A run of levels
  // reports 0 players here; the count for each mode stands in that mode's own entry.
  return {{"levels", o.levels},
          {"speed", SpeedName(o.speed)},
          {"reaction", o.reaction},
          {"miss", o.miss},
          {"double", o.doubleRate},
          {"audit", o.audit},
          {"levelsPerDay", o.levelsPerDay},
          {"days", o.days},
          {"players", o.days > 0 ? o.players : 0},
          {"sessions", MeanSessions(o)},
          {"sessionCounts", o.sessionCounts},
          {"sessionShares", o.sessionShares},
          {"sessionLevels", o.sessionLevels},
          {"buyers", o.buyers},
          {"seed", o.seed}};
}

// Rounds by printing six decimals and parsing the text: 0.1234567 becomes 0.123457.
double Round(double v) { return std::stod(Fixed(v, 6)); }

// One object per mode with figures, ledger, warnings and business lines, and for a run over days
// the daily data too. Values are fractions where the text shows percentages, so a reader must not
// mix the two scales.
nlohmann::ordered_json JsonModes(const SimOptions& o, const std::vector<ModeStats>& modes) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const ModeStats& f : modes) {
    nlohmann::ordered_json m;
    m["cards"] = f.cardsPerLevel;
    m["levels"] = f.levels;
    // Rounded as printed, so that the text is the same on every run.
    nlohmann::ordered_json ci = nlohmann::ordered_json::object();
    for (size_t i = 0; i < Figures().size(); ++i) {
      const Estimate e = FigureEstimate(f, i);
      m[Figures()[i].key] = Round(e.value);
      // An unknown interval is left out of ci95 altogether, so a missing key means unknown, while
      // 0 would claim an exact figure.
      if (e.known) ci[Figures()[i].key] = Round(e.half);
    }
    m["players"] = f.players;
    m["ci95"] = ci;
    nlohmann::ordered_json ledger = nlohmann::ordered_json::array();
    const double levels = static_cast<double>(f.levels), playerDays = PlayerDays(o, f);
    for (const CurrencyLedger& c : Ledger(f)) {
      // The share is a fraction of the side's total: 30 of 120 gives 0.25, where LedgerTable
      // prints 25.0%. Zero levels, player-days or totals give 0.
      const auto flows = [&](const std::vector<LedgerFlow>& list, double whole) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const LedgerFlow& flow : list)
          a.push_back({{"name", flow.name},
                       {"perLevel", Round(levels > 0 ? flow.amount / levels : 0)},
                       {"perPlayerDay", Round(playerDays > 0 ? flow.amount / playerDays : 0)},
                       {"share", Round(whole > 0 ? flow.amount / whole : 0)}});
        return a;
      };
      const double net = c.Sources() - c.Sinks();
      ledger.push_back({{"currency", c.currency},
                        {"sources", flows(c.sources, c.Sources())},
                        {"sinks", flows(c.sinks, c.Sinks())},
                        {"netPerLevel", Round(levels > 0 ? net / levels : 0)},
                        {"netPerPlayerDay", Round(playerDays > 0 ? net / playerDays : 0)}});
    }
    m["sourcesAndSinks"] = ledger;
    m["warnings"] = LedgerWarnings(o, f);
    const Business b = BusinessLine(o, f);
    m["business"] = {{"videosPerPlayerDay", Round(b.videos)},
                     {"interstitialsPerPlayerDay", Round(b.interstitials)},
                     {"adRevenuePerPlayerDay", Round(b.adRevenue)},
                     {"cashPaidPerPlayerDay", Round(b.cashPaid)},
                     {"cashInGearsPerPlayer", Round(b.cashInGears)}};
    // The members from perPlayerAtEnd to segments exist for modes that have days, so a reader of
    // the JSON must expect them to be absent.
    if (!f.days.empty()) {
      nlohmann::ordered_json spread;
      for (size_t i = 0; i < PlayerEndFigures().size(); ++i) {
        // The same gathering as in PlayerSpread: players whose list ends before figure i do not
        // count towards its quantiles.
        std::vector<double> values;
        for (const auto& p : f.playerEnds)
          if (i < p.size()) values.push_back(p[i]);
        spread[PlayerEndFigures()[i].key] = {{"p10", Round(Quantile(values, 0.1))},
                                             {"p50", Round(Quantile(values, 0.5))},
                                             {"p90", Round(Quantile(values, 0.9))}};
      }
      m["perPlayerAtEnd"] = spread;
      nlohmann::ordered_json cashOut = nlohmann::ordered_json::array();
      for (const GearStats& g : f.gears) {
        const GearLine l = Line(g);
        cashOut.push_back({{"gear", g.id},
                           {"cash", g.cash.ToDecimal()},
                           {"startedShare", Round(l.startedShare)},
                           {"startDay", Round(l.startDay)},
                           {"resetShare", Round(l.resetShare)},
                           {"conditionsMet", Round(l.conditionsMet)},
                           {"queuedShare", Round(l.queuedShare)},
                           {"ranking", Round(l.ranking)},
                           {"waitDays", Round(l.waitDays)},
                           {"accelerateGames", Round(l.accelerations)},
                           {"accelerateMoved", Round(l.moved)}});
      }
      m["cashOut"] = cashOut;
      m["days"] = JsonDays(f.days);
      nlohmann::ordered_json segments = nlohmann::ordered_json::array();
      // Each segment is written, even one without players, so the position in the array is the
      // segment's index.
      for (size_t s = 0; s < f.segmentDays.size(); ++s)
        segments.push_back({{"segment", SegmentName(static_cast<int>(s))},
                            {"players", SegmentPlayers(f.segmentDays[s])},
                            {"days", JsonDays(f.segmentDays[s])}});
      m["segments"] = segments;
    }
    out.push_back(m);
  }
  return out;
}

std::string Json(const SimOptions& o, const std::vector<ModeStats>& modes) {
  nlohmann::ordered_json j;
  j["options"] = JsonOptions(o);
  j["inputs"] = InputsJson(o, o.inputs);
  j["modes"] = JsonModes(o, modes);
  return j.dump(2) + "\n";
}

// The figures' columns, each with its interval's half width (empty when unknown) and, for a
// run of variants, the difference from the first with its half width.
std::string CsvHeader(bool differences) {
  // For a key k the columns are k and kCi95, then kDiff and kDiffCi95 when differences are wanted.
  // CsvRows must write its cells in this same order and number.
  std::string out = "cards,levels,players";
  for (const FigureDef& f : Figures()) {
    out += fmt::format(",{0},{0}Ci95", f.key);
    if (differences) out += fmt::format(",{0}Diff,{0}DiffCi95", f.key);
  }
  return out + "\n";
}

std::string CsvNumber(const Estimate& e, bool interval) {
  // An unknown half width is an empty cell, which a reader can tell from a true 0.000000.
  if (interval) return e.known ? fmt::format("{:.6f}", e.half) : std::string();
  return fmt::format("{:.6f}", e.value);
}

// One line per mode, each after `prefix`; `base` the first variant's modes, when differences are wanted.
std::string CsvRows(const std::vector<ModeStats>& modes, const std::string& prefix = "",
                    const std::vector<ModeStats>* base = nullptr) {
  std::string out;
  for (size_t m = 0; m < modes.size(); ++m) {
    const ModeStats& f = modes[m];
    out += prefix + fmt::format("{},{},{}", f.cardsPerLevel, f.levels, f.players);
    for (size_t i = 0; i < Figures().size(); ++i) {
      const Estimate e = FigureEstimate(f, i);
      out += fmt::format(",{},{}", CsvNumber(e, false), CsvNumber(e, true));
      // Without a base the row has two cells per figure, with one it has four; the caller must
      // pick CsvHeader's argument to match.
      if (base) {
        // A mode the base does not have gets an empty Estimate, which still fills its two places
        // and keeps the later cells under their headings.
        const Estimate d = m < base->size() ? FigureDifference(f, (*base)[m], i) : Estimate{};
        out += fmt::format(",{},{}", CsvNumber(d, false), CsvNumber(d, true));
      }
    }
    out += "\n";
  }
  return out;
}

nlohmann::ordered_json JsonDifference(const std::vector<ModeStats>& variant, const std::vector<ModeStats>& base) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  // Paired by position as in DifferenceTable, up to the end of the shorter list.
  for (size_t m = 0; m < variant.size() && m < base.size(); ++m) {
    nlohmann::ordered_json mode;
    mode["cards"] = variant[m].cardsPerLevel;
    for (size_t i = 0; i < Figures().size(); ++i) {
      if (!Figures()[i].over) continue;
      const Estimate d = FigureDifference(variant[m], base[m], i);
      nlohmann::ordered_json entry{{"value", Round(d.value)}};
      // Left out when unknown, as in ci95.
      if (d.known) entry["ci95"] = Round(d.half);
      mode[Figures()[i].key] = entry;
    }
    out.push_back(mode);
  }
  return out;
}

}  // namespace

// Printed by Table under the figures. Readers learn from it what the totals include, so it has to
// change together with the counting. It has no line break at its end; Table adds one.
const char* const kCountedSources =
    "Counted: cell rewards, the settlement (base and video multiple), the prize wheel's prizes (doubled by a "
    "video as often as the settlement), the prizes of the scratch cards won, the day's sign-in card and daily tasks "
    "(a day being --levels-per-day levels, or a day of the clock with --days), the fly box over --home-seconds on the "
    "main view before each level, "
    "the online box's lucky cards, whose stages count down through the main view and the levels, and one SDK slot "
    "spin at each visit of the main view when it may (their own rows). Videos watched: doubled settlements and "
    "wheel prizes, scratch-card unlocks, fly boxes and lucky cards taken, slot spins unlocked and the shop's video "
    "offers.";

// Printed once by Table after the daily tables. Its lines are broken by hand and the last one ends
// with a break too, so the one Table adds makes a blank line.
const char* const kDaysNote =
    "Each player lives the days: the day's sessions (their number drawn per player and day, see --sessions) spread\n"
    "from 08:00 to 22:00, each of at most --session-levels levels while\n"
    "tickets last (one recovers every TicketRecoveryInterval seconds of play below MaxRecoveryCount, a fresh\n"
    "countdown at each launch); when short, the shop's video offer as often as the bot doubles, else for a share\n"
    "--buyers of the players the first coin offer the coins pay for, then the first cash offer. The sign-in card\n"
    "is claimed at the day's first session; tasks, the online box and scratch limits start again each day. The\n"
    "player starts the next cash-out gear once the cash pays for it; 'gears', 'conditions' and 'queued' are where\n"
    "the started gears stand, 'cash' the balance after what the gears hold. Each segment's table has the same\n"
    "figures over its own players only.\n";

std::vector<ReportFigure> ReportFigures(const ModeStats& stats) {
  std::vector<ReportFigure> out;
  for (size_t i = 0; i < Figures().size(); ++i) {
    const FigureDef& f = Figures()[i];
    const Estimate e = FigureEstimate(stats, i);
    out.push_back({f.label, f.key, e.value, f.decimals, f.percent, e.known ? e.half : 0, e.known});
  }
  return out;
}

// One day's means in column order, unrounded, with the number of decimals the text table would
// use.
std::vector<DayFigure> DayFigures(const DayStats& day) {
  std::vector<DayFigure> out;
  for (const DayColumn& c : DayColumns()) out.push_back({c.label, c.key, c.value(day), c.decimals});
  return out;
}

namespace {

// The days of every mode as CSV rows (a table of its own after the figures), each after `prefix`.
std::string DaysCsvHeader(const std::string& prefix) {
  // Here the prefix holds column names, in DaysCsvRows it holds cells; both need the same number
  // of commas.
  std::string out = prefix + "cards,day";
  for (const DayColumn& c : DayColumns()) out += fmt::format(",{}", c.key);
  return out + "\n";
}

// Modes without days add nothing, and FormatReport takes an empty result as the sign to leave out
// this table and its header.
std::string DaysCsvRows(const std::vector<ModeStats>& modes, const std::string& prefix = "") {
  std::string out;
  for (const ModeStats& m : modes)
    for (size_t d = 0; d < m.days.size(); ++d) {
      out += prefix + fmt::format("{},{}", m.cardsPerLevel, d + 1);
      for (const DayColumn& c : DayColumns()) out += fmt::format(",{:.6f}", c.value(m.days[d]));
      out += "\n";
    }
  return out;
}

// The same days, segment by segment (a third table).
std::string SegmentsCsvHeader(const std::string& prefix) {
  std::string out = prefix + "cards,segment,day";
  for (const DayColumn& c : DayColumns()) out += fmt::format(",{}", c.key);
  return out + "\n";
}

// One row per mode, segment and day. As with DaysCsvRows, an empty result means that the table is
// left out.
std::string SegmentsCsvRows(const std::vector<ModeStats>& modes, const std::string& prefix = "") {
  std::string out;
  for (const ModeStats& m : modes)
    for (size_t s = 0; s < m.segmentDays.size(); ++s)
      for (size_t d = 0; d < m.segmentDays[s].size(); ++d) {
        out += prefix + fmt::format("{},{},{}", m.cardsPerLevel, SegmentName(static_cast<int>(s)), d + 1);
        for (const DayColumn& c : DayColumns()) out += fmt::format(",{:.6f}", c.value(m.segmentDays[s][d]));
        out += "\n";
      }
  return out;
}

// Two lines starting with # come before the column names, so a program that reads the CSV has to
// skip them.
std::string CsvInputs(const SimOptions& o) {
  return "# " + ReportHeading(o) + "\n# inputs: " + InputsLine(o, o.inputs) + "\n";
}

// The first variant that was played: the others' differences are measured from it.
const SimVariant* Base(const std::vector<SimVariant>& variants) {
  // Returns a pointer into the caller's vector, valid as long as that vector is unchanged, or null
  // when each variant was refused.
  for (const SimVariant& v : variants)
    if (v.refused.empty()) return &v;
  return nullptr;
}

}  // namespace

std::string FormatReport(const SimOptions& options, const std::vector<SimVariant>& variants) {
  // A single variant has nothing to be compared with, so it gets the plain layout, without label,
  // variant columns or differences.
  if (variants.size() == 1) return FormatReport(options, variants.front().modes);
  const SimVariant* base = Base(variants);
  // One sweep gives each variant one value; more than one turns on the forms with a list of
  // values.
  const bool swept = !options.sweeps.empty(), pairs = options.sweeps.size() > 1;
  switch (options.format) {
    case ReportFormat::Table: {
      std::string out;
      for (const SimVariant& v : variants) {
        out += fmt::format("=== {} ===\n", v.label);
        if (!v.refused.empty()) {
          out += fmt::format("refused: {}\n\n", v.refused);
          continue;
        }
        out += Table(options, v.modes);
        // Comparing addresses tells whether this is the base itself, which gets no table of
        // differences; two variants with equal labels are still kept apart.
        if (base && &v != base) out += "\n" + DifferenceTable(v.modes, base->modes, base->label);
        out += "\n";
      }
      return out;
    }
    case ReportFormat::Json: {
      nlohmann::ordered_json j;
      j["options"] = JsonOptions(options);
      j["inputs"] = InputsJson(options, options.inputs);
      j["variants"] = nlohmann::ordered_json::array();
      for (const SimVariant& v : variants) {
        nlohmann::ordered_json entry;
        entry["label"] = v.label;
        // The value appears when something was swept, and the list of values beside it when there
        // is more than one sweep. A comparison of folders has neither, and its label alone tells
        // the variants apart.
        if (swept) entry["value"] = v.sweepValue;
        if (pairs) entry["values"] = v.sweepValues;
        // An entry has either the reason for the refusal or the modes, not both.
        if (!v.refused.empty()) {
          entry["refused"] = v.refused;
        } else {
          entry["modes"] = JsonModes(options, v.modes);
          if (base && &v != base) entry["difference"] = JsonDifference(v.modes, base->modes);
        }
        j["variants"].push_back(entry);
      }
      // With its default settings dump throws on text that is not valid UTF-8, so labels and
      // reasons must be UTF-8.
      return j.dump(2) + "\n";
    }
    case ReportFormat::Csv: {
      std::string out =
          CsvInputs(options) + (pairs ? "variant,value,value2,refused," : "variant,value,refused,") + CsvHeader(true);
      // Figures go straight to `out`, while the rows of the other two tables wait here, so that
      // each table comes out in one piece with the rows of all variants.
      std::string days, segments;
      for (const SimVariant& v : variants) {
        std::string label = v.label;
        // Commas become semicolons and double quotes single ones, so a label "a,b" is written as
        // "a;b" and cannot end its quoted cell early.
        std::replace(label.begin(), label.end(), ',', ';');
        std::replace(label.begin(), label.end(), '"', '\'');
        std::string prefix = "\"" + label + "\",";
        // Writes as many value cells as the header has, empty ones when nothing was swept. A label
        // x with sweep values 0.5 and 3 gives the prefix "x",0.5,3, with its closing comma.
        for (size_t i = 0; i < (pairs ? 2u : 1u); ++i)
          prefix += (swept && i < v.sweepValues.size() ? fmt::format("{}", v.sweepValues[i]) : std::string()) + ",";
        if (!v.refused.empty()) {
          std::string why = v.refused;
          std::replace(why.begin(), why.end(), '"', '\'');
          // The reason fills the `refused` column and the row ends there, without cells for the
          // figures. Its commas can stay because the cell is quoted.
          out += prefix + "\"" + why + "\"\n";
          continue;
        }
        // The extra comma is the empty `refused` cell. A base exists whenever this line is
        // reached, because this variant itself was not refused. The base's own rows are measured
        // against themselves, which keeps the number of columns the same for all variants.
        out += CsvRows(v.modes, prefix + ",", base ? &base->modes : nullptr);
        days += DaysCsvRows(v.modes, prefix);
        segments += SegmentsCsvRows(v.modes, prefix);
      }
      // The daily tables have no `refused` column, which is why their rows above take the prefix
      // without the extra comma.
      const std::string header = pairs ? "variant,value,value2," : "variant,value,";
      if (!days.empty()) out += "\n" + DaysCsvHeader(header) + days;
      if (!segments.empty()) out += "\n" + SegmentsCsvHeader(header) + segments;
      return out;
    }
  }
  // Reached just when the format is none of the three values, and then the report is empty.
  return {};
}

// The layout for one set of modes, also used by the overload for variants when there is a single
// one.
std::string FormatReport(const SimOptions& options, const std::vector<ModeStats>& modes) {
  switch (options.format) {
    case ReportFormat::Table:
      return Table(options, modes);
    case ReportFormat::Json:
      return Json(options, modes);
    case ReportFormat::Csv: {
      // Header and rows agree on two columns per figure: no differences are asked for and no base
      // is passed.
      std::string out = CsvInputs(options) + CsvHeader(false) + CsvRows(modes);
      const std::string days = DaysCsvRows(modes), segments = SegmentsCsvRows(modes);
      // The daily tables follow in the same text, each after a blank line and with its own header,
      // so a reader must split the output at the blank lines.
      if (!days.empty()) out += "\n" + DaysCsvHeader("") + days;
      if (!segments.empty()) out += "\n" + SegmentsCsvHeader("") + segments;
      return out;
    }
  }
  return {};
}
