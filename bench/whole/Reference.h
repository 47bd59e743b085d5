// What every figure of this program is set beside: a bare SDL2 program (bench/bare-sdl: C
// linking only SDL2 + SDL2_ttf, the software renderer drawing into a 720x1280 surface on the
// dummy video driver, one label), run and timed in the same benchmark run as a child process,
// so that the ratios hold on any machine. Also the child-process runner the whole-process figures use.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace whole {

struct ProcessResult {
  bool ok = false;         // exited with code 0
  double cpuSeconds = 0;   // user + system, the child and what it waited for
  double wallSeconds = 0;  // spawn to exit
  double peakMiB = 0;      // the child's peak resident memory
  std::string output;      // its standard output
};

// Runs argv[0] with the arguments, without a display (DISPLAY and WAYLAND_DISPLAY removed)
// and with the dummy audio driver, standard output captured, standard error discarded, under
// /usr/bin/time (GNU time) for its peak memory.
ProcessResult RunProcess(const std::vector<std::string>& argv);

struct Reference {
  bool ok = false;
  double cpuSeconds = 0;  // the whole bare process: start, one frame, quit (median of runs)
  double peakMiB = 0;
  double frameSeconds = 0;  // one more frame of the bare program, drawn and presented (median)
};

// Measured once per run, on first use.
const Reference& Bare();

// The bare program's command line: FRAMES frames with the first default font.
std::vector<std::string> BareCommand(int frames);

// Puts the ratios of a whole-process figure to the bare program into the counters.
void ReportAgainstBare(benchmark::State& state, double cpuSeconds, double peakMiB);

// A fresh scratch folder under the temporary folder, removed at exit.
std::string ScratchDir(const std::string& name);

}  // namespace whole
