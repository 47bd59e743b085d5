// bingo-sim: plays N bingo levels per mode, or players over days, headless with a seeded
// random source, a stepped clock and a bot in the player's place, and prints the economy
// report. See --help.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/common/config/ConfigManager.h"

#include "sim/SimHtmlReport.h"
#include "sim/SimInputs.h"
#include "sim/SimOptions.h"
#include "sim/SimParallel.h"
#include "sim/SimReport.h"
#include "sim/SimShards.h"
#include "sim/Simulator.h"
#include "sim/TableOverride.h"
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

// A one-line progress bar on stderr, redrawn at whole percents.
class ProgressBar {
 public:
  // The threshold also protects Set(): a bar that stays enabled has total_ of at least 2000, so
  // the division there never meets a zero total.
  ProgressBar(bool enabled, int64_t total)
      : enabled_(enabled && isatty(STDERR_FILENO) && total >= 2000), total_(total) {}
  // Erases the bar so that the report starts on a clean terminal line; nothing is written when no
  // bar was ever drawn.
  ~ProgressBar() {
    if (enabled_ && shown_ >= 0) std::fputs("\r\033[K", stderr);
  }
  // Expects done between 0 and total_, since the padding width is cast to an unsigned size. With
  // total_ 2000, done 1500 gives 75 percent and 30 of the 40 cells filled.
  void Set(int64_t done, const char* label) {
    if (!enabled_) return;
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent == shown_) return;
    shown_ = percent;
    const int width = 40;
    const int filled = percent * width / 100;
    fmt::print(stderr, "\r[{}{}] {:3}% {}", std::string(static_cast<size_t>(filled), '#'),
               std::string(static_cast<size_t>(width - filled), ' '), percent, label);
    std::fflush(stderr);
  }

 private:
  bool enabled_;
  int64_t total_;
  // -1 differs from every real percentage, so the first call draws even at 0 percent.
  int shown_ = -1;
};

const char* ModeLabel(LevelMode mode) {
  switch (mode) {
    case LevelMode::CardByOne:
      return "1 card";
    case LevelMode::CardByTow:
      return "2 cards";
    case LevelMode::CardByFour:
      return "4 cards";
  }
  return "";
}

// The versions of the tables to play: the base folder with the --set values, once per sweep
// value (or pair of values of two sweeps), and the same again for the --compare folder.
struct VariantPlan {
  std::string label;
  std::filesystem::path base;
  std::vector<TableSet> sets;
  std::vector<double> sweepValues;
};

std::optional<std::vector<VariantPlan>> PlanVariants(const SimOptions& o) {
  std::string error;
  std::vector<TableSet> sets;
  for (const std::string& text : o.sets) {
    auto set = ParseTableSet(text, error);
    if (!set) {
      fmt::print(stderr, "bingo-sim: --set {}\n", error);
      return std::nullopt;
    }
    for (const TableSet& before : sets)
      if (before.path.Text() == set->path.Text()) {
        fmt::print(stderr, "bingo-sim: --set {} is given twice; keep one value\n", set->path.Text());
        return std::nullopt;
      }
    sets.push_back(std::move(*set));
  }
  std::vector<std::pair<std::string, std::filesystem::path>> folders{{"", engine::Assets::Root()}};
  if (!o.compare.empty()) {
    folders.front().first = engine::Assets::Root().string();
    folders.emplace_back(o.compare, std::filesystem::path(o.compare));
  }
  std::vector<TableSweep> sweeps;
  for (const std::string& text : o.sweeps) {
    auto sweep = ParseTableSweep(text, error);
    if (!sweep) {
      fmt::print(stderr, "bingo-sim: --sweep {}\n", error);
      return std::nullopt;
    }
    for (const TableSet& set : sets)
      if (set.path.Text() == sweep->path.Text()) {
        fmt::print(stderr, "bingo-sim: {} is both set and swept; keep one\n", set.path.Text());
        return std::nullopt;
      }
    for (const TableSweep& before : sweeps)
      if (before.path.Text() == sweep->path.Text()) {
        fmt::print(stderr, "bingo-sim: --sweep {} is given twice; keep one range\n", sweep->path.Text());
        return std::nullopt;
      }
    sweeps.push_back(std::move(*sweep));
  }
  // Every combination of the swept values, the first sweep's value outermost.
  std::vector<std::vector<double>> combos{{}};
  for (const TableSweep& sweep : sweeps) {
    std::vector<std::vector<double>> next;
    for (const auto& combo : combos)
      for (double value : sweep.Values()) {
        next.push_back(combo);
        next.back().push_back(value);
      }
    combos = std::move(next);
  }
  if (combos.size() > TableSweep::kMaxValues) {
    fmt::print(stderr, "bingo-sim: --sweep: more than {} pairs of values\n", TableSweep::kMaxValues);
    return std::nullopt;
  }
  std::vector<VariantPlan> plans;
  for (const auto& [name, folder] : folders)
    for (const auto& combo : combos) {
      VariantPlan plan{name, folder, sets, combo};
      std::string what;
      for (size_t i = 0; i < combo.size(); ++i) {
        what += fmt::format("{}{} = {}", i ? ", " : "", sweeps[i].path.Text(), combo[i]);
        plan.sets.push_back(SweepSet(sweeps[i], combo[i]));
      }
      if (!what.empty()) plan.label = fmt::format("{}{}{}", name, name.empty() ? "" : ": ", what);
      plans.push_back(std::move(plan));
    }
  return plans;
}

// Loads the game tables of `root`: false when they do not load, after one line that says why
// (the tables' own error line, or else this program's).
// With `why`, the line is given there instead and the console is kept quiet.
bool LoadTables(const std::filesystem::path& root, const std::string& label, std::string* why = nullptr) {
  engine::Assets::SetRoot(root);
  engine::LogCapture log;
  const engine::LogLevel console = engine::Log::ConsoleLevel();
  if (why) engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
  const bool loaded = ConfigManager::Instance().Initialize();
  engine::Log::SetConsoleLevel(console);
  if (loaded) return true;
  std::string line = fmt::format("the game tables under {} could not be loaded", label);
  for (const engine::LogRecord& record : log.Records())
    if (record.level == engine::LogLevel::Error) {
      line = engine::Log::StripMarkup(record.text);
      if (!why) return false;  // the log has said so
      break;
    }
  if (why) {
    *why = line;
  } else {
    fmt::print(stderr, "bingo-sim: {}\n", line);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = ParseSimOptions(argc, argv, exitCode);
  if (!options) return exitCode;

  // The draw's per-ball debug lines stay out of the report's way.
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  if (!options->mergeFiles.empty()) return MergeShards(*options);
  if (!options->resources.empty()) engine::Assets::SetRoot(options->resources);
  auto plans = PlanVariants(*options);
  if (!plans) return 2;

  options->inputs = RunInputs(*options, engine::Assets::Root());
  // Private copies of the tables where values are set. A swept value the tables refuse marks
  // its variant and the sweep goes on; a refused --set fails the run.
  const bool sweeping = !options->sweeps.empty();
  std::vector<TableVariant> copies;
  std::vector<std::filesystem::path> roots;
  std::vector<std::string> labels;
  std::vector<SimVariant> variants;
  size_t misnamed = 0;  // variants whose values name nothing or have another kind
  for (const VariantPlan& plan : *plans) {
    SimVariant variant;
    variant.label = plan.label;
    variant.sweepValues = plan.sweepValues;
    variant.sweepValue = plan.sweepValues.empty() ? 0 : plan.sweepValues.front();
    labels.push_back(plan.label.empty() ? plan.base.string() : plan.label);
    roots.push_back(plan.base);
    if (!plan.sets.empty()) {
      std::string error;
      auto copy = TableVariant::Make(plan.base, plan.sets, error);
      if (copy) {
        roots.back() = copy->Root();
        copies.push_back(std::move(*copy));
      } else if (sweeping) {
        variant.refused = error;
        ++misnamed;
      } else {
        fmt::print(stderr, "bingo-sim: {}\n", error);
        return 2;
      }
    }
    variants.push_back(std::move(variant));
  }
  // Every version's tables load before anything is played (the last one loaded stays).
  for (size_t i = roots.size(); i-- > 0;) {
    if (!variants[i].refused.empty()) continue;
    if (!LoadTables(roots[i], labels[i], sweeping ? &variants[i].refused : nullptr)) {
      if (!sweeping) return 1;
      fmt::print(stderr, "bingo-sim: {}: {}\n", labels[i], variants[i].refused);
    }
  }
  std::vector<bool> skip;
  skip.reserve(variants.size());
  for (const SimVariant& v : variants) skip.push_back(!v.refused.empty());
  if (std::find(skip.begin(), skip.end(), false) == skip.end()) {
    // Nothing to play: a sweep that names nothing is an error of the command, one the tables
    // refuse throughout a broken table.
    if (misnamed == variants.size()) fmt::print(stderr, "bingo-sim: {}\n", variants.front().refused);
    return misnamed == variants.size() ? 2 : 1;
  }

  if (plans->size() == 1 && options->jobs <= 1 && options->shardCount == 1) {
    // One version of the tables, played in this process (loaded above).
    Simulator simulator(*options);
    ProgressBar bar(options->progress, options->levels * static_cast<int64_t>(options->modes.size()));
    int64_t before = 0;
    for (LevelMode mode : options->modes) {
      auto stats = simulator.RunMode(mode, [&](int64_t done) { bar.Set(before + done, ModeLabel(mode)); });
      if (!stats) {
        fmt::print(stderr, "bingo-sim: the {} run failed (see the log above)\n", ModeLabel(mode));
        return 1;
      }
      variants.front().modes.push_back(std::move(*stats));
      before += options->levels;
    }
    bar.Set(before, "");
  } else {
    // Blocks of levels in child processes (this shard's only, when sharded).
    const std::vector<SimTask> all = MakeSimTasks(*options, plans->size(), skip);
    std::vector<SimTask> tasks;
    std::vector<size_t> indices;
    for (size_t i = 0; i < all.size(); ++i)
      if (static_cast<int>(i % static_cast<size_t>(options->shardCount)) == options->shardIndex) {
        tasks.push_back(all[i]);
        indices.push_back(i);
      }
    ProgressBar bar(options->progress, static_cast<int64_t>(tasks.size()) * BlockLevels(*options));
    const auto progress = [&](size_t finished) { bar.Set(static_cast<int64_t>(finished) * BlockLevels(*options), ""); };
    if (options->shardCount > 1) {
      const auto results = RunSimTasks(*options, roots, labels, tasks, progress);
      if (!results) return 1;
      const std::string shard = ShardFile(*options, variants, indices, *results);
      std::fwrite(shard.data(), 1, shard.size(), stdout);
      return 0;
    }
    // Each block's result is added as it comes, in report order.
    if (!RunSimTasks(*options, roots, labels, tasks, progress,
                     [&](size_t i, ModeStats&& stats) { AddResult(variants, tasks[i], std::move(stats)); }))
      return 1;
  }

  const std::string report = FormatReport(*options, variants);
  std::fwrite(report.data(), 1, report.size(), stdout);
  if (!options->report.empty() && !WriteTextFile(options->report, HtmlReport(*options, variants))) {
    fmt::print(stderr, "bingo-sim: cannot write the report {}\n", options->report);
    return 1;
  }
  return 0;
}
