// The simulator's options: how many levels of which modes, the bot's speed, reaction time,
// miss rate and doubling rate, the seed, audit mode, the levels of a simulated day and the
// report format; the table values to override or sweep, another resources folder to compare
// with, the HTML report, and how many processes play at once; or players living a number of
// days (sessions a day, levels a session, the share who buy tickets when short). Parsed from
// the command line with CLI11.
#pragma once

#include "game/common/BingoTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ReportFormat { Table, Json, Csv };

struct SimOptions {
  int levels = 1000;
  std::vector<LevelMode> modes{LevelMode::CardByOne, LevelMode::CardByTow, LevelMode::CardByFour};
  SpeedType speed = SpeedType::Low;
  uint64_t seed = 1;
  double reaction = 1.0;    // seconds from a ball to the bot's tap
  double miss = 0.05;       // chance that the bot overlooks a drawn number at one look
  double doubleRate = 0.5;  // share of settlements the bot doubles with a video
  bool audit = false;
  double homeSeconds = 30;  // seconds on the main view before each level (the fly box's time)
  int levelsPerDay = 20;    // levels of one simulated day (the scratch cards' daily limit)
  // A player over days: with days > 0 each block is one fresh player who lives `days` days of
  // `sessions` play sessions of at most `sessionLevels` levels, and `levels` counts the players.
  int days = 0;
  int players = 100;
  int sessions = 3;
  int sessionLevels = 6;
  double buyers = 0.2;  // share of players who buy tickets with coins or cash when short
  ReportFormat format = ReportFormat::Table;
  bool progress = true;   // a progress bar on stderr when it is a terminal
  std::string resources;  // another resources folder (tables to try); empty: the usual one

  std::vector<std::string> sets;  // "TABLE.ROW.MEMBER=VALUE" overrides of table values
  std::string sweep;              // "TABLE.ROW.MEMBER=FROM:TO:STEP": one run per value
  std::string compare;            // another resources folder played side by side
  std::string report;             // an HTML report with charts written here
  int jobs = 0;                   // processes playing at once (0: one per core)
  int block = 1000;               // levels a fresh player plays (0: all of a mode's levels)
  int shardIndex = 0;             // with shardCount > 1: play only the blocks of this shard (0-based)
  int shardCount = 1;
  std::vector<std::string> mergeFiles;  // "merge": shard files to add into one report

  // The members that decide what a run plays, as kept in a shard file.
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("levels", r.levels);
    v("modes", r.modes);
    v("speed", r.speed);
    v("seed", r.seed);
    v("reaction", r.reaction);
    v("miss", r.miss);
    v("double", r.doubleRate);
    v("audit", r.audit);
    v("levelsPerDay", r.levelsPerDay);
    v("homeSeconds", r.homeSeconds);
    v("days", r.days);
    v("players", r.players);
    v("sessions", r.sessions);
    v("sessionLevels", r.sessionLevels);
    v("buyers", r.buyers);
    v("resources", r.resources);
    v("sets", r.sets);
    v("sweep", r.sweep);
    v("compare", r.compare);
    v("block", r.block);
    v("shardCount", r.shardCount);
  }
};

// The levels one fresh player plays: `block`, or all of them when it is 0.
int BlockLevels(const SimOptions& options);

// Parses argv. Returns the options, or none with `exitCode` set (0 after --help, 2 on an error;
// the message has been printed).
[[nodiscard]] std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode);

const char* SpeedName(SpeedType speed);
const char* FormatName(ReportFormat format);
