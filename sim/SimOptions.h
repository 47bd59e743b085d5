// The simulator's options: how many levels of which modes, the bot's speed, reaction time,
// miss rate and doubling rate, the seed, audit mode, the levels of a simulated day and the
// report format; the table values to override or sweep, another resources folder to compare
// with, the HTML report, and how many processes play at once; or players living a number of
// days (sessions a day, levels a session, segments, retention, the card count's shares, the
// accelerate game), the player model of a run of levels (levels a player plays) and the ad
// eCPMs. Flags a kind of run would ignore are refused. Parsed from the command line with CLI11.
#pragma once

#include "game/common/BingoTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ReportFormat { Table, Json, Csv };

// The simulator's version: raised whenever a figure's meaning or a file's layout changes.
extern const char* const kSimVersion;

// What a run was made from (see SimInputs.h): the program's version, the resources folder
// with a hash of its tables, the compared folder with its hash.
struct SimInputs {
  std::string version = kSimVersion;
  std::string resources;
  std::string tablesHash;
  std::string compare;
  std::string compareHash;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("version", r.version);
    v("resources", r.resources);
    v("tablesHash", r.tablesHash);
    v("compare", r.compare);
    v("compareHash", r.compareHash);
  }
  // The same program and tables (the folders may lie elsewhere on another machine).
  bool SameAs(const SimInputs& o) const {
    return version == o.version && tablesHash == o.tablesHash && compareHash == o.compareHash;
  }
};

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
  // play sessions of at most `sessionLevels` levels, and `levels` counts the players. The
  // number of sessions of each day a player plays is drawn: sessionCounts[i] with the share
  // sessionShares[i] (the shares add up to 1; one count with share 1 fixes it).
  int days = 0;
  int players = 100;
  std::vector<int> sessionCounts{1, 2, 3, 4, 5};
  std::vector<double> sessionShares{0.1, 0.25, 0.3, 0.25, 0.1};
  int sessionLevels = 6;
  // The players' segments: payers buy tickets with coins or cash when short (and watch videos
  // as often as --double), watchers only watch, the rest ("neither") do neither.
  double buyers = 0.2;  // share of payers
  double watchers = 0.8;
  // Retention: the share of players still playing on the day after the first (D1), the 8th
  // (D7) and the 31st (D30); between, log-linear in the day.
  double retention1 = 1, retention7 = 1, retention30 = 1;
  // The card count a player over days chooses at each level (--cards), with its share; empty:
  // every mode on its own.
  int accelerate = 1;  // accelerate games a player plays on each queued gear at a session's start
  std::vector<int> cardChoices;
  std::vector<double> cardShares;
  // Ad revenue per thousand impressions of a rewarded video and of an interstitial (--ecpm).
  double ecpmVideo = 0;
  double ecpmInterstitial = 0;
  ReportFormat format = ReportFormat::Table;
  bool progress = true;   // a progress bar on stderr when it is a terminal
  std::string resources;  // another resources folder (tables to try); empty: the usual one

  std::vector<std::string> sets;    // "TABLE.ROW.MEMBER=VALUE" overrides of table values
  std::vector<std::string> sweeps;  // "TABLE.ROW.MEMBER=FROM:TO:STEP", one or two: a run per value (pair)
  std::string compare;              // another resources folder played side by side
  std::string report;               // an HTML report with charts written here
  int jobs = 0;                     // processes playing at once (0: one per core)
  int playerLevels = 1000;          // levels one fresh player plays (0: one player plays them all)
  int block = 1000;                 // levels of one unit of work, rounded up to whole players (0: all)
  int shardIndex = 0;               // with shardCount > 1: play only the blocks of this shard (0-based)
  int shardCount = 1;
  std::vector<std::string> mergeFiles;  // "merge": shard files to add into one report
  SimInputs inputs;                     // filled in before the run (not an option)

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
    v("sessionCounts", r.sessionCounts);
    v("sessionShares", r.sessionShares);
    v("sessionLevels", r.sessionLevels);
    v("buyers", r.buyers);
    v("watchers", r.watchers);
    v("retention1", r.retention1);
    v("retention7", r.retention7);
    v("retention30", r.retention30);
    v("accelerate", r.accelerate);
    v("cardChoices", r.cardChoices);
    v("cardShares", r.cardShares);
    v("ecpmVideo", r.ecpmVideo);
    v("ecpmInterstitial", r.ecpmInterstitial);
    v("resources", r.resources);
    v("sets", r.sets);
    v("sweeps", r.sweeps);
    v("compare", r.compare);
    v("playerLevels", r.playerLevels);
    v("block", r.block);
    v("shardCount", r.shardCount);
  }
};

// The levels one fresh player plays: `playerLevels`, or all of them when it is 0 (with --days,
// each player is one unit of `levels`).
int PlayerLevels(const SimOptions& options);
// The levels of one unit of work: `block` rounded up to whole players, or all of them when it
// is 0. Blocks only share the work out; the players and their seeds are the same for any size.
int BlockLevels(const SimOptions& options);

// Parses argv. Returns the options, or none with `exitCode` set (0 after --help, 2 on an error;
// the message has been printed).
[[nodiscard]] std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode);

// The share of players still playing on 0-based day `day` (1 on the first).
double Retention(const SimOptions& options, int day);
// The number of sessions of a day for a draw `u` in [0, 1) (see sessionCounts).
int SessionsFor(const SimOptions& options, double u);
// The mean number of sessions a day.
double MeanSessions(const SimOptions& options);
// The sessions a day as the heading says them: "3 sessions a day" when fixed, else their
// counts with shares and mean.
std::string SessionsText(const SimOptions& options);

const char* SpeedName(SpeedType speed);
const char* FormatName(ReportFormat format);
