// Formatting the simulator's report.
#include "sim/SimReport.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace {

// A total per level played (0 before any level), and a ratio that is 0 over nothing.
double PerLevel(const ModeStats& s, double total) { return s.levels ? total / static_cast<double>(s.levels) : 0; }
double Ratio(double total, int64_t over) { return over ? total / static_cast<double>(over) : 0; }
// The mean of an exact cash total: the total's cents over the count, in one division.
double Ratio(engine::Money total, int64_t over) {
  return over ? static_cast<double>(total.units()) /
                    (static_cast<double>(engine::Money::kUnitsPerWhole) * static_cast<double>(over))
              : 0;
}
double PerLevel(const ModeStats& s, engine::Money total) { return Ratio(total, s.levels); }
// The cash that the totals count.
engine::Money Cash(const ModeStats& s) { return s.cellCash + s.settleBase + s.settleExtra + s.wheelCash; }

std::string Fixed(double v, int decimals = 4) { return fmt::format("{:.{}f}", v, decimals); }

struct Row {
  const char* label;  // table
  const char* key;    // JSON and CSV
  std::function<double(const ModeStats&)> value;
  int decimals;
  bool percent;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"lines per card", "linesPerCard",
       [](const ModeStats& s) { return Ratio(static_cast<double>(s.lines), s.cards); }, 4, false},
      {"lines per level", "linesPerLevel", [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.lines)); },
       4, false},
      {"cards finished", "cardsFinished",
       [](const ModeStats& s) { return Ratio(static_cast<double>(s.finishedCards), s.cards); }, 2, true},
      {"levels ended early", "levelsEndedEarly",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.endedEarly)); }, 2, true},
      {"cash per level", "cashPerLevel", [](const ModeStats& s) { return PerLevel(s, Cash(s)); }, 4, false},
      {"  cell cash", "cellCashPerLevel", [](const ModeStats& s) { return PerLevel(s, s.cellCash); }, 4, false},
      {"  settlement base", "settlementBasePerLevel", [](const ModeStats& s) { return PerLevel(s, s.settleBase); }, 4,
       false},
      {"  settlement multiplier", "settlementMultiplierPerLevel",
       [](const ModeStats& s) { return PerLevel(s, s.settleExtra); }, 4, false},
      {"  prize wheel", "prizeWheelCashPerLevel", [](const ModeStats& s) { return PerLevel(s, s.wheelCash); }, 4,
       false},
      {"settlements doubled", "settlementsDoubled",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.doubled)); }, 2, true},
      {"coins per level", "coinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.coins + s.wheelCoins)); }, 2, false},
      {"  prize wheel", "prizeWheelCoinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.wheelCoins)); }, 2, false},
      {"tickets won per level", "ticketsWonPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.wheelTickets)); }, 4, false},
      {"sign-in and tasks per level", "dailyClaimsPerLevel",
       [](const ModeStats& s) {
         return PerLevel(s, static_cast<double>(s.signins)) + PerLevel(s, static_cast<double>(s.tasksClaimed));
       },
       4, false},
      {"  daily coins per level", "dailyCoinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.dailyCoins)); }, 2, false},
      {"  daily cash per level", "dailyCashPerLevel", [](const ModeStats& s) { return PerLevel(s, s.dailyCash); }, 4,
       false},
      {"  daily tickets per level", "dailyTicketsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.dailyTickets)); }, 4, false},
      {"fly boxes per level", "flyBoxesPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.flyBoxes)); }, 4, false},
      {"  fly box cash per level", "flyBoxCashPerLevel", [](const ModeStats& s) { return PerLevel(s, s.flyBoxCash); },
       4, false},
      {"lucky-card games per level", "luckyGamesPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.luckyGames)); }, 4, false},
      {"  cards won per level", "luckyWinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.luckyWins)); }, 4, false},
      {"  lucky coins per level", "luckyCoinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.luckyCoins)); }, 2, false},
      {"  lucky cash per level", "luckyCashPerLevel", [](const ModeStats& s) { return PerLevel(s, s.luckyCash); }, 4,
       false},
      {"  lucky tickets per level", "luckyTicketsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.luckyTickets)); }, 4, false},
      {"SDK slot spins per level", "slotSpinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.slotSpins)); }, 4, false},
      {"  slot coins per level", "slotCoinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.slotCoins)); }, 2, false},
      {"  slot cash per level", "slotCashPerLevel", [](const ModeStats& s) { return PerLevel(s, s.slotCash); }, 4,
       false},
      {"scratch cards per level", "scratchCardsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.scratchCards)); }, 4, false},
      {"  scratched per level", "scratchedPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.scratched)); }, 4, false},
      {"  unlock videos per level", "scratchVideosPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.scratchVideos)); }, 4, false},
      {"  scratch coins per level", "scratchCoinsPerLevel",
       [](const ModeStats& s) { return PerLevel(s, s.scratchCoins); }, 2, false},
      {"  scratch cash per level", "scratchCashPerLevel", [](const ModeStats& s) { return PerLevel(s, s.scratchCash); },
       4, false},
      {"videos watched per level", "videosPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(VideosWatched(s))); }, 4, false},
      {"cash per ticket", "cashPerTicket", [](const ModeStats& s) { return Ratio(Cash(s), s.tickets); }, 4, false},
      {"balls per level", "ballsPerLevel", [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.balls)); },
       2, false},
      {"turntables per level", "turntablesPerLevel",
       [](const ModeStats& s) { return PerLevel(s, static_cast<double>(s.turntables)); }, 4, false},
      {"level duration mean (s)", "durationMeanSeconds", [](const ModeStats& s) { return PerLevel(s, s.durationSum); },
       2, false},
      {"level duration min (s)", "durationMinSeconds", [](const ModeStats& s) { return s.durationMin; }, 2, false},
      {"level duration max (s)", "durationMaxSeconds", [](const ModeStats& s) { return s.durationMax; }, 2, false},
  };
  return rows;
}

// One column of the day-by-day figures: a mean per player of the day.
struct DayColumn {
  const char* label;
  const char* key;
  std::function<double(const DayStats&)> value;
  int decimals;
};

double PerPlayer(const DayStats& d, double total) { return d.players ? total / static_cast<double>(d.players) : 0; }
double PerPlayer(const DayStats& d, engine::Money total) { return Ratio(total, d.players); }

const std::vector<DayColumn>& DayColumns() {
  static const std::vector<DayColumn> columns = {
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

std::string DayTable(const ModeStats& m) {
  std::string out = fmt::format("Day by day, {} card{} (means per player at the day's end):\n{:>4}", m.cardsPerLevel,
                                m.cardsPerLevel == 1 ? "" : "s", "day");
  for (const DayColumn& c : DayColumns()) out += fmt::format("{:>11}", c.label);
  out += "\n";
  for (size_t d = 0; d < m.days.size(); ++d) {
    out += fmt::format("{:>4}", d + 1);
    for (const DayColumn& c : DayColumns()) out += fmt::format("{:>11.{}f}", c.value(m.days[d]), c.decimals);
    out += "\n";
  }
  return out;
}

}  // namespace

std::string ReportHeading(const SimOptions& o) {
  const std::string what =
      o.days > 0
          ? fmt::format("{} players per mode over {} days ({} sessions a day of at most {} levels, buyers {:.2f})",
                        o.players, o.days, o.sessions, o.sessionLevels, o.buyers)
          : fmt::format("{} levels per mode", o.levels);
  return fmt::format("{}, speed {}, reaction {:.2f} s, miss {:.2f}, double {:.2f}, audit {}, seed {}", what,
                     SpeedName(o.speed), o.reaction, o.miss, o.doubleRate, o.audit ? "on" : "off", o.seed);
}

namespace {

std::string Table(const SimOptions& o, const std::vector<ModeStats>& figures) {
  std::string out = fmt::format("bingo-sim: {}\n\n", ReportHeading(o));
  out += fmt::format("{:<28}", "");
  for (const ModeStats& f : figures)
    out += fmt::format("{:>14}", fmt::format("{} card{}", f.cardsPerLevel, f.cardsPerLevel == 1 ? "" : "s"));
  out += "\n";
  for (const Row& row : Rows()) {
    out += fmt::format("{:<28}", row.label);
    for (const ModeStats& f : figures) {
      const double v = row.value(f);
      out +=
          row.percent ? fmt::format("{:>13.{}f}%", v * 100, row.decimals) : fmt::format("{:>14.{}f}", v, row.decimals);
    }
    out += "\n";
  }
  out += fmt::format("\n{}\n", kCountedSources);
  out += fmt::format(
      "Scratch cards won are scratched after each level with the SDK's prize rules, a video unlocking more whenever\n"
      "needed, {} for the daily limit; their coins and cash are the scratch rows, not in the totals.\n",
      o.days > 0 ? "within each day" : fmt::format("{} levels to a day", o.levelsPerDay));
  if (o.days > 0) {
    out += "\n";
    for (const ModeStats& f : figures) out += DayTable(f) + "\n";
    out += kDaysNote;
    out += "\n";
  }
  return out;
}

nlohmann::ordered_json JsonOptions(const SimOptions& o) {
  return {{"levels", o.levels},
          {"speed", SpeedName(o.speed)},
          {"reaction", o.reaction},
          {"miss", o.miss},
          {"double", o.doubleRate},
          {"audit", o.audit},
          {"levelsPerDay", o.levelsPerDay},
          {"days", o.days},
          {"players", o.days > 0 ? o.players : 0},
          {"sessions", o.sessions},
          {"sessionLevels", o.sessionLevels},
          {"buyers", o.buyers},
          {"seed", o.seed}};
}

nlohmann::ordered_json JsonModes(const std::vector<ModeStats>& modes) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const ModeStats& f : modes) {
    nlohmann::ordered_json m;
    m["cards"] = f.cardsPerLevel;
    m["levels"] = f.levels;
    // Rounded as printed, so that the text is the same on every run.
    for (const Row& row : Rows()) m[row.key] = std::stod(Fixed(row.value(f), 6));
    if (!f.days.empty()) {
      m["players"] = f.players;
      m["days"] = nlohmann::ordered_json::array();
      for (const DayStats& d : f.days) {
        nlohmann::ordered_json day;
        for (const DayColumn& c : DayColumns()) day[c.key] = std::stod(Fixed(c.value(d), 6));
        m["days"].push_back(day);
      }
    }
    out.push_back(m);
  }
  return out;
}

std::string Json(const SimOptions& o, const std::vector<ModeStats>& modes) {
  nlohmann::ordered_json j;
  j["options"] = JsonOptions(o);
  j["modes"] = JsonModes(modes);
  return j.dump(2) + "\n";
}

std::string CsvHeader() {
  std::string out = "cards,levels";
  for (const Row& row : Rows()) out += fmt::format(",{}", row.key);
  return out + "\n";
}

// One line per mode, each after `prefix`.
std::string CsvRows(const std::vector<ModeStats>& modes, const std::string& prefix = "") {
  std::string out;
  for (const ModeStats& f : modes) {
    out += prefix + fmt::format("{},{}", f.cardsPerLevel, f.levels);
    for (const Row& row : Rows()) out += fmt::format(",{:.6f}", row.value(f));
    out += "\n";
  }
  return out;
}

}  // namespace

const char* const kCountedSources =
    "Counted: cell rewards, the settlement (base and video multiple), the prize wheel's prizes (doubled by a "
    "video as often as the settlement), the prizes of the scratch cards won, the day's sign-in card and daily tasks "
    "(a day being --levels-per-day levels, or a day of the clock with --days), the fly box over --home-seconds on the "
    "main view before each level, "
    "the online box's lucky cards, whose stages count down through the main view and the levels, and one SDK slot "
    "spin at each visit of the main view when it may (their own rows). Videos watched: doubled settlements and "
    "wheel prizes, scratch-card unlocks, fly boxes and lucky cards taken, slot spins unlocked and the shop's video "
    "offers.";

const char* const kDaysNote =
    "Each player lives the days: sessions spread from 08:00 to 22:00, each of at most --session-levels levels while\n"
    "tickets last (one recovers every TicketRecoveryInterval seconds of play below MaxRecoveryCount, a fresh\n"
    "countdown at each launch); when short, the shop's video offer as often as the bot doubles, else for a share\n"
    "--buyers of the players the first coin offer the coins pay for, then the first cash offer. The sign-in card\n"
    "is claimed at the day's first session; tasks, the online box and scratch limits start again each day. The\n"
    "player starts the next cash-out gear once the cash pays for it; 'gears', 'conditions' and 'queued' are where\n"
    "the started gears stand, 'cash' the balance after what the gears hold.\n";

std::vector<ReportFigure> ReportFigures(const ModeStats& stats) {
  std::vector<ReportFigure> out;
  for (const Row& row : Rows()) out.push_back({row.label, row.key, row.value(stats), row.decimals, row.percent});
  return out;
}

std::vector<DayFigure> DayFigures(const DayStats& day) {
  std::vector<DayFigure> out;
  for (const DayColumn& c : DayColumns()) out.push_back({c.label, c.key, c.value(day), c.decimals});
  return out;
}

std::string FormatReport(const SimOptions& options, const std::vector<SimVariant>& variants) {
  if (variants.size() == 1) return FormatReport(options, variants.front().modes);
  switch (options.format) {
    case ReportFormat::Table: {
      std::string out;
      for (const SimVariant& v : variants) {
        out += fmt::format("=== {} ===\n", v.label);
        out += Table(options, v.modes);
        out += "\n";
      }
      return out;
    }
    case ReportFormat::Json: {
      nlohmann::ordered_json j;
      j["options"] = JsonOptions(options);
      j["variants"] = nlohmann::ordered_json::array();
      for (const SimVariant& v : variants) {
        nlohmann::ordered_json entry;
        entry["label"] = v.label;
        if (!options.sweep.empty()) entry["value"] = v.sweepValue;
        entry["modes"] = JsonModes(v.modes);
        j["variants"].push_back(entry);
      }
      return j.dump(2) + "\n";
    }
    case ReportFormat::Csv: {
      std::string out = "variant," + CsvHeader();
      for (const SimVariant& v : variants) {
        std::string label = v.label;
        std::replace(label.begin(), label.end(), ',', ';');
        out += CsvRows(v.modes, "\"" + label + "\",");
      }
      return out;
    }
  }
  return {};
}

std::string FormatReport(const SimOptions& options, const std::vector<ModeStats>& modes) {
  switch (options.format) {
    case ReportFormat::Table:
      return Table(options, modes);
    case ReportFormat::Json:
      return Json(options, modes);
    case ReportFormat::Csv:
      return CsvHeader() + CsvRows(modes);
  }
  return {};
}
