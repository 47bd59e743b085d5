// Runs of the simulator split over machines: `--shard K/N` plays every N-th block of a run
// and prints the blocks' raw totals as a shard file (JSON); `bingo-sim merge FILES...` checks
// that the files are the N shards of one run and adds them into the report that run would
// have printed (the same program and tables: their inputs agree), so any batch runner can
// spread a large sweep (tools/slurm-sim.sh on Slurm). Also assembles the per-variant totals
// from blocks for the parallel run.
#pragma once

#include "sim/SimParallel.h"
#include "sim/SimReport.h"

#include <string>
#include <vector>

// Adds the result of one block to its variant's modes (the block's mode starts a new one at
// its first block). Blocks are added in report order.
void AddResult(std::vector<SimVariant>& variants, const SimTask& task, ModeStats&& result);
// The variants (labels and sweep values as given, modes empty) filled from the blocks'
// results; `results[i]` belongs to `tasks[i]`, and tasks are in report order.
std::vector<SimVariant> AssembleVariants(std::vector<SimVariant> variants, const std::vector<SimTask>& tasks,
                                         const std::vector<ModeStats>& results);

// The shard file of blocks `indices` (indices into the run's whole task list) with their results.
std::string ShardFile(const SimOptions& options, const std::vector<SimVariant>& variants,
                      const std::vector<size_t>& indices, const std::vector<ModeStats>& results);

// The "merge" command: prints the merged report in `command`'s format (and its HTML report);
// returns the exit code (2 with a message when the files are not the shards of one run).
int MergeShards(const SimOptions& command);

// Writes a text file; false when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text);
