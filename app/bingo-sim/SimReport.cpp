// Formatting the simulator's report.
#include "SimReport.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace {

// One report column. Most fields are averages per level; cardsFinished, endedEarly and doubled are
// shares from 0 to 1, and the durations are seconds. The zero defaults are what a mode without
// levels reports.
struct Figures {
  int cards = 0;
  int64_t levels = 0;
  double linesPerCard = 0, linesPerLevel = 0, cardsFinished = 0, endedEarly = 0;
  double cashPerLevel = 0, cellCash = 0, settleBase = 0, settleMultiplier = 0, doubled = 0;
  double scratchedPerLevel = 0, scratchVideosPerLevel = 0, scratchCoinsPerLevel = 0, scratchCashPerLevel = 0;
  double coinsPerLevel = 0, scratchCardsPerLevel = 0, cashPerTicket = 0, ballsPerLevel = 0, turntablesPerLevel = 0;
  double wheelCash = 0, wheelCoins = 0, wheelTickets = 0;
  double dailyCoins = 0, dailyCash = 0, dailyTickets = 0, signins = 0, tasks = 0, flyBoxes = 0, flyBoxCash = 0;
  double luckyGames = 0, luckyWins = 0, luckyCoins = 0, luckyCash = 0, luckyTickets = 0;
  double slotSpins = 0, slotCoins = 0, slotCash = 0;
  double durationMean = 0, durationMin = 0, durationMax = 0;
};

// Turns a mode's totals into averages. Without levels it returns early with the zeros, which keeps
// the divisions by `levels` below valid.
Figures Compute(const ModeStats& s) {
  Figures f;
  f.cards = s.cardsPerLevel;
  f.levels = s.levels;
  if (s.levels == 0) return f;
  const double levels = static_cast<double>(s.levels);
  // The cash that counts as winnings of the level itself, used for both cash per level and cash
  // per ticket. Daily, fly box, lucky-card, slot and scratch cash stay out and have their own
  // rows. With 10 from cells, 20 base, 30 extra and 5 from the wheel over 10 levels, cash per
  // level is 6.5.
  const double cash = s.cellCash + s.settleBase + s.settleExtra + s.wheelCash;
  // Divided by cards, not levels, so modes with different card counts can be compared. The card
  // count has its own zero check.
  f.linesPerCard = s.cards ? static_cast<double>(s.lines) / static_cast<double>(s.cards) : 0;
  f.linesPerLevel = static_cast<double>(s.lines) / levels;
  f.cardsFinished = s.cards ? static_cast<double>(s.finishedCards) / static_cast<double>(s.cards) : 0;
  f.endedEarly = static_cast<double>(s.endedEarly) / levels;
  f.cashPerLevel = cash / levels;
  f.cellCash = s.cellCash / levels;
  f.settleBase = s.settleBase / levels;
  // The extra is only what the video adds to the base: a base of 2 with a multiple of 4 adds 6. It
  // is averaged over all levels, doubled or not, so this row and the base row can be added.
  f.settleMultiplier = s.settleExtra / levels;
  f.doubled = static_cast<double>(s.doubled) / levels;
  f.wheelCash = s.wheelCash / levels;
  f.wheelCoins = static_cast<double>(s.wheelCoins) / levels;
  f.wheelTickets = static_cast<double>(s.wheelTickets) / levels;
  f.dailyCoins = static_cast<double>(s.dailyCoins) / levels;
  f.dailyCash = s.dailyCash / levels;
  f.dailyTickets = static_cast<double>(s.dailyTickets) / levels;
  f.signins = static_cast<double>(s.signins) / levels;
  f.tasks = static_cast<double>(s.tasksClaimed) / levels;
  f.flyBoxes = static_cast<double>(s.flyBoxes) / levels;
  f.flyBoxCash = s.flyBoxCash / levels;
  f.luckyGames = static_cast<double>(s.luckyGames) / levels;
  f.luckyWins = static_cast<double>(s.luckyWins) / levels;
  f.luckyCoins = static_cast<double>(s.luckyCoins) / levels;
  f.luckyCash = s.luckyCash / levels;
  f.luckyTickets = static_cast<double>(s.luckyTickets) / levels;
  f.slotSpins = static_cast<double>(s.slotSpins) / levels;
  f.slotCoins = static_cast<double>(s.slotCoins) / levels;
  f.slotCash = s.slotCash / levels;
  // Includes the wheel's coins, so the wheel row printed below it is a part of this figure and
  // must not be added again.
  f.coinsPerLevel = static_cast<double>(s.coins + s.wheelCoins) / levels;
  f.scratchCardsPerLevel = static_cast<double>(s.scratchCards) / levels;
  f.scratchedPerLevel = static_cast<double>(s.scratched) / levels;
  f.scratchVideosPerLevel = static_cast<double>(s.scratchVideos) / levels;
  f.scratchCoinsPerLevel = s.scratchCoins / levels;
  f.scratchCashPerLevel = s.scratchCash / levels;
  // Uses the same cash sum as cash per level: 50 cash for 20 tickets gives 2.5. No tickets gives 0
  // instead of a division by zero.
  f.cashPerTicket = s.tickets ? cash / static_cast<double>(s.tickets) : 0;
  f.ballsPerLevel = static_cast<double>(s.balls) / levels;
  f.turntablesPerLevel = static_cast<double>(s.turntables) / levels;
  f.durationMean = s.durationSum / levels;
  // The extremes are taken over as they are; only the duration sum is divided by the levels.
  f.durationMin = s.durationMin;
  f.durationMax = s.durationMax;
  return f;
}

// The inner braces take the precision from the second argument, so 0.5 with 6 decimals becomes
// 0.500000.
std::string Fixed(double v, int decimals = 4) { return fmt::format("{:.{}f}", v, decimals); }

// Describes one figure for all the output formats, so a new figure needs a field in Figures, its
// sum in Compute and one entry in Rows.
struct Row {
  const char* label;  // table
  const char* key;    // JSON and CSV
  std::function<double(const Figures&)> value;
  // Used by the table and handed on by ReportFigures; JSON and CSV use six decimals whatever this
  // says.
  int decimals;
  // The value itself stays a share. The table multiplies it by 100 when printing, while JSON and
  // CSV keep the fraction.
  bool percent;
};

// The order here is the order of table rows, JSON members and CSV columns, so moving an entry
// shifts the columns for whoever reads the CSV. Labels may repeat, as "prize wheel" does for cash
// and coins, but keys must be unique: in JSON a second entry with the same key would overwrite the
// first. Leading spaces in a label only indent it in the table. The list is built once, on the
// first call.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"lines per card", "linesPerCard", [](const Figures& f) { return f.linesPerCard; }, 4, false},
      {"lines per level", "linesPerLevel", [](const Figures& f) { return f.linesPerLevel; }, 4, false},
      {"cards finished", "cardsFinished", [](const Figures& f) { return f.cardsFinished; }, 2, true},
      {"levels ended early", "levelsEndedEarly", [](const Figures& f) { return f.endedEarly; }, 2, true},
      {"cash per level", "cashPerLevel", [](const Figures& f) { return f.cashPerLevel; }, 4, false},
      {"  cell cash", "cellCashPerLevel", [](const Figures& f) { return f.cellCash; }, 4, false},
      {"  settlement base", "settlementBasePerLevel", [](const Figures& f) { return f.settleBase; }, 4, false},
      {"  settlement multiplier", "settlementMultiplierPerLevel", [](const Figures& f) { return f.settleMultiplier; },
       4, false},
      {"  prize wheel", "prizeWheelCashPerLevel", [](const Figures& f) { return f.wheelCash; }, 4, false},
      {"settlements doubled", "settlementsDoubled", [](const Figures& f) { return f.doubled; }, 2, true},
      {"coins per level", "coinsPerLevel", [](const Figures& f) { return f.coinsPerLevel; }, 2, false},
      {"  prize wheel", "prizeWheelCoinsPerLevel", [](const Figures& f) { return f.wheelCoins; }, 2, false},
      {"tickets won per level", "ticketsWonPerLevel", [](const Figures& f) { return f.wheelTickets; }, 4, false},
      {"sign-in and tasks per level", "dailyClaimsPerLevel", [](const Figures& f) { return f.signins + f.tasks; }, 4,
       false},
      {"  daily coins per level", "dailyCoinsPerLevel", [](const Figures& f) { return f.dailyCoins; }, 2, false},
      {"  daily cash per level", "dailyCashPerLevel", [](const Figures& f) { return f.dailyCash; }, 4, false},
      {"  daily tickets per level", "dailyTicketsPerLevel", [](const Figures& f) { return f.dailyTickets; }, 4, false},
      {"fly boxes per level", "flyBoxesPerLevel", [](const Figures& f) { return f.flyBoxes; }, 4, false},
      {"  fly box cash per level", "flyBoxCashPerLevel", [](const Figures& f) { return f.flyBoxCash; }, 4, false},
      {"lucky-card games per level", "luckyGamesPerLevel", [](const Figures& f) { return f.luckyGames; }, 4, false},
      {"  cards won per level", "luckyWinsPerLevel", [](const Figures& f) { return f.luckyWins; }, 4, false},
      {"  lucky coins per level", "luckyCoinsPerLevel", [](const Figures& f) { return f.luckyCoins; }, 2, false},
      {"  lucky cash per level", "luckyCashPerLevel", [](const Figures& f) { return f.luckyCash; }, 4, false},
      {"  lucky tickets per level", "luckyTicketsPerLevel", [](const Figures& f) { return f.luckyTickets; }, 4, false},
      {"SDK slot spins per level", "slotSpinsPerLevel", [](const Figures& f) { return f.slotSpins; }, 4, false},
      {"  slot coins per level", "slotCoinsPerLevel", [](const Figures& f) { return f.slotCoins; }, 2, false},
      {"  slot cash per level", "slotCashPerLevel", [](const Figures& f) { return f.slotCash; }, 4, false},
      {"scratch cards per level", "scratchCardsPerLevel", [](const Figures& f) { return f.scratchCardsPerLevel; }, 4,
       false},
      {"  scratched per level", "scratchedPerLevel", [](const Figures& f) { return f.scratchedPerLevel; }, 4, false},
      {"  unlock videos per level", "scratchVideosPerLevel", [](const Figures& f) { return f.scratchVideosPerLevel; },
       4, false},
      {"  scratch coins per level", "scratchCoinsPerLevel", [](const Figures& f) { return f.scratchCoinsPerLevel; }, 2,
       false},
      {"  scratch cash per level", "scratchCashPerLevel", [](const Figures& f) { return f.scratchCashPerLevel; }, 4,
       false},
      {"cash per ticket", "cashPerTicket", [](const Figures& f) { return f.cashPerTicket; }, 4, false},
      {"balls per level", "ballsPerLevel", [](const Figures& f) { return f.ballsPerLevel; }, 2, false},
      {"turntables per level", "turntablesPerLevel", [](const Figures& f) { return f.turntablesPerLevel; }, 4, false},
      {"level duration mean (s)", "durationMeanSeconds", [](const Figures& f) { return f.durationMean; }, 2, false},
      {"level duration min (s)", "durationMinSeconds", [](const Figures& f) { return f.durationMin; }, 2, false},
      {"level duration max (s)", "durationMaxSeconds", [](const Figures& f) { return f.durationMax; }, 2, false},
  };
  return rows;
}

// Prints the options, then one column per mode and one line per row, then the notes on what is
// counted.
std::string Table(const SimOptions& o, const std::vector<Figures>& figures) {
  std::string out = fmt::format(
      "bingo-sim: {} levels per mode, speed {}, reaction {:.2f} s, miss {:.2f}, double {:.2f}, audit {}, seed {}\n\n",
      o.levels, SpeedName(o.speed), o.reaction, o.miss, o.doubleRate, o.audit ? "on" : "off", o.seed);
  // An empty cell as wide as the row labels, so that the column heads stand over their numbers.
  out += fmt::format("{:<28}", "");
  for (const Figures& f : figures)
    out += fmt::format("{:>14}", fmt::format("{} card{}", f.cards, f.cards == 1 ? "" : "s"));
  out += "\n";
  for (const Row& row : Rows()) {
    out += fmt::format("{:<28}", row.label);
    for (const Figures& f : figures) {
      // Both forms fill 14 characters: a percentage takes 13 plus its sign. A share of 0.1234 with
      // two decimals prints as 12.34%.
      const double v = row.value(f);
      out +=
          row.percent ? fmt::format("{:>13.{}f}%", v * 100, row.decimals) : fmt::format("{:>14.{}f}", v, row.decimals);
    }
    out += "\n";
  }
  out += fmt::format("\n{}\n", kCountedSources);
  out += fmt::format(
      "Scratch cards won are scratched after each level with the SDK's prize rules, a video unlocking more whenever\n"
      "needed, {} levels to a day for the daily limit; their coins and cash are the scratch rows, not in the totals.\n",
      o.levelsPerDay);
  return out;
}

// Uses ordered_json so that members keep the order in which they are added instead of being sorted
// by name. Each figure goes through six-decimal text and back to a number: 0.123456789 is written
// as 0.123457.
std::string Json(const SimOptions& o, const std::vector<Figures>& figures) {
  nlohmann::ordered_json j;
  j["options"] = {{"levels", o.levels},
                  {"speed", SpeedName(o.speed)},
                  {"reaction", o.reaction},
                  {"miss", o.miss},
                  {"double", o.doubleRate},
                  {"audit", o.audit},
                  {"levelsPerDay", o.levelsPerDay},
                  {"seed", o.seed}};
  // Set to an array explicitly, so that a report without modes shows an empty list.
  j["modes"] = nlohmann::ordered_json::array();
  for (const Figures& f : figures) {
    nlohmann::ordered_json m;
    m["cards"] = f.cards;
    m["levels"] = f.levels;
    // Rounded as printed, so that the text is the same on every run.
    for (const Row& row : Rows()) m[row.key] = std::stod(Fixed(row.value(f), 6));
    j["modes"].push_back(m);
  }
  return j.dump(2) + "\n";
}

// One header line, then one line per mode, each ending in a newline. The variant report splits
// this text at those newlines, so the last line needs its newline as well.
std::string Csv(const std::vector<Figures>& figures) {
  std::string out = "cards,levels";
  for (const Row& row : Rows()) out += fmt::format(",{}", row.key);
  out += "\n";
  for (const Figures& f : figures) {
    out += fmt::format("{},{}", f.cards, f.levels);
    for (const Row& row : Rows()) out += fmt::format(",{:.6f}", row.value(f));
    out += "\n";
  }
  return out;
}

}  // namespace

const char* const kCountedSources =
    "Counted: cell rewards, the settlement (base and video multiple), the prize wheel's prizes (doubled by a "
    "video as often as the settlement), the prizes of the scratch cards won, the day's sign-in card and daily tasks "
    "(a day being --levels-per-day levels), the fly box over --home-seconds on the main view before each level, "
    "the online box's lucky cards, whose stages count down through the main view and the levels, and one SDK slot "
    "spin at each visit of the main view when it may (their own rows).";

// Gives the figures of one mode as data, in row order and unrounded; the caller gets the decimals
// and the percent flag to format them itself.
std::vector<ReportFigure> ReportFigures(const ModeStats& stats) {
  const Figures f = Compute(stats);
  std::vector<ReportFigure> out;
  for (const Row& row : Rows()) out.push_back({row.label, row.key, row.value(f), row.decimals, row.percent});
  return out;
}

// Combines the reports of several variants. A single variant gets the plain report, without label
// or wrapper, so its JSON has "modes" at the top level where several variants have "variants". The
// JSON branch reads the first variant, so the list must not be empty.
std::string FormatReport(const SimOptions& options, const std::vector<SimVariant>& variants) {
  if (variants.size() == 1) return FormatReport(options, variants.front().modes);
  switch (options.format) {
    case ReportFormat::Table: {
      std::string out;
      for (const SimVariant& v : variants) {
        std::vector<Figures> figures;
        for (const ModeStats& m : v.modes) figures.push_back(Compute(m));
        out += fmt::format("=== {} ===\n", v.label);
        out += Table(options, figures);
        out += "\n";
      }
      return out;
    }
    case ReportFormat::Json: {
      // The options block is the same for all variants, so it is taken from the first variant's
      // report and that report's modes are dropped.
      nlohmann::ordered_json j = nlohmann::ordered_json::parse(FormatReport(options, variants.front().modes));
      j.erase("modes");
      j["variants"] = nlohmann::ordered_json::array();
      for (const SimVariant& v : variants) {
        // Going through the plain report gives the modes the same keys and rounding as in a report
        // of a single variant.
        auto one = nlohmann::ordered_json::parse(FormatReport(options, v.modes));
        nlohmann::ordered_json entry;
        entry["label"] = v.label;
        // Written only for a sweep; otherwise the label alone tells the variants apart.
        if (!options.sweep.empty()) entry["value"] = v.sweepValue;
        entry["modes"] = one["modes"];
        j["variants"].push_back(entry);
      }
      return j.dump(2) + "\n";
    }
    case ReportFormat::Csv: {
      std::string out;
      // Each variant's CSV brings its own header. Only the first is kept, with a "variant" column
      // in front, and the later ones are skipped.
      bool header = true;
      for (const SimVariant& v : variants) {
        const std::string csv = FormatReport(options, v.modes);
        size_t pos = 0;
        // Walks the text line by line. Position 0 is the start of the text and therefore the
        // header; the lines after it are modes, each written with its variant's label in front.
        for (size_t end; (end = csv.find('\n', pos)) != std::string::npos; pos = end + 1) {
          const std::string line = csv.substr(pos, end - pos);
          if (pos == 0) {
            if (header) out += "variant," + line + "\n";
            header = false;
            continue;
          }
          std::string label = v.label;
          // Commas in a label become semicolons, so that even a reader that simply splits at
          // commas finds the same columns: "a,b" is written as "a;b".
          std::replace(label.begin(), label.end(), ',', ';');
          out += "\"" + label + "\"," + line + "\n";
        }
      }
      return out;
    }
  }
  // Reached only when the format is none of the listed values, since each case returns.
  return {};
}

// Computes the figures once per mode and hands them to the chosen formatter; columns or lines
// follow the order of `modes`. The variant report calls this for its JSON and CSV, so a change to
// those texts must stay parsable there.
std::string FormatReport(const SimOptions& options, const std::vector<ModeStats>& modes) {
  std::vector<Figures> figures;
  for (const ModeStats& m : modes) figures.push_back(Compute(m));
  switch (options.format) {
    case ReportFormat::Table:
      return Table(options, figures);
    case ReportFormat::Json:
      return Json(options, figures);
    case ReportFormat::Csv:
      return Csv(figures);
  }
  return {};
}
