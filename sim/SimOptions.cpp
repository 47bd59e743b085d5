// Command-line parsing of the simulator's options.
#include "sim/SimOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

// Turns the command line into one SimOptions that holds together, and derives from it the numbers
// a run is cut and drawn by. ParseSimOptions lets CLI11 check single values first, then takes the
// compound texts apart, refuses flags that contradict each other and fills in the derived fields
// last. PlayerLevels and BlockLevels rely on those fields to size the units of work that
// MakeSimTasks hands to the workers. Retention, SessionsFor and MeanSessions read the player model
// for runs over days, and they expect the session shares to add up to 1, as the parser leaves
// them.
const char* SpeedName(SpeedType speed) {
  switch (speed) {
    case SpeedType::Low:
      return "low";
    case SpeedType::Medium:
      return "medium";
    case SpeedType::High:
      return "high";
  }
  // Reached only for a value outside the enumerators; it falls back to the name of the default
  // speed.
  return "low";
}

// Gives the same spellings that --format accepts, the reverse of the `formats` map in
// ParseSimOptions, so the two must change together.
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

// Works in stages whose order matters: register the options, parse, check flags against each
// other, then derive fields. Every way out sets `exitCode`. The derived fields come last because
// the checks must see what the user typed, not values written over it.
std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode) {
  SimOptions options;
  CLI::App app{
      "bingo-sim: plays bingo levels headless with a bot in the player's place and reports the economy per mode.\n"
      "The same seed gives the same report."};
  // 0 stands for "not given". The check on --mode admits only 1, 2 and 4, so a typed value can't
  // be mistaken for it.
  int mode = 0;
  std::string speed = "low";
  std::string format = "table";
  bool noProgress = false;
  // The returned Option pointers are kept because their count() later tells a flag that was typed
  // from one left at its default; the value alone can't, since a user may type the default.
  CLI::Option* levels = app.add_option("--levels", options.levels, "levels to play per mode (not with --days)")
                            ->check(CLI::Range(1, 100000000));
  app.add_option("--mode", mode, "cards per level: 1, 2 or 4 (default: all three)")->check(CLI::IsMember({1, 2, 4}));
  app.add_option("--speed", speed, "ball speed the bot picks: low, medium or high")
      ->check(CLI::IsMember({"low", "medium", "high"}));
  // Read as text so that the check after parsing sees each character typed, signs included.
  std::string seed;
  app.add_option("--seed", seed, "seed of the random sources, a whole number from 0 (default 1)");
  app.add_option("--reaction", options.reaction, "seconds from a ball to the bot's tap")->check(CLI::Range(0.0, 60.0));
  app.add_option("--miss", options.miss, "chance that the bot overlooks a drawn number at one look (0..1)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--double", options.doubleRate, "share of settlements the bot doubles by a video (0..1)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--home-seconds", options.homeSeconds,
                 "seconds the player spends on the main view before each level, where the fly box comes by")
      ->check(CLI::Range(0.0, 86400.0));
  CLI::Option* levelsPerDay =
      app.add_option("--levels-per-day", options.levelsPerDay,
                     "levels of one simulated day, for the scratch cards' daily limit (not with --days)")
          ->check(CLI::Range(1, 100000));
  app.add_option("--days", options.days,
                 "play fresh players over this many days each instead of levels: play sessions a day, ticket "
                 "recovery, the shop when short, the sign-in calendar, daily resets and cash-out gears; the report "
                 "adds the players' day-by-day balances")
      ->check(CLI::Range(0, 3650));
  CLI::Option* players = app.add_option("--players", options.players, "with --days: players per mode (default 100)")
                             ->check(CLI::Range(1, 10000000));
  // The options with a list or compound value are read as plain text here and taken apart after
  // the parse, where a mistake gets a message of its own.
  std::string sessionsText;
  CLI::Option* sessions =
      app.add_option("--sessions", sessionsText,
                     "with --days: play sessions of each day a player plays, drawn per player and day with these "
                     "shares, N=SHARE,... (default 1=0.1,2=0.25,3=0.3,4=0.25,5=0.1, a mean of 3), or one number N "
                     "for N every day; N from 1 to 24")
          ->type_name("N | N=SHARE,...");
  CLI::Option* sessionLevels =
      app.add_option("--session-levels", options.sessionLevels,
                     "with --days: levels a session at most; it ends sooner when tickets run short (default 6)")
          ->check(CLI::Range(1, 1000));
  std::string segments, retention;
  CLI::Option* segmentsOption =
      app.add_option("--segments", segments,
                     "with --days: the players' shares, watchers=W,payers=P (the rest watch no video and buy "
                     "nothing; default watchers=0.8,payers=0.2)")
          ->type_name("watchers=W,payers=P");
  CLI::Option* retentionOption =
      app.add_option("--retention", retention,
                     "with --days: shares of the players still playing on the 2nd, 8th and 31st day, D1,D7,D30 "
                     "(default 1,1,1: everyone stays)")
          ->type_name("D1,D7,D30");
  CLI::Option* accelerate =
      app.add_option("--accelerate", options.accelerate,
                     "with --days: accelerate games a player plays on each queued cash-out gear at the start of a "
                     "session (default 1; 0: never)")
          ->check(CLI::Range(0, 100));
  std::string cards;
  CLI::Option* cardsOption =
      app.add_option("--cards", cards,
                     "with --days: each level's card count drawn with these shares, e.g. 1=0.5,2=0.3,4=0.2 (one "
                     "column, 'chosen cards'; not with --mode)")
          ->type_name("N=SHARE,...");
  CLI::Option* buyers =
      app.add_option("--buyers", options.buyers,
                     "with --days: share of players who buy tickets with coins or cash when short (0..1, default 0.2), "
                     "the payers; the others watch videos (see --segments)")
          ->check(CLI::Range(0.0, 1.0));
  std::vector<std::string> ecpm;
  app.add_option("--ecpm", ecpm,
                 "ad revenue per thousand impressions, KIND=VALUE with KIND video or interstitial (default 0 each); "
                 "may be given for each kind")
      ->type_name("KIND=VALUE");
  app.add_flag("--audit", options.audit, "play in audit mode (no scratch card drops)");
  app.add_option("--format", format, "report format: table, json or csv (the days of --days: table and json)")
      ->check(CLI::IsMember({"table", "json", "csv"}));
  app.add_flag("--no-progress", noProgress, "no progress bar on stderr");
  app.add_option(
         "--resources", options.resources,
         "resources folder whose tables (Config/, the SDK's, the settlement template) to play (default: the game's)")
      ->check(CLI::ExistingDirectory);
  // Overrides and sweeps are stored as typed; apart from the number of sweeps, this function
  // checks nothing about them.
  app.add_option("--set", options.sets,
                 "override one table value, TABLE.ROW.MEMBER=VALUE (TABLE is a file of Config/, ROW a row key "
                 "or list index; or TABLE a JSON file of the resources folder such as a view template, "
                 "UI/Level/SettleView.SettleView.multiple[3]=8, ROW its component's type, MEMBER a property; "
                 "MEMBER[i] is one element of a list); may be given more than once")
      ->type_name("TABLE.ROW.MEMBER=VALUE");
  app.add_option("--sweep", options.sweeps,
                 "play once per value of a table value and report each: "
                 "TABLE.ROW.MEMBER=FROM:TO:STEP (TABLE.ROW.MEMBER as for --set); given twice, once per pair "
                 "of values (a heat map in the HTML report)")
      ->type_name("TABLE.ROW.MEMBER=FROM:TO:STEP");
  app.add_option("--compare", options.compare, "another resources folder whose tables are played side by side")
      ->check(CLI::ExistingDirectory);
  CLI::Option* report =
      app.add_option("--report", options.report, "write an HTML report with charts (one self-contained page)");
  app.add_option("--jobs", options.jobs, "processes that play at once (default 0: one per core)")
      ->check(CLI::Range(0, 1024));
  CLI::Option* playerLevels =
      app.add_option("--player-levels", options.playerLevels,
                     "levels one fresh player plays before the next takes over (default 1000; 0: one player per "
                     "mode; not with --days, whose players live their days)")
          ->check(CLI::Range(0, 100000000));
  CLI::Option* block =
      app.add_option("--block", options.block,
                     "levels of one unit of work, rounded up to whole players (default 1000; 0: a mode's levels in "
                     "one); the report depends on the seed and the player model only, never on --block, --jobs or "
                     "--shard")
          ->check(CLI::Range(0, 100000000));
  std::string shard;
  CLI::Option* shardOption =
      app.add_option("--shard", shard,
                     "play only shard K of N (K/N, 1-based) of the run's blocks and print them as a shard file for "
                     "'bingo-sim merge'")
          ->type_name("K/N");
  CLI::App* merge = app.add_subcommand("merge", "add the shard files of one run into its report");
  // Lets options of the main program follow the subcommand: in "merge a b --report out.html" the
  // subcommand doesn't know --report and passes it up to the app.
  merge->fallthrough();
  // Required applies only once "merge" is used, so a normal run needs no files.
  merge->add_option("files", options.mergeFiles, "shard files written by --shard")
      ->required()
      ->check(CLI::ExistingFile);
  // The two help exceptions derive from ParseError and so must be caught before it; otherwise
  // --help would be printed as an error and end with code 2. For them app.exit prints the help
  // text and gives the exit code.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::CallForAllHelp& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // One line: what is wrong (the hint to --help would make it two).
    std::fprintf(stderr, "bingo-sim: %s\n", e.what());
    exitCode = 2;
    return std::nullopt;
  }
  // Returns nullopt itself, so a check can report, set the code and leave in one `return
  // refuse(...)`. It takes fixed text only; messages that include a value are printed where they
  // arise.
  const auto refuse = [&](const char* message) {
    std::fprintf(stderr, "bingo-sim: %s\n", message);
    exitCode = 2;
    return std::nullopt;
  };
  if (options.sweeps.size() > 2) return refuse("--sweep: at most two (a heat map of pairs)");
  if (!seed.empty()) {
    char* end = nullptr;
    // strtoull sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse
    // a good seed.
    errno = 0;
    const unsigned long long value = std::strtoull(seed.c_str(), &end, 10);
    // The digits test is needed because strtoull accepts leading blanks and a sign, and would wrap
    // "-1" to the largest value. ERANGE catches numbers too large, such as 18446744073709551616.
    if (seed.find_first_not_of("0123456789") != std::string::npos || errno == ERANGE || *end != '\0')
      return refuse("--seed: expected a whole number from 0 to 18446744073709551615");
    options.seed = value;
  }
  std::vector<std::string> ecpmKinds;
  for (const std::string& e : ecpm) {
    const size_t eq = e.find('=');
    // Without a '=' `eq` is npos, so `kind` is the whole text and `end` stays null, which the test
    // below refuses.
    const std::string kind = e.substr(0, eq);
    char* end = nullptr;
    const double value = eq == std::string::npos ? -1 : std::strtod(e.c_str() + eq + 1, &end);
    // `end` at the start of the value means no number was read ("video="), and `end` before the
    // terminator means text follows it ("video=5x"). The range is written as a negated test so
    // that "nan", which strtod accepts, fails too.
    if ((kind != "video" && kind != "interstitial") || !end || *end != '\0' || end == e.c_str() + eq + 1 ||
        !(value >= 0 && value < 1e6))
      return refuse("--ecpm: expected video=VALUE or interstitial=VALUE, a revenue of 0 or more per thousand");
    if (std::find(ecpmKinds.begin(), ecpmKinds.end(), kind) != ecpmKinds.end())
      return refuse("--ecpm: one value per kind");
    // Remembered so that a second value for the same kind is refused rather than silently
    // replacing the first.
    ecpmKinds.push_back(kind);
    (kind == "video" ? options.ecpmVideo : options.ecpmInterstitial) = value;
  }
  // Flags the chosen kind of run would ignore.
  const bool days = options.days > 0;
  if (days && levels->count()) return refuse("--levels plays levels; with --days a run is --players players");
  if (days && levelsPerDay->count())
    return refuse("--levels-per-day makes a day of levels; with --days the days are days of the clock");
  if (days && playerLevels->count())
    return refuse("--player-levels is for levels; with --days a player lives the days");
  if (days && block->count()) return refuse("--block is for levels; with --days each player is one unit of work");
  if (!days)
    for (CLI::Option* option :
         {players, sessions, sessionLevels, buyers, segmentsOption, retentionOption, cardsOption, accelerate})
      if (option->count()) {
        std::fprintf(stderr, "bingo-sim: %s is for players over days: add --days\n", option->get_name().c_str());
        exitCode = 2;
        return std::nullopt;
      }
  if (buyers->count() && segmentsOption->count()) return refuse("--buyers and --segments: give the payers' share once");
  // With --buyers alone everyone else watches videos: 0.3 gives watchers 0.7 and leaves nobody in
  // the "neither" segment. Only --segments can leave a rest.
  if (buyers->count()) options.watchers = 1 - options.buyers;
  if (segmentsOption->count()) {
    double w = -1, p = -1;
    char rest = 0;
    // The trailing %c catches leftover text: a clean input converts exactly 2 values,
    // "watchers=0.5,payers=0.2x" converts 3 and is refused. The literal words also fix the order
    // of the two shares. The negated comparisons refuse NaN, and 1e-9 forgives rounding in the
    // sum.
    if (std::sscanf(segments.c_str(), "watchers=%lf,payers=%lf%c", &w, &p, &rest) != 2 || !(w >= 0) || !(p >= 0) ||
        w + p > 1 + 1e-9)
      return refuse("--segments: expected watchers=W,payers=P, two shares from 0 whose sum is at most 1");
    options.watchers = w;
    options.buyers = p;
  }
  if (retentionOption->count()) {
    double d1 = -1, d7 = -1, d30 = -1;
    char rest = 0;
    // The chain of comparisons bounds all three shares to 0..1 and keeps them from rising over
    // time; a NaN anywhere breaks a link and is refused.
    if (std::sscanf(retention.c_str(), "%lf,%lf,%lf%c", &d1, &d7, &d30, &rest) != 3 || !(d1 <= 1) || !(d1 >= d7) ||
        !(d7 >= d30) || !(d30 >= 0))
      return refuse("--retention: expected D1,D7,D30, shares with 1 >= D1 >= D7 >= D30 >= 0");
    options.retention1 = d1;
    options.retention7 = d7;
    options.retention30 = d30;
  }
  if (sessions->count()) {
    // The defaults must go first: the typed counts are appended, and the duplicate test would
    // otherwise find 1 to 5 already present.
    options.sessionCounts.clear();
    options.sessionShares.clear();
    int fixed = 0;
    char rest = 0;
    const auto inRange = [](int n) { return n >= 1 && n <= 24; };
    // Exactly one conversion means the text is a number and nothing else. "3" gives 1 and fixes
    // three sessions; "3=0.5" gives 2 because %c takes the '=', and goes on to the list.
    if (std::sscanf(sessionsText.c_str(), "%d%c", &fixed, &rest) == 1) {
      if (!inRange(fixed)) return refuse("--sessions: a number of sessions from 1 to 24");
      options.sessionCounts = {fixed};
      options.sessionShares = {1};
    } else {
      double total = 0;
      std::stringstream list(sessionsText);
      for (std::string item; std::getline(list, item, ',');) {
        int n = 0;
        double share = -1;
        // Each item must be N=SHARE with nothing after it. A repeated N is refused, and the upper
        // limit on a share keeps infinity out of `total`, which would ruin the division below.
        if (std::sscanf(item.c_str(), "%d=%lf%c", &n, &share, &rest) != 2 || !inRange(n) || !(share > 0) ||
            !(share < 1e9) ||
            std::find(options.sessionCounts.begin(), options.sessionCounts.end(), n) != options.sessionCounts.end())
          return refuse("--sessions: expected N or N=SHARE,... with N from 1 to 24 (each once) and shares above 0");
        options.sessionCounts.push_back(n);
        options.sessionShares.push_back(share);
        total += share;
      }
      // An empty text yields no items, so the loop never runs and its own check can't catch it.
      if (options.sessionCounts.empty()) return refuse("--sessions: expected N or N=SHARE,... with N from 1 to 24");
      // Shares are weights and needn't add up to 1 as typed: "1=1,3=3" has total 4 and becomes
      // 0.25 and 0.75. SessionsFor and MeanSessions depend on this.
      for (double& share : options.sessionShares) share /= total;
    }
  }
  // Parsed like the session list, but `cardChoices` starts empty, so there are no defaults to
  // clear.
  if (cardsOption->count()) {
    if (mode != 0) return refuse("--cards draws the card count of each level; --mode fixes it: give one");
    double total = 0;
    std::stringstream list(cards);
    for (std::string item; std::getline(list, item, ',');) {
      int n = 0;
      double share = -1;
      char rest = 0;
      if (std::sscanf(item.c_str(), "%d=%lf%c", &n, &share, &rest) != 2 || (n != 1 && n != 2 && n != 4) ||
          !(share > 0) ||
          std::find(options.cardChoices.begin(), options.cardChoices.end(), n) != options.cardChoices.end())
        return refuse("--cards: expected N=SHARE,... with N 1, 2 or 4 (each once) and shares above 0");
      options.cardChoices.push_back(n);
      options.cardShares.push_back(share);
      total += share;
    }
    if (options.cardChoices.empty()) return refuse("--cards: expected N=SHARE,... with N 1, 2 or 4");
    // Makes the shares add up to 1: "1=5,2=3,4=2" has total 10 and becomes 0.5, 0.3 and 0.2.
    for (double& share : options.cardShares) share /= total;
  }
  if (shardOption->count() && report->count())
    return refuse("--report with --shard: a shard prints its part only; give --report to 'bingo-sim merge'");
  // Drawn card counts play as one column, in the seat of the first one's mode.
  if (!options.cardChoices.empty()) mode = options.cardChoices.front();
  // One mode replaces the default list of three; when `mode` is still 0 none of these lines
  // applies and all three are played. MakeSimTasks makes a set of blocks per entry, so drawn card
  // counts need exactly one entry here.
  if (mode == 1) options.modes = {LevelMode::CardByOne};
  if (mode == 2) options.modes = {LevelMode::CardByTow};
  if (mode == 4) options.modes = {LevelMode::CardByFour};
  const std::map<std::string, SpeedType> speeds{
      {"low", SpeedType::Low}, {"medium", SpeedType::Medium}, {"high", SpeedType::High}};
  // at() can't throw: the IsMember check admits only the map's keys, and the initial "low" is one
  // of them. A new speed must be added in both places.
  options.speed = speeds.at(speed);
  const std::map<std::string, ReportFormat> formats{
      {"table", ReportFormat::Table}, {"json", ReportFormat::Json}, {"csv", ReportFormat::Csv}};
  options.format = formats.at(format);
  options.progress = !noProgress;
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower limit
  // of 1.
  if (options.jobs == 0) options.jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  if (!shard.empty()) {
    int k = 0, n = 0;
    char slash = 0, rest = 0;
    // Three conversions mean K, one character and N with nothing behind them. The character is
    // read with %c and compared afterwards, so "2-4" is refused although it converts.
    if (std::sscanf(shard.c_str(), "%d%c%d%c", &k, &slash, &n, &rest) != 3 || slash != '/' || n < 1 || k < 1 || k > n ||
        n > 100000) {
      std::fprintf(stderr, "bingo-sim: --shard %s: expected K/N with 1 <= K <= N\n", shard.c_str());
      exitCode = 2;
      return std::nullopt;
    }
    // Typed 1-based, kept 0-based: "2/4" gives index 1 of 4.
    options.shardIndex = k - 1;
    options.shardCount = n;
  }
  if (options.days > 0) {
    // Each block is one player living the days.
    options.levels = options.players;
    // With both set to 1, BlockLevels returns 1, so each player becomes a task of its own:
    // --players 200 makes 200 units of work per mode. This overwrites `levels`, which from here on
    // counts players.
    options.playerLevels = 1;
    options.block = 1;
  }
  exitCode = 0;
  return options;
}

// Finds the two known days around `day` and interpolates between their shares. With D1 0.5 and D7
// 0.125, day 4 lies halfway, so the share is 0.5 * sqrt(0.25) = 0.25, where a straight line would
// give 0.3125.
double Retention(const SimOptions& o, int day) {
  if (day <= 0) return 1;
  // Log-linear between the known days (linear where a share is 0), the last slope after D30.
  const struct {
    int day;
    double share;
  } knots[] = {{0, 1}, {1, o.retention1}, {7, o.retention7}, {30, o.retention30}};
  // Starts at 1 so that knots[k - 1] exists, and stops at the last knot, so days after 30 keep the
  // stretch from 7 to 30 with `t` above 1. Day 53 gives t = 46 / 23 = 2.
  size_t k = 1;
  while (k + 1 < std::size(knots) && day > knots[k].day) ++k;
  const auto& a = knots[k - 1];
  const auto& b = knots[k];
  // Without the cast this would be an integer division, giving 0 for every day inside a stretch.
  const double t = static_cast<double>(day - a.day) / (b.day - a.day);
  double share = 0;
  // The logarithmic form needs both shares above 0: a zero at the start would be divided by, and a
  // zero at the end would drop the share to 0 right after the earlier knot.
  if (a.share > 0 && b.share > 0)
    share = a.share * std::pow(b.share / a.share, t);
  else
    share = a.share + (b.share - a.share) * t;
  // Needed when a straight line runs on past day 30: D7 0.2 and D30 0 would give -0.2 on day 53.
  return std::clamp(share, 0.0, 1.0);
}

// Adds up the shares until the sum passes `u`. With the defaults the bounds are 0.1, 0.35, 0.65,
// 0.9 and 1, so u = 0.5 gives 3 sessions.
int SessionsFor(const SimOptions& o, double u) {
  double below = 0;
  for (size_t i = 0; i < o.sessionCounts.size(); ++i) {
    below += i < o.sessionShares.size() ? o.sessionShares[i] : 0;
    // The last count is returned whatever the sum, because rounding may leave it slightly below 1
    // with `u` in the gap.
    if (u < below || i + 1 == o.sessionCounts.size()) return o.sessionCounts[i];
  }
  // Only reached when there are no counts at all.
  return 1;
}

// A weighted sum with no division, so it is a mean only while the shares add up to 1. The defaults
// give 0.1 + 0.5 + 0.9 + 1 + 0.5 = 3.
double MeanSessions(const SimOptions& o) {
  double mean = 0;
  for (size_t i = 0; i < o.sessionCounts.size() && i < o.sessionShares.size(); ++i)
    mean += o.sessionCounts[i] * o.sessionShares[i];
  return mean;
}

std::string SessionsText(const SimOptions& o) {
  // A single count is taken as fixed and its share is not looked at.
  if (o.sessionCounts.size() == 1) return fmt::format("{} sessions a day", o.sessionCounts.front());
  std::string shares;
  // Shows the shares after scaling, so "1=1,3=3" reads "1=0.25,3=0.75", followed by the mean 2.50.
  for (size_t i = 0; i < o.sessionCounts.size() && i < o.sessionShares.size(); ++i)
    shares += fmt::format("{}{}={:.2f}", i ? "," : "", o.sessionCounts[i], o.sessionShares[i]);
  return fmt::format("sessions a day drawn {} (mean {:.2f})", shares, MeanSessions(o));
}

// Capped at the run's levels, so a run of 300 levels with the default of 1000 is one player of
// 300.
int PlayerLevels(const SimOptions& options) {
  return options.playerLevels > 0 ? std::min(options.playerLevels, options.levels) : options.levels;
}

// A block must hold whole players, since each block is played by a process on its own. With
// `block` 1000 and 300 levels a player, (1000 + 299) / 300 = 4 players, so a block has 1200
// levels, or all of the run's levels if those are fewer.
int BlockLevels(const SimOptions& options) {
  if (options.block <= 0) return options.levels;
  // The lower limit of 1 keeps the division below from dividing by 0 when `levels` is 0. The
  // 64-bit type carries through the rounding, and the final cap at `levels` makes the result fit
  // an int again.
  const int64_t player = std::max(1, PlayerLevels(options));
  const int64_t players = (options.block + player - 1) / player;
  return static_cast<int>(std::min<int64_t>(players * player, options.levels));
}
