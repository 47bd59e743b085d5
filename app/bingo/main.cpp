// The game's program: parses the options and hands them to BingoApp.
#include "app/bingo/BingoApp.h"
#include "app/bingo/BingoOptions.h"

#include <CLI/CLI.hpp>

// An exception that escapes start-up ends the program with its message, which is what it should do.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  BingoOptions options;
  CLI::App cli{"Bingo: a casual bingo game with its reward SDK"};
  cli.add_flag("--headless", options.headless, "Run without a window");
  cli.add_flag("--fast", options.fast, "Step the clock as fast as the machine goes (jump to the next due time)");
  cli.add_option("--data-dir", options.dataDir, "Where the preference store lives");
  cli.add_option("--seed", options.seed, "Seed of the shared random source");
  cli.add_option("--script", options.scriptFile, "Drive the game from an automation script (docs/automation.md)")
      ->check(CLI::ExistingFile);
  cli.add_option("--frames", options.frames, "Stop after N frames (0: run until quit)")->check(CLI::NonNegativeNumber);
  cli.add_option("--server", options.serverUrl, "Base address of the maker's server");
  cli.add_option("--screenshot-dir", options.screenshotDir, "Where screenshots with relative paths go");
  cli.add_option("--wall-clock-offset", options.wallClockOffset,
                 "Seconds added to the wall clock and local calendar (a later day: 86400); default: "
                 "$BINGO_WALL_CLOCK_OFFSET, else 0");
  cli.add_flag("--verbose", options.verbose, "Show info lines on the terminal too (the log file always has them)");
  CLI11_PARSE(cli, argc, argv);
  return BingoApp(std::move(options)).Run();
}
