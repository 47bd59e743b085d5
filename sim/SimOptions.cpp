// Command-line parsing of the simulator's options.
#include "sim/SimOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

const char* SpeedName(SpeedType speed) {
  switch (speed) {
    case SpeedType::Low:
      return "low";
    case SpeedType::Medium:
      return "medium";
    case SpeedType::High:
      return "high";
  }
  return "low";
}

const char* FormatName(ReportFormat format) {
  switch (format) {
    case ReportFormat::Table:
      return "table";
    case ReportFormat::Json:
      return "json";
    case ReportFormat::Csv:
      return "csv";
  }
  return "table";
}

std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode) {
  SimOptions options;
  CLI::App app{
      "bingo-sim: plays bingo levels headless with a bot in the player's place and reports the economy per mode.\n"
      "The same seed gives the same report."};
  int mode = 0;
  std::string speed = "low";
  std::string format = "table";
  bool noProgress = false;
  app.add_option("--levels", options.levels, "levels to play per mode (with --days: see --players)")
      ->check(CLI::Range(1, 100000000));
  app.add_option("--mode", mode, "cards per level: 1, 2 or 4 (default: all three)")->check(CLI::IsMember({1, 2, 4}));
  app.add_option("--speed", speed, "ball speed the bot picks: low, medium or high")
      ->check(CLI::IsMember({"low", "medium", "high"}));
  app.add_option("--seed", options.seed, "seed of the random sources");
  app.add_option("--reaction", options.reaction, "seconds from a ball to the bot's tap")->check(CLI::Range(0.0, 60.0));
  app.add_option("--miss", options.miss, "chance that the bot overlooks a drawn number at one look (0..1)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--double", options.doubleRate, "share of settlements the bot doubles by a video (0..1)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--home-seconds", options.homeSeconds,
                 "seconds the player spends on the main view before each level, where the fly box comes by")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--levels-per-day", options.levelsPerDay,
                 "levels of one simulated day, for the scratch cards' daily limit")
      ->check(CLI::Range(1, 100000));
  app.add_option("--days", options.days,
                 "play fresh players over this many days each instead of levels: play sessions a day, ticket "
                 "recovery, the shop when short, the sign-in calendar, daily resets and cash-out gears; the report "
                 "adds the players' day-by-day balances")
      ->check(CLI::Range(0, 3650));
  app.add_option("--players", options.players, "with --days: players per mode (default 100)")
      ->check(CLI::Range(1, 10000000));
  app.add_option("--sessions", options.sessions, "with --days: play sessions a day (default 3)")
      ->check(CLI::Range(1, 24));
  app.add_option("--session-levels", options.sessionLevels,
                 "with --days: levels a session at most; it ends sooner when tickets run short (default 6)")
      ->check(CLI::Range(1, 1000));
  app.add_option("--buyers", options.buyers,
                 "with --days: share of players who buy tickets with coins or cash when short (0..1, default 0.2); "
                 "every player takes the shop's video offer as often as the bot doubles")
      ->check(CLI::Range(0.0, 1.0));
  app.add_flag("--audit", options.audit, "play in audit mode (no scratch card drops)");
  app.add_option("--format", format, "report format: table, json or csv (the days of --days: table and json)")
      ->check(CLI::IsMember({"table", "json", "csv"}));
  app.add_flag("--no-progress", noProgress, "no progress bar on stderr");
  app.add_option(
         "--resources", options.resources,
         "resources folder whose tables (Config/, the SDK's, the settlement template) to play (default: the game's)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--set", options.sets,
                 "override one table value, TABLE.ROW.MEMBER=VALUE (TABLE is a file of Config/, ROW a row key "
                 "or list index; or TABLE a JSON file of the resources folder such as a view template, "
                 "UI/Level/SettleView.SettleView.multiple[3]=8, ROW its component's type, MEMBER a property; "
                 "MEMBER[i] is one element of a list); may be given more than once")
      ->type_name("TABLE.ROW.MEMBER=VALUE");
  app.add_option("--sweep", options.sweep,
                 "play once per value of a table value and report each: "
                 "TABLE.ROW.MEMBER=FROM:TO:STEP (TABLE.ROW.MEMBER as for --set)")
      ->type_name("TABLE.ROW.MEMBER=FROM:TO:STEP");
  app.add_option("--compare", options.compare, "another resources folder whose tables are played side by side")
      ->check(CLI::ExistingDirectory);
  app.add_option("--report", options.report, "write an HTML report with charts (one self-contained page)");
  app.add_option("--jobs", options.jobs, "processes that play at once (default 0: one per core)")
      ->check(CLI::Range(0, 1024));
  app.add_option("--block", options.block,
                 "levels one fresh player plays before the next takes over (default 1000; 0: one player per "
                 "mode); the report depends on it and the seed, not on --jobs or --shard")
      ->check(CLI::Range(0, 100000000));
  std::string shard;
  app.add_option("--shard", shard,
                 "play only shard K of N (K/N, 1-based) of the run's blocks and print them as a shard file for "
                 "'bingo-sim merge'")
      ->type_name("K/N");
  CLI::App* merge = app.add_subcommand("merge", "add the shard files of one run into its report");
  merge->fallthrough();
  merge->add_option("files", options.mergeFiles, "shard files written by --shard")
      ->required()
      ->check(CLI::ExistingFile);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  }
  if (mode == 1) options.modes = {LevelMode::CardByOne};
  if (mode == 2) options.modes = {LevelMode::CardByTow};
  if (mode == 4) options.modes = {LevelMode::CardByFour};
  const std::map<std::string, SpeedType> speeds{
      {"low", SpeedType::Low}, {"medium", SpeedType::Medium}, {"high", SpeedType::High}};
  options.speed = speeds.at(speed);
  const std::map<std::string, ReportFormat> formats{
      {"table", ReportFormat::Table}, {"json", ReportFormat::Json}, {"csv", ReportFormat::Csv}};
  options.format = formats.at(format);
  options.progress = !noProgress;
  if (options.jobs == 0) options.jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  if (!shard.empty()) {
    int k = 0, n = 0;
    char slash = 0, rest = 0;
    if (std::sscanf(shard.c_str(), "%d%c%d%c", &k, &slash, &n, &rest) != 3 || slash != '/' || n < 1 || k < 1 || k > n ||
        n > 100000) {
      std::fprintf(stderr, "bingo-sim: --shard %s: expected K/N with 1 <= K <= N\n", shard.c_str());
      exitCode = 2;
      return std::nullopt;
    }
    options.shardIndex = k - 1;
    options.shardCount = n;
  }
  if (options.days > 0) {
    // Each block is one player living the days.
    options.levels = options.players;
    options.block = 1;
  }
  exitCode = 0;
  return options;
}

int BlockLevels(const SimOptions& options) {
  return options.block > 0 ? std::min(options.block, options.levels) : options.levels;
}
