// The simulator's options: how many levels of which modes, the bot's speed, reaction time,
// miss rate and doubling rate, the seed, audit mode, the levels of a simulated day and the
// report format. Parsed from the
// command line with CLI11.
#pragma once

#include "game/bingo/BingoTypes.h"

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
  int levelsPerDay = 20;   // levels of one simulated day (the scratch cards' daily limit)
  ReportFormat format = ReportFormat::Table;
  bool progress = true;   // a progress bar on stderr when it is a terminal
  std::string resources;  // another resources folder (tables to try); empty: the usual one
};

// Parses argv. Returns the options, or none with `exitCode` set (0 after --help, 2 on an error;
// the message has been printed).
[[nodiscard]] std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode);

const char* SpeedName(SpeedType speed);
const char* FormatName(ReportFormat format);
