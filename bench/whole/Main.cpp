// The program's entry: the benchmarks, or, with --bare-frame FRAMES, the bare SDL2 program
// that the benchmarks run as their reference.
#include "Reference.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare-frame") == 0) return whole::RunBareFrame(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
