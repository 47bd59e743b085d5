// What the simulator's speed is set beside: the level's draw-and-mark rules written out plainly
// on the game's tables, with no application, scheduler, event bus or level controller. The
// same cards, ball draw (guaranteed and must-hit balls, no third ball of a column in a row),
// reward bar and star drops, bingo pauses and prize wheel waits, and the same bot (reaction
// time, miss chance, the speed it picks), on a plain timeline of its own. It is run as a child
// process of the benchmark (this program with --plain-levels), so that its figure, like the
// simulator's, is a whole process with its table loading.
#pragma once

#include <cstdint>

namespace whole {

struct PlainTotals {
  int64_t levels = 0;
  int64_t balls = 0;
  int64_t lines = 0;
  int64_t finishedCards = 0;
  double gameSeconds = 0;  // game time the levels took, all together
};

// Plays `levels` four-card levels with the bot of the simulator's defaults; none played (0
// levels) when the tables are not loaded.
PlainTotals PlayPlainLevels(int64_t levels, uint64_t seed);

// The child process: loads the tables of the source tree, plays LEVELS levels and prints
// "levels N balls B lines L finished F seconds S"; returns the exit code.
int RunPlainLevels(int64_t levels, uint64_t seed);

}  // namespace whole
