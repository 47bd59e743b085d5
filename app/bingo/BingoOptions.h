// The bingo program's command-line options (parsed by main with CLI11).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct BingoOptions {
  bool headless = false;                   // no window
  bool fast = false;                       // stepped clock, jumping to the next due time
  std::string dataDir;                     // where the preference store lives ("" = the default folder)
  std::optional<uint64_t> seed;            // the shared random source's seed (none: a fresh one)
  std::string scriptFile;                  // automation script to run ("" = none)
  int64_t frames = 0;                      // stop after this many frames (0 = no limit)
  std::string serverUrl;                   // the maker's server base address, for the SDK
  std::string screenshotDir = ".";         // where relative screenshot paths go
  std::optional<int64_t> wallClockOffset;  // seconds added to the wall clock (none: BINGO_WALL_CLOCK_OFFSET or 0)
  bool verbose = false;                    // info lines on the terminal too (not only warnings and errors)
  std::function<void()> afterCommit;       // called after each commit of the store (the page syncs its storage)
};
