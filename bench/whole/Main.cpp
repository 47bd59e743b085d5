// The program's entry: the benchmarks, or, with --plain-levels LEVELS SEED, the plain level
// rules the simulator is set beside.
#include "PlainLevels.h"
#include "Reference.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--plain-levels") == 0)
    return whole::RunPlainLevels(std::atoll(argv[2]), std::strtoull(argv[3], nullptr, 10));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
