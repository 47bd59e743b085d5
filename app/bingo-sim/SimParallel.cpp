// Child processes of the simulator.
#include "SimParallel.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonRecord.h"
#include "game/bingo/Constant.h"
#include "game/bingo/config/ConfigManager.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Lays the tasks out by variant, then mode, then block; RunSimTasks returns its results in this
// same order, so a caller can match them up by position. Keeping a variant's tasks together also
// means its tables need loading only once.
std::vector<SimTask> MakeSimTasks(const SimOptions& options, size_t variants) {
  std::vector<SimTask> tasks;
  const int per = BlockLevels(options);
  for (size_t v = 0; v < variants; ++v)
    for (LevelMode mode : options.modes) {
      int done = 0;
      for (int block = 0; block < BlockCount(options); ++block) {
        // The last block takes what is left: 1000 levels in four blocks of 300 give 300, 300, 300
        // and 100.
        const int levels = std::min(per, options.levels - done);
        tasks.push_back({v, mode, block, levels});
        done += levels;
      }
    }
  return tasks;
}

namespace {

// The child's whole life: play the block on the tables the parent loaded before the fork,
// write the record, leave without running the parent's exit handlers.
[[noreturn]] void RunChild(const SimOptions& options, const fs::path& root, const SimTask& task, const fs::path& out) {
  engine::Assets::SetRoot(root);  // the tables loaded on first use come from the variant's folder too
  Simulator simulator(options);
  const auto stats = simulator.RunBlock(task.mode, task.block, task.levels);
  if (!stats) _exit(1);
  std::ofstream file(out, std::ios::trunc);
  file << engine::DumpJson(engine::ToJson(*stats));
  // Closed by hand because _exit runs no destructors. Closing also flushes, so a failed write
  // shows in the stream state that picks the exit code.
  file.close();
  _exit(file ? 0 : 1);
}

// Unparsable text, a failed conversion or a single reported issue gives none, so a half-written
// record never counts as a result.
std::optional<ModeStats> ReadResult(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const engine::Json json = engine::ParseJson(text.str());
  ModeStats stats;
  engine::JsonReadIssues issues;
  if (json.is_discarded() || !engine::FromJson(json, stats, issues) || !issues.empty()) return std::nullopt;
  return stats;
}

}  // namespace

// Runs each task in its own forked process, at most `jobs` at a time, and collects the records
// through files. `roots` and `labels` are indexed by a task's variant. One failed task makes the
// whole call return none.
std::optional<std::vector<ModeStats>> RunSimTasks(const SimOptions& options, const std::vector<fs::path>& roots,
                                                  const std::vector<std::string>& labels,
                                                  const std::vector<SimTask>& tasks,
                                                  const std::function<void(size_t)>& progress) {
  // mkdtemp replaces the X's in place with a unique suffix, so it needs this writable string.
  std::string pattern = (fs::temp_directory_path() / "bingo-sim-runs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    fmt::print(stderr, "bingo-sim: cannot make a folder for the runs\n");
    return std::nullopt;
  }
  const fs::path dir(pattern);
  const auto resultFile = [&](size_t i) { return dir / fmt::format("task-{}.json", i); };
  // Text still buffered at a fork is copied into the child and could be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);

  // The game tables of the variant whose blocks start next are loaded here once, and every
  // child inherits them with the fork instead of loading them again. A variant's tables are
  // loaded when its first block starts; children of the one before keep their own copy.
  const fs::path rootBefore = engine::Assets::Root();
  std::optional<size_t> loaded;
  const auto loadTables = [&](size_t variant) {
    if (loaded == variant) return true;
    // Cleared before loading, so that tables left by a failed load are not taken for this
    // variant's.
    loaded.reset();
    engine::Assets::SetRoot(roots[variant]);
    if (!ConfigManager::Instance().Initialize()) return false;
    loaded = variant;
    return true;
  };

  // Children end in any order; the pid leads back to the task index.
  std::map<pid_t, size_t> running;
  size_t next = 0, finished = 0;
  bool failed = false;
  // After a failure no new task starts, but the loop goes on until the running children are
  // reaped, so the folder is not removed while they write.
  while ((next < tasks.size() && !failed) || !running.empty()) {
    // A job count of zero or less still runs one child at a time.
    while (!failed && next < tasks.size() && static_cast<int>(running.size()) < std::max(1, options.jobs)) {
      const SimTask& task = tasks[next];
      if (!loadTables(task.variant)) {
        fmt::print(stderr, "bingo-sim: the game tables of {} could not be loaded\n", labels[task.variant]);
        fmt::print(stderr, "bingo-sim: block {} of the {}-card run ({}) failed\n", task.block + 1,
                   Constant::TicketCostOf(task.mode), labels[task.variant]);
        failed = true;
        break;
      }
      std::fflush(stderr);
      const pid_t pid = fork();
      if (pid < 0) {
        fmt::print(stderr, "bingo-sim: cannot start a process: {}\n", std::strerror(errno));
        failed = true;
        break;
      }
      // RunChild never returns, so only the parent reaches the next line. `next` is still this
      // task's index here, which names the file that is read back later.
      if (pid == 0) RunChild(options, roots[task.variant], task, resultFile(next));
      running[pid] = next++;
    }
    if (running.empty()) break;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    // A child killed by a signal has not exited normally and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const SimTask& task = tasks[it->second];
      fmt::print(stderr, "bingo-sim: block {} of the {}-card run ({}) failed\n", task.block + 1,
                 Constant::TicketCostOf(task.mode), labels[task.variant]);
      failed = true;
    }
    running.erase(it);
    ++finished;
    if (progress) progress(finished);
  }

  std::optional<std::vector<ModeStats>> results;
  if (!failed) {
    results.emplace();
    for (size_t i = 0; i < tasks.size(); ++i) {
      auto stats = ReadResult(resultFile(i));
      if (!stats) {
        fmt::print(stderr, "bingo-sim: the result of run {} could not be read\n", i + 1);
        results.reset();
        break;
      }
      results->push_back(std::move(*stats));
    }
  }
  std::error_code ec;
  // With the error code, a folder that cannot be removed raises no exception and leaves the
  // results as they are.
  fs::remove_all(dir, ec);
  engine::Assets::SetRoot(rootBefore);
  return results;
}
