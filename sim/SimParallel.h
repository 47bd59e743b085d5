// Plays the simulator's blocks of levels in worker processes, several at once: every block is
// a fresh player with its own seed, so a block gives the same figures in whichever process
// and in whatever order it runs, and the merged report depends on the seed and the block size
// only. A worker plays the blocks of one version of the tables (a sweep value or a compared
// folder), taking the next untaken one until none is left; the parent loads that version's
// tables before it forks the worker, so a sweep or comparison can play many table versions
// side by side. Results come back as bytes (SimRecordBytes.h).
#pragma once

#include "sim/Simulator.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

struct SimTask {
  size_t variant = 0;  // index into the resources folders
  LevelMode mode = LevelMode::CardByOne;
  int block = 0;
  int levels = 0;
};

// The blocks of `options` for each variant and mode, in report order; none for a variant
// whose `skip` is true.
std::vector<SimTask> MakeSimTasks(const SimOptions& options, size_t variants, const std::vector<bool>& skip = {});

// Plays every task in worker processes, at most `options.jobs` at once; `roots[task.variant]`
// is the task's resources folder and `labels` names it in messages. Results in task order;
// none (after a message on stderr) when a child fails. `progress` is told the number of
// finished tasks. With `take`, each result goes there instead, in task order, as soon as it
// and every one before it are in (while the workers play on; nothing is kept, and the
// returned list is empty): a run of many blocks holds only the few that came early.
[[nodiscard]] std::optional<std::vector<ModeStats>> RunSimTasks(
    const SimOptions& options, const std::vector<std::filesystem::path>& roots, const std::vector<std::string>& labels,
    const std::vector<SimTask>& tasks, const std::function<void(size_t)>& progress = {},
    const std::function<void(size_t, ModeStats&&)>& take = {});
