// Shard files and their merge.
#include "sim/SimShards.h"

#include "engine/core/JsonRecord.h"

#include "sim/SimHtmlReport.h"
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {
// ShardFile writes this number and MergeShards refuses a file with a different one, so raise it
// whenever the layout of the file changes.
constexpr int kShardFileVersion = 2;

// The variants a run did not play (their values refused).
std::vector<bool> Refused(const engine::Json& variants) {
  // One flag per variant, in the order of the list, because tasks refer to variants by position. A
  // variant without a "refused" text, or with an empty one, counts as played.
  std::vector<bool> out;
  for (const engine::Json& v : variants) out.push_back(v.is_object() && !v.value("refused", std::string()).empty());
  return out;
}
}  // namespace

// Relies on report order: block 0 opens a new entry in the variant's modes and the blocks after it
// merge into the last entry. Blocks 0, 1, 0, 1 of two modes thus give two entries of two blocks
// each. A later block also opens an entry when the variant has none yet.
void AddResult(std::vector<SimVariant>& variants, const SimTask& task, ModeStats&& result) {
  auto& modes = variants[task.variant].modes;
  if (task.block == 0 || modes.empty()) {
    modes.push_back(std::move(result));
  } else {
    modes.back().Merge(result);
  }
}

std::vector<SimVariant> AssembleVariants(std::vector<SimVariant> variants, const std::vector<SimTask>& tasks,
                                         const std::vector<ModeStats>& results) {
  // AddResult takes its result by move, so each one is copied first and the caller's list stays
  // whole. The loop stops at the shorter of the two lists.
  for (size_t i = 0; i < tasks.size() && i < results.size(); ++i) AddResult(variants, tasks[i], ModeStats(results[i]));
  return variants;
}

// results[i] belongs to indices[i]. Each block carries its index in the whole run's task list,
// which lets MergeShards put it in place whatever order the files come in.
std::string ShardFile(const SimOptions& options, const std::vector<SimVariant>& variants,
                      const std::vector<size_t>& indices, const std::vector<ModeStats>& results) {
  engine::Json j;
  j["bingoSimShard"] = kShardFileVersion;
  j["options"] = engine::ToJson(options);
  j["inputs"] = engine::ToJson(options.inputs);
  // shardIndex counts from 0, the number in the file from 1; MergeShards checks it against the
  // range 1 to shardCount.
  j["shard"] = options.shardIndex + 1;
  j["variants"] = engine::Json::array();
  for (const SimVariant& v : variants)
    j["variants"].push_back({{"label", v.label}, {"values", v.sweepValues}, {"refused", v.refused}});
  j["blocks"] = engine::Json::array();
  for (size_t i = 0; i < indices.size() && i < results.size(); ++i)
    j["blocks"].push_back({{"index", indices[i]}, {"stats", engine::ToJson(results[i])}});
  return engine::DumpJson(j) + "\n";
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The first file sets the options, variants and inputs, and each later file must agree with them.
// Blocks go into slots by their index, so the order of the files does not matter. The report is
// printed only after every check has passed.
int MergeShards(const SimOptions& command) {
  const auto fail = [](const std::string& message) {
    fmt::print(stderr, "bingo-sim merge: {}\n", message);
    return 2;
  };
  engine::Json runOptions;
  engine::Json runVariants;
  SimInputs runInputs;
  std::set<int> shards;
  // One slot per task of the run. An empty slot means the block has not been read yet, which
  // reveals both a block given twice and a block left out.
  std::vector<std::optional<ModeStats>> blocks;
  SimOptions options;
  for (const std::string& file : command.mergeFiles) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const engine::Json j = engine::ParseJson(text.str());
    if (!j.is_object() || j.value("bingoSimShard", 0) != kShardFileVersion || !j.contains("options") ||
        !j["blocks"].is_array() || !j["variants"].is_array() || !j["shard"].is_number_integer())
      return fail(fmt::format("{} is not a shard file of this bingo-sim", file));
    SimInputs inputs;
    engine::JsonReadIssues inputIssues;
    if (!j.contains("inputs") || !engine::FromJson(j["inputs"], inputs, inputIssues) || !inputIssues.empty())
      return fail(fmt::format("{}: its inputs cannot be read", file));
    // Checked before the options are compared, so that files from different program versions get a
    // message naming both versions.
    if (inputs.version != kSimVersion)
      return fail(fmt::format("{} was written by {}, not {}", file, inputs.version, kSimVersion));
    // Still null only for the first file; its options are parsed once here and serve for the whole
    // merge.
    if (runOptions.is_null()) {
      runOptions = j["options"];
      runVariants = j["variants"];
      runInputs = inputs;
      engine::JsonReadIssues issues;
      if (!engine::FromJson(runOptions, options, issues) || !issues.empty() || options.shardCount < 1 ||
          options.levels < 1 || options.modes.empty())
        return fail(fmt::format("{}: its options cannot be read", file));
      // The JSON is compared as a whole, so labels, sweep values and refusals must match as well
      // as the options.
      options.shardCount = std::max(1, options.shardCount);
    } else if (j["options"] != runOptions || j["variants"] != runVariants) {
      return fail(fmt::format("{} belongs to another run (its options differ)", file));
    } else if (!inputs.SameAs(runInputs)) {
      return fail(fmt::format("{} belongs to another run (its tables differ: {} against {})", file, inputs.tablesHash,
                              runInputs.tablesHash));
    }
    const int shard = j["shard"].get<int>();
    // The range is tested before the insert, so the set holds only numbers from 1 to shardCount,
    // each once. The count check after the loop depends on that.
    if (shard < 1 || shard > options.shardCount || !shards.insert(shard).second)
      return fail(fmt::format("{}: shard {} of {} is given twice or out of range", file, shard, options.shardCount));
    // Rebuilds the run's task list from the shared options and variants. It has the same length
    // for each file, so the resize keeps the blocks already stored.
    const std::vector<SimTask> tasks = MakeSimTasks(options, runVariants.size(), Refused(runVariants));
    blocks.resize(tasks.size());
    for (const engine::Json& block : j["blocks"]) {
      // A missing index becomes tasks.size(), which the range test below refuses.
      const size_t index = block.value("index", tasks.size());
      ModeStats stats;
      engine::JsonReadIssues issues;
      if (index >= tasks.size() || !block.contains("stats") || !engine::FromJson(block["stats"], stats, issues) ||
          !issues.empty() || stats.mode != tasks[index].mode || blocks[index])
        return fail(fmt::format("{}: a block cannot be read", file));
      blocks[index] = std::move(stats);
    }
  }
  // The numbers are distinct and in range, so an equal count means that every shard is there; 3
  // files of a 4-shard run stop here.
  if (static_cast<int>(shards.size()) != options.shardCount)
    return fail(fmt::format("{} of {} shards given", shards.size(), options.shardCount));

  const std::vector<SimTask> tasks = MakeSimTasks(options, runVariants.size(), Refused(runVariants));
  std::vector<ModeStats> results;
  for (size_t i = 0; i < tasks.size(); ++i) {
    // A complete set of shards can still lack a block, for instance when a file holds fewer than
    // its share. The message counts blocks from 1.
    if (!blocks[i]) return fail(fmt::format("block {} is missing", i + 1));
    results.push_back(*blocks[i]);
  }
  std::vector<SimVariant> variants;
  for (const engine::Json& v : runVariants) {
    SimVariant variant;
    variant.label = v.value("label", std::string());
    variant.refused = v.value("refused", std::string());
    if (v.contains("values") && v["values"].is_array())
      for (const engine::Json& x : v["values"])
        if (x.is_number()) variant.sweepValues.push_back(x.get<double>());
    variant.sweepValue = variant.sweepValues.empty() ? 0 : variant.sweepValues.front();
    variants.push_back(std::move(variant));
  }
  variants = AssembleVariants(std::move(variants), tasks, results);

  // The inputs are stored beside the options in a shard file, so they are put back here. Format
  // and report path come from the merge command, not from the shards.
  options.inputs = runInputs;
  options.format = command.format;
  options.report = command.report;
  const std::string report = FormatReport(options, variants);
  std::fwrite(report.data(), 1, report.size(), stdout);
  // The text report is already on stdout at this point, so a failed HTML file returns 1, apart
  // from the 2 for refused shards.
  if (!options.report.empty() && !WriteTextFile(options.report, HtmlReport(options, variants))) {
    fmt::print(stderr, "bingo-sim: cannot write the report {}\n", options.report);
    return 1;
  }
  return 0;
}
