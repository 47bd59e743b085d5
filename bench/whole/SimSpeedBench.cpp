// bingo-sim on four cards set beside the plain reimplementation of the level's rules, all three
// timed as whole processes in the same run: the plain program, bingo-sim on one core
// (--jobs 1) and on all cores (--jobs 0). Prints the levels per second of each and the two
// ratios to the plain program, so the figures hold on any machine. Each figure is the best of
// the iterations (the least disturbed one on a shared machine). BINGO_SIM_EXE in the
// environment times another bingo-sim build beside the same plain program (before and after).
// Two more figures set against the simulator's aims: a million four-card levels on all cores,
// and players living 30 days on all cores (BINGO_SIM_DAYS_PLAYERS players per mode, 1000 unless
// given), with the time that rate gives for 10,000 players per mode.
#include "Reference.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Levels per second of one whole process, or 0 when it failed.
double LevelsPerSecond(const whole::ProcessResult& run, int levels) {
  return run.ok && run.wallSeconds > 0 ? levels / run.wallSeconds : 0;
}

std::string SimExe() {
  const char* other = std::getenv("BINGO_SIM_EXE");
  return other && *other ? other : BINGO_SIM_EXE;
}

whole::ProcessResult RunSim(int levels, int jobs) {
  return whole::RunProcess({SimExe(), "--mode", "4", "--levels", std::to_string(levels), "--jobs", std::to_string(jobs),
                            "--no-progress", "--format", "json", "--seed", "1", "--resources",
                            std::string(BINGO_SOURCE_DIR) + "/resources"});
}

void BM_SimAgainstPlainLevels(benchmark::State& state) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const int oneCoreLevels = 20000;
  // All cores: four blocks of a thousand levels (a fresh player each) per core, so that every
  // process has the same share.
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int allCoresLevels = 4 * 1000 * cores;
  double plain = 0, one = 0, all = 0;
  std::string plainOut;
  for (auto _ : state) {
    const whole::ProcessResult p = whole::RunProcess({self, "--plain-levels", std::to_string(oneCoreLevels), "1"});
    const whole::ProcessResult s1 = RunSim(oneCoreLevels, 1);
    const whole::ProcessResult s0 = RunSim(allCoresLevels, 0);
    if (!p.ok || !s1.ok || !s0.ok) {
      state.SkipWithError(!p.ok ? "the plain program failed" : "bingo-sim failed");
      return;
    }
    state.SetIterationTime(p.wallSeconds + s1.wallSeconds + s0.wallSeconds);
    plain = std::max(plain, LevelsPerSecond(p, oneCoreLevels));
    one = std::max(one, LevelsPerSecond(s1, oneCoreLevels));
    all = std::max(all, LevelsPerSecond(s0, allCoresLevels));
    plainOut = p.output;
  }
  state.counters["plain_levels_per_s"] = plain;
  state.counters["sim_one_core_levels_per_s"] = one;
  state.counters["sim_all_cores_levels_per_s"] = all;
  state.counters["one_core_x_plain"] = plain > 0 ? one / plain : 0;
  state.counters["all_cores_x_plain"] = plain > 0 ? all / plain : 0;
  state.counters["cores"] = cores;
  // The plain program's own figures (balls, lines), to see that it plays the same game.
  while (!plainOut.empty() && plainOut.back() == '\n') plainOut.pop_back();
  state.SetLabel(plainOut);
}
BENCHMARK(BM_SimAgainstPlainLevels)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A million four-card levels on every core: the aim is 2 s of wall time on 15 cores.
void BM_SimMillionLevels(benchmark::State& state) {
  double best = 0, cpu = 0;
  for (auto _ : state) {
    const whole::ProcessResult run = RunSim(1'000'000, 0);
    if (!run.ok) {
      state.SkipWithError("bingo-sim failed");
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    if (best == 0 || run.wallSeconds < best) {
      best = run.wallSeconds;
      cpu = run.cpuSeconds;
    }
  }
  state.counters["wall_s"] = best;
  state.counters["cpu_s"] = cpu;
  state.counters["cores"] = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
BENCHMARK(BM_SimMillionLevels)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Players over 30 days, every mode, on every core: the aim is 10 s for 10,000 players per mode
// (timed here on fewer, and scaled: the players are independent).
void BM_SimThirtyDays(benchmark::State& state) {
  const char* given = std::getenv("BINGO_SIM_DAYS_PLAYERS");
  const int players = given && std::atoi(given) > 0 ? std::atoi(given) : 1000;
  double best = 0, cpu = 0;
  for (auto _ : state) {
    const whole::ProcessResult run = whole::RunProcess(
        {SimExe(), "--days", "30", "--players", std::to_string(players), "--jobs", "0", "--no-progress", "--format",
         "json", "--seed", "1", "--resources", std::string(BINGO_SOURCE_DIR) + "/resources"});
    if (!run.ok) {
      state.SkipWithError("bingo-sim failed");
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    if (best == 0 || run.wallSeconds < best) {
      best = run.wallSeconds;
      cpu = run.cpuSeconds;
    }
  }
  state.counters["players_per_mode"] = players;
  state.counters["wall_s"] = best;
  state.counters["cpu_s"] = cpu;
  state.counters["wall_s_for_10000"] = best * 10000 / players;
  state.counters["cpu_s_for_10000"] = cpu * 10000 / players;
}
BENCHMARK(BM_SimThirtyDays)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
