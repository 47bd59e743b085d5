// bingo-sim: plays N bingo levels per mode, or players over days, headless with a seeded
// random source, a stepped clock and a bot in the player's place, and prints the economy
// report. See --help.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/common/config/ConfigManager.h"

#include "sim/SimHtmlReport.h"
#include "sim/SimOptions.h"
#include "sim/SimParallel.h"
#include "sim/SimReport.h"
#include "sim/SimShards.h"
#include "sim/Simulator.h"
#include "sim/TableOverride.h"
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

// A one-line progress bar on stderr, redrawn at whole percents.
class ProgressBar {
 public:
  ProgressBar(bool enabled, int64_t total)
      : enabled_(enabled && isatty(STDERR_FILENO) && total >= 2000), total_(total) {}
  ~ProgressBar() {
    if (enabled_ && shown_ >= 0) std::fputs("\r\033[K", stderr);
  }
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
// value, and the same again for the --compare folder.
struct VariantPlan {
  std::string label;
  std::filesystem::path base;
  std::vector<TableSet> sets;
  double sweepValue = 0;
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
    sets.push_back(std::move(*set));
  }
  std::vector<std::pair<std::string, std::filesystem::path>> folders{{"", engine::Assets::Root()}};
  if (!o.compare.empty()) {
    folders.front().first = engine::Assets::Root().string();
    folders.emplace_back(o.compare, std::filesystem::path(o.compare));
  }
  std::vector<VariantPlan> plans;
  std::optional<TableSweep> sweep;
  if (!o.sweep.empty()) {
    sweep = ParseTableSweep(o.sweep, error);
    if (!sweep) {
      fmt::print(stderr, "bingo-sim: --sweep {}\n", error);
      return std::nullopt;
    }
  }
  for (const auto& [name, folder] : folders) {
    if (!sweep) {
      plans.push_back({name, folder, sets, 0});
      continue;
    }
    for (double value : sweep->Values()) {
      VariantPlan plan{fmt::format("{}{}{} = {}", name, name.empty() ? "" : ": ", sweep->path.Text(), value), folder,
                       sets, value};
      plan.sets.push_back(SweepSet(*sweep, value));
      plans.push_back(std::move(plan));
    }
  }
  return plans;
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

  // Private copies of the tables where values are set.
  std::vector<TableVariant> copies;
  std::vector<std::filesystem::path> roots;
  std::vector<std::string> labels;
  for (const VariantPlan& plan : *plans) {
    labels.push_back(plan.label.empty() ? plan.base.string() : plan.label);
    if (plan.sets.empty()) {
      roots.push_back(plan.base);
      continue;
    }
    std::string error;
    auto copy = TableVariant::Make(plan.base, plan.sets, error);
    if (!copy) {
      fmt::print(stderr, "bingo-sim: {}\n", error);
      return 2;
    }
    roots.push_back(copy->Root());
    copies.push_back(std::move(*copy));
  }

  std::vector<SimVariant> variants;
  for (const VariantPlan& plan : *plans) variants.push_back({plan.label, {}, plan.sweepValue});

  if (plans->size() == 1 && options->jobs <= 1 && options->shardCount == 1) {
    // One version of the tables, played in this process.
    engine::Assets::SetRoot(roots.front());
    if (!ConfigManager::Instance().Initialize()) {
      fmt::print(stderr, "bingo-sim: the game tables under {} could not be loaded\n", labels.front());
      return 1;
    }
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
    const std::vector<SimTask> all = MakeSimTasks(*options, plans->size());
    std::vector<SimTask> tasks;
    std::vector<size_t> indices;
    for (size_t i = 0; i < all.size(); ++i)
      if (static_cast<int>(i % static_cast<size_t>(options->shardCount)) == options->shardIndex) {
        tasks.push_back(all[i]);
        indices.push_back(i);
      }
    ProgressBar bar(options->progress, static_cast<int64_t>(tasks.size()) * BlockLevels(*options));
    const auto results = RunSimTasks(*options, roots, labels, tasks, [&](size_t finished) {
      bar.Set(static_cast<int64_t>(finished) * BlockLevels(*options), "");
    });
    if (!results) return 1;
    if (options->shardCount > 1) {
      const std::string shard = ShardFile(*options, variants, indices, *results);
      std::fwrite(shard.data(), 1, shard.size(), stdout);
      return 0;
    }
    variants = AssembleVariants(variants, all, *results);
  }

  const std::string report = FormatReport(*options, variants);
  std::fwrite(report.data(), 1, report.size(), stdout);
  if (!options->report.empty() && !WriteTextFile(options->report, HtmlReport(*options, variants))) {
    fmt::print(stderr, "bingo-sim: cannot write the report {}\n", options->report);
    return 1;
  }
  return 0;
}
