// The bingo-sim program: the same seed gives the same report, another seed another one; a mode
// run alone gives the figures it gives among the others; the report holds together; options
// are checked; no progress bar when stderr is not a terminal.
#include "tests/sim/SimProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

// Each test runs bingo-sim through the fixture's Sim with a line of options and checks the exit
// code, stdout and stderr it brings back. Most runs ask for JSON and compare figures either with a
// second run or with values worked out from the shipped tables, which stay untouched: tests that
// need other values write a copy under dir_ or pass --set. Many tests make the bot miss every tap
// or take no video, so that the outcome no longer depends on luck and can be compared exactly. An
// exit code of 1 stands for tables the game refuses, 2 for options or shard files that cannot be
// used.
TEST_F(SimProgram, SameSeedSameReport) {
  const SimRun a = Sim("--levels 60 --seed 7 --format json");
  const SimRun b = Sim("--levels 60 --seed 7 --format json");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_TRUE(a.err.empty()) << "no progress bar or log lines when stderr is not a terminal: " << a.err;
  // Only the seed differs from the first two runs, so a difference in the output can come from
  // nothing else.
  const SimRun c = Sim("--levels 60 --seed 8 --format json");
  ASSERT_EQ(c.exitCode, 0) << c.err;
  EXPECT_NE(a.out, c.out) << "another seed plays other levels";
  // The text formats get a run of their own with a fast, partly missing bot, so that random misses
  // are repeated from the seed as well.
  for (const char* format : {"table", "csv"}) {
    const SimRun t1 = Sim(std::string("--levels 20 --seed 3 --speed high --miss 0.2 --format ") + format);
    const SimRun t2 = Sim(std::string("--levels 20 --seed 3 --speed high --miss 0.2 --format ") + format);
    ASSERT_EQ(t1.exitCode, 0) << t1.err;
    EXPECT_EQ(t1.out, t2.out) << format;
  }
}

TEST_F(SimProgram, ReportHoldsTogether) {
  const SimRun all = Sim("--levels 60 --seed 11 --format json");
  ASSERT_EQ(all.exitCode, 0) << all.err;
  const auto report = nlohmann::json::parse(all.out);
  ASSERT_EQ(report["modes"].size(), 3u);
  // The report lists its modes in this order, and index 2 is read as the four-card mode further
  // down.
  const int cards[3] = {1, 2, 4};
  for (int m = 0; m < 3; ++m) {
    const auto& mode = report["modes"][static_cast<size_t>(m)];
    EXPECT_EQ(mode["cards"], cards[m]);
    EXPECT_EQ(mode["levels"], 60);
    // Thirty balls is the shipped level's whole supply; a level may end sooner, so the mean lies
    // at or below it.
    EXPECT_LE(mode["ballsPerLevel"].get<double>(), 30.0);
    EXPECT_GT(mode["ballsPerLevel"].get<double>(), 10.0);
    EXPECT_GE(mode["cardsFinished"].get<double>(), 0.0);
    EXPECT_LE(mode["cardsFinished"].get<double>(), 1.0);
    // The lines per card, taken over all cards of a level, may not exceed the level's lines; 1e-6
    // leaves room for rounded figures.
    EXPECT_LE(mode["linesPerCard"].get<double>() * cards[m], mode["linesPerLevel"].get<double>() + 1e-6);
    const double cash = mode["cashPerLevel"].get<double>();
    // The level's cash has exactly these four sources. A new source added to cashPerLevel has to
    // be added here too, or the sum falls short.
    const double parts = mode["cellCashPerLevel"].get<double>() + mode["settlementBasePerLevel"].get<double>() +
                         mode["settlementMultiplierPerLevel"].get<double>() +
                         mode["prizeWheelCashPerLevel"].get<double>();
    EXPECT_NEAR(cash, parts, 1e-4);
    // A level takes one ticket per card: 2.0 cash in a four-card level is 0.5 per ticket.
    EXPECT_NEAR(mode["cashPerTicket"].get<double>(), cash / cards[m], 1e-4) << "tickets cost 1, 2 or 4";
    EXPECT_GE(mode["durationMinSeconds"].get<double>(), 0.0);
    EXPECT_LE(mode["durationMinSeconds"].get<double>(), mode["durationMeanSeconds"].get<double>());
    EXPECT_LE(mode["durationMeanSeconds"].get<double>(), mode["durationMaxSeconds"].get<double>());
  }
  // A level that ends on its last ball lasts at least its thirty low-speed balls.
  EXPECT_GE(report["modes"][2]["durationMinSeconds"].get<double>(), 30 * 6.5 - 1e-6);

  // One mode alone plays the same levels as within the full run.
  const SimRun four = Sim("--levels 60 --seed 11 --mode 4 --format json");
  ASSERT_EQ(four.exitCode, 0) << four.err;
  const auto alone = nlohmann::json::parse(four.out);
  ASSERT_EQ(alone["modes"].size(), 1u);
  // The whole JSON objects are compared, so every figure must agree exactly. That holds only while
  // a mode's random draws do not depend on the modes played before it.
  EXPECT_EQ(alone["modes"][0], report["modes"][2]);
}

TEST_F(SimProgram, BotChoicesShowInTheReport) {
  // Runs one-card levels with the same seed each time, so two calls differ only by the options in
  // args. The exit code is checked with EXPECT because an ASSERT cannot be used in a lambda that
  // returns a value.
  const auto figures = [&](const std::string& args) {
    const SimRun run = Sim("--levels 80 --seed 5 --mode 1 --format json " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["modes"][0];
  };
  const auto never = figures("--double 0");
  EXPECT_EQ(never["settlementsDoubled"].get<double>(), 0.0);
  EXPECT_EQ(never["settlementMultiplierPerLevel"].get<double>(), 0.0);
  const auto always = figures("--double 1");
  EXPECT_EQ(always["settlementsDoubled"].get<double>(), 1.0);
  // The multiplier figure is what a multiple adds to the base: a base of 10 adds 10 at a multiple
  // of 2 and 20 at 3. The strict comparison therefore needs some multiple above 2 among the 80
  // levels.
  EXPECT_GT(always["settlementMultiplierPerLevel"].get<double>(), always["settlementBasePerLevel"].get<double>())
      << "every multiple is at least 2";
  const auto blind = figures("--miss 1");
  EXPECT_EQ(blind["linesPerLevel"].get<double>(), 0.0) << "a bot that taps nothing wins no line";
  EXPECT_EQ(blind["coinsPerLevel"].get<double>(), 0.0);
  // Without a single tap no level can end early, so the mean is the exact ball supply. Later tests
  // use --miss 1 for the same reason, to read LevelBallAmount back from the report.
  EXPECT_EQ(blind["ballsPerLevel"].get<double>(), 30.0);
  const auto fast = figures("--speed high");
  // The second run leaves --speed at its default and is otherwise the same.
  EXPECT_LT(fast["durationMeanSeconds"].get<double>(), figures("")["durationMeanSeconds"].get<double>());
  const auto audit = figures("--audit");
  EXPECT_EQ(audit["scratchCardsPerLevel"].get<double>(), 0.0);
}

TEST_F(SimProgram, ScratchCardsWonAreScratchedWithinTheDaysLimitAndTheirPrizesCounted) {
  const auto figures = [&](const std::string& args) {
    const SimRun run = Sim("--levels 120 --seed 3 --mode 4 --format json " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["modes"][0];
  };
  const auto roomy = figures("--levels-per-day 1");  // a new day after every level
  const double won = roomy["scratchCardsPerLevel"].get<double>();
  // Keeps the checks below from passing on nothing. More than 0.5 a level is more than 60 cards in
  // 120 levels, twice the thirty scratches of a day, so the limit in the next run has something to
  // cut off.
  ASSERT_GT(won, 0.5);
  EXPECT_GT(roomy["scratchCoinsPerLevel"].get<double>() + roomy["scratchCashPerLevel"].get<double>(), 0.0);
  EXPECT_NEAR(roomy["scratchedPerLevel"].get<double>(), won, 1e-6) << "every card won is scratched";
  // Thirty scratches a day (the shipped table), all 120 levels in one day: the limit binds.
  const auto tight = figures("--levels-per-day 1000");
  // 30 scratches over 120 levels give exactly 0.25 a level, however many cards were won beyond
  // that.
  EXPECT_NEAR(tight["scratchedPerLevel"].get<double>(), 30.0 / 120, 1e-6);
  EXPECT_GT(tight["scratchVideosPerLevel"].get<double>(), 0.0) << "free scratches run out during a day";
  // The audit player gets no scratch cards, so there is nothing to scratch and no prize to count.
  const auto audit = figures("--audit");
  EXPECT_EQ(audit["scratchedPerLevel"].get<double>(), 0.0);
  EXPECT_EQ(audit["scratchCoinsPerLevel"].get<double>(), 0.0);
}

TEST_F(SimProgram, PlaysTheTablesOfAnotherResourcesFolder) {
  const auto resources = dir_ / "resources";
  // Creates both folders at once; copy_file does not create the folder it copies into.
  std::filesystem::create_directories(resources / "Config");
  // All tables are copied, not just the changed one, because the run reads its whole configuration
  // from the given folder. copy_file takes regular files only and throws on a subfolder.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" / "Config"))
    std::filesystem::copy_file(entry.path(), resources / "Config" / entry.path().filename());
  // ordered_json writes the rows back in the order of the file, where plain json would sort them
  // by key.
  auto system = nlohmann::ordered_json::parse(Read(resources / "Config" / "SystemConfig.json"));
  system["LevelBallAmount"]["Value"] = 12;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program opens the table.
  std::ofstream(resources / "Config" / "SystemConfig.json") << system.dump(2);
  const SimRun run = Sim("--levels 20 --mode 1 --miss 1 --format json --resources '" + resources.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["modes"][0]["ballsPerLevel"].get<double>(), 12.0);

  system["LevelBallAmount"]["Value"] = 99;  // more balls than the pool holds
  std::ofstream(resources / "Config" / "SystemConfig.json") << system.dump(2);
  const SimRun broken = Sim("--levels 5 --resources '" + resources.string() + "'");
  // The value reaches the game's own table check, hence 1 and not the 2 of a malformed option; the
  // message has to name both the table and the row.
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("Config/SystemConfig, row \"LevelBallAmount\""), std::string::npos) << broken.err;
}

TEST_F(SimProgram, OptionsAreChecked) {
  const SimRun help = Sim("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--levels", "--mode", "--speed", "--seed", "--reaction", "--miss", "--audit", "--format"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // One bad value per option: an unknown mode, speed and format, and numbers outside their range.
  // Nothing may reach stdout, so that a script reading the report never takes an error for one.
  for (const char* bad : {"--mode 3", "--speed turbo", "--levels 0", "--miss 1.5", "--format xml", "--reaction -1"}) {
    const SimRun run = Sim(bad);
    EXPECT_NE(run.exitCode, 0) << bad;
    EXPECT_TRUE(run.out.empty()) << bad;
  }
}

TEST_F(SimProgram, BlocksGiveTheSameReportInAnyNumberOfProcesses) {
  const SimRun one = Sim("--levels 90 --block 40 --seed 4 --jobs 1 --format json");
  // 90 levels in blocks of 40 make three blocks per mode, enough for the three jobs to work at the
  // same time. The results still have to be put together in block order, whichever job ends first.
  const SimRun three = Sim("--levels 90 --block 40 --seed 4 --jobs 3 --format json");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(three.exitCode, 0) << three.err;
  EXPECT_EQ(one.out, three.out);
  const auto report = nlohmann::json::parse(three.out);
  for (const auto& mode : report["modes"]) EXPECT_EQ(mode["levels"], 90) << "blocks of 40, 40 and 10";

  // The first block is the player of a run without blocks.
  const SimRun first = Sim("--levels 40 --seed 4 --block 0 --jobs 1 --format json");
  // 40 levels in blocks of 40 are a single block, so this must equal the run with blocks turned
  // off, and --jobs 2 must not change it.
  const SimRun firstBlock = Sim("--levels 40 --block 40 --seed 4 --jobs 2 --format json");
  EXPECT_EQ(first.out, firstBlock.out);

  // Several versions of the tables: blocks of one version start while those of the one before
  // still run, each on its own version's tables.
  const std::string sweep =
      "--levels 30 --block 10 --mode 1 --miss 1 --seed 4 --format json "
      "--sweep SystemConfig.LevelBallAmount.Value=12:16:2 --jobs ";
  // The sweep gives 12, 14 and 16 balls, each with three blocks of ten levels. With four jobs the
  // first version's three blocks leave one job free, which takes up the second version early.
  const SimRun serial = Sim(sweep + "1");
  const SimRun spread = Sim(sweep + "4");
  ASSERT_EQ(spread.exitCode, 0) << spread.err;
  EXPECT_EQ(serial.out, spread.out);
  // A run with several versions puts its modes under "variants", one entry per version in sweep
  // order, instead of a single "modes" at the top.
  const auto variants = nlohmann::json::parse(spread.out)["variants"];
  ASSERT_EQ(variants.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(variants[i]["modes"][0]["ballsPerLevel"].get<double>(), 12.0 + 2.0 * static_cast<double>(i));
}

TEST_F(SimProgram, TableValuesCanBeSetAndSwept) {
  const auto balls = [](const nlohmann::json& mode) { return mode["ballsPerLevel"].get<double>(); };
  const SimRun set = Sim("--levels 10 --mode 1 --miss 1 --format json --set SystemConfig.LevelBallAmount.Value=12");
  ASSERT_EQ(set.exitCode, 0) << set.err;
  // The bot misses everything, so the ball count equals the value set: 12 proves that --set
  // reached the game's table.
  EXPECT_EQ(balls(nlohmann::json::parse(set.out)["modes"][0]), 12.0);

  const SimRun sweep =
      Sim("--levels 10 --mode 1 --miss 1 --format json --jobs 2 --sweep SystemConfig.LevelBallAmount.Value=10:14:2");
  ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
  const auto variants = nlohmann::json::parse(sweep.out)["variants"];
  // Both ends of the range are played: 10:14:2 gives 10, 12 and 14.
  ASSERT_EQ(variants.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(variants[i]["value"].get<double>(), 10.0 + 2.0 * static_cast<double>(i));
    EXPECT_EQ(balls(variants[i]["modes"][0]), 10.0 + 2.0 * static_cast<double>(i));
  }

  // Setting the shipped value plays exactly the shipped run: the copy sees every other table
  // of the folder too (the SDK's scratch-card table among them).
  const SimRun plain = Sim("--levels 20 --mode 4 --jobs 1 --format json");
  // The value is read from the shipped table rather than written here as a number, so the test
  // stays true when a designer changes it.
  const SimRun same =
      Sim("--levels 20 --mode 4 --jobs 1 --format json --set SystemConfig.LevelBallAmount.Value=" +
          std::to_string(nlohmann::json::parse(Read(std::filesystem::path(BINGO_SOURCE_DIR) /
                                                    "resources/Config/SystemConfig.json"))["LevelBallAmount"]["Value"]
                             .get<int>()));
  ASSERT_EQ(same.exitCode, 0) << same.err;
  EXPECT_EQ(Played(same), Played(plain));
  // Two runs that both missed the scratch-card table would also agree, so this makes sure that
  // cards really were scratched.
  EXPECT_GT(nlohmann::json::parse(same.out)["modes"][0]["scratchedPerLevel"].get<double>(), 0.0);

  // A value the game's own checks refuse fails the run as a broken table would.
  const SimRun refused = Sim("--levels 5 --set SystemConfig.LevelBallAmount.Value=99");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("LevelBallAmount"), std::string::npos) << refused.err;

  // Options refused before any level is played, each with a piece of the message it must give:
  // first the table, row, member and type of --set, then the form and the range of --sweep. The
  // last one asks for 1,000,001 values against a limit of 1000.
  const struct {
    const char* args;
    const char* message;
  } bad[] = {
      {"--set NoTable.1.X=3", "there is no table Config/NoTable"},
      {"--set SystemConfig.NoRow.Value=3", "has no row \"NoRow\""},
      {"--set SystemConfig.LevelBallAmount.NoMember=3", "has no member \"NoMember\""},
      {"--set SystemConfig.LevelBallAmount.Value=many", "expected a whole number, got string"},
      {"--set SystemConfig.Value", "is not TABLE.ROW.MEMBER=VALUE"},
      {"--sweep SystemConfig.LevelBallAmount.Value=14:10:1", "needs FROM <= TO and a positive STEP"},
      {"--sweep SystemConfig.LevelBallAmount.Value=1:2", "is not TABLE.ROW.MEMBER=FROM:TO:STEP"},
      {"--sweep SystemConfig.LevelBallAmount.Value=0:1e6:1", "more than 1000 values"},
  };
  for (const auto& b : bad) {
    const SimRun run = Sim(std::string("--levels 5 ") + b.args);
    // Exit code 2 marks a mistake in the options, unlike the 1 of the refused value above, so the
    // two stay apart for a calling script.
    EXPECT_EQ(run.exitCode, 2) << b.args;
    EXPECT_NE(run.err.find(b.message), std::string::npos) << b.args << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << b.args;
  }
}

TEST_F(SimProgram, ComparesAnotherResourcesFolder) {
  const auto resources = dir_ / "other";
  std::filesystem::create_directories(resources / "Config");
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" / "Config"))
    std::filesystem::copy_file(entry.path(), resources / "Config" / entry.path().filename());
  auto system = nlohmann::ordered_json::parse(Read(resources / "Config" / "SystemConfig.json"));
  system["LevelBallAmount"]["Value"] = 15;
  std::ofstream(resources / "Config" / "SystemConfig.json") << system.dump(2);

  // No ball is tapped, so each variant's ballsPerLevel is exactly its folder's LevelBallAmount,
  // and the two can be told apart by 30 and 15.
  const SimRun run = Sim("--levels 10 --mode 2 --miss 1 --format json --compare '" + resources.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto variants = nlohmann::json::parse(run.out)["variants"];
  ASSERT_EQ(variants.size(), 2u);
  // The shipped folder comes first as the one to compare with; the folder given to --compare
  // follows and carries its path as label.
  EXPECT_EQ(variants[0]["modes"][0]["ballsPerLevel"].get<double>(), 30.0);
  EXPECT_EQ(variants[1]["modes"][0]["ballsPerLevel"].get<double>(), 15.0);
  EXPECT_EQ(variants[1]["label"], resources.string());
}

TEST_F(SimProgram, HtmlReportIsOneSelfContainedPageWithItsCharts) {
  const auto page = dir_ / "report.html";
  const SimRun run =
      Sim("--levels 30 --jobs 2 --sweep SystemConfig.LevelBallAmount.Value=20:30:5 --report '" + page.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string html = Read(page);
  ASSERT_FALSE(html.empty());
  // Counts the places where the text occurs, moving on by one character after each hit; it ends
  // when find returns npos.
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_GT(count("class=\"chart sweep\""), 0u);
  // Three sweep values: histograms of each, three kinds for each of three modes.
  EXPECT_EQ(count("class=\"chart histogram\""), 27u);
  EXPECT_NE(html.find("lines per level, 4 cards"), std::string::npos);
  EXPECT_NE(html.find("Counted:"), std::string::npos) << "the page says which rewards it counts";
  // Each of these would make a browser load or open something outside the page, so the report
  // would no longer work as a single file.
  for (const char* outside : {"<script", "<link", "src=", "url(", "@import", "href="})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  // The only address on the page is the SVG namespace, which is a name, not a load.
  EXPECT_EQ(count("http"), count("xmlns=\"http://www.w3.org/2000/svg\""));
}

TEST_F(SimProgram, ShardsMergeIntoTheReportOfOneRun) {
  // Two sweep values and 70 levels in blocks of 20, 20, 20 and 10, so the shards have to share out
  // blocks of both versions and a short last one.
  const std::string run = "--levels 70 --block 20 --seed 9 --sweep SystemConfig.LevelBallAmount.Value=25:30:5";
  const SimRun whole = Sim(run + " --format json");
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  // This call also leaves shard1.json to shard3.json in dir_, which the merges below read, so it
  // has to come first.
  const SimRun merged = ShardedRun(run, 3);
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.out, whole.out);

  const SimRun missing =
      Sim("merge '" + (dir_ / "shard1.json").string() + "' '" + (dir_ / "shard3.json").string() + "'");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("2 of 3 shards given"), std::string::npos) << missing.err;
  std::string files;
  // All three shards are there and the second one comes again, so only the repetition can be the
  // reason for refusing.
  for (const char* shard : {"shard1.json", "shard2.json", "shard3.json", "shard2.json"})
    files += " '" + (dir_ / shard).string() + "'";
  const SimRun twice = Sim("merge" + files);
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_NE(twice.err.find("given twice"), std::string::npos) << twice.err;

  // Shard 1 of a run with another seed and no sweep. It fills the place of the missing first
  // shard, so the number of shards is right and the refusal must come from comparing the runs'
  // settings.
  const SimRun other = Sim("--levels 70 --block 20 --seed 10 --shard 1/3");
  std::ofstream(dir_ / "other.json") << other.out;
  const SimRun mixed = Sim("merge '" + (dir_ / "other.json").string() + "' '" + (dir_ / "shard2.json").string() +
                           "' '" + (dir_ / "shard3.json").string() + "'");
  EXPECT_EQ(mixed.exitCode, 2);
  EXPECT_NE(mixed.err.find("belongs to another run"), std::string::npos) << mixed.err;

  // Valid JSON without the content of a shard, so the refusal is about the content and not about
  // parsing.
  std::ofstream(dir_ / "junk.json") << "{\"hello\": 1}";
  const SimRun junk = Sim("merge '" + (dir_ / "junk.json").string() + "'");
  EXPECT_EQ(junk.exitCode, 2);
  EXPECT_NE(junk.err.find("is not a shard file"), std::string::npos) << junk.err;
}

// Works out from the shipped tables what a week of one-level days must pay, and compares it with
// the program's figures. The tables are read at run time, so new amounts need no change here.
TEST_F(SimProgram, ADayPaysItsSignInCardAndTheTasksItsLevelsComplete) {
  // One level a day for a week: every day claims its calendar card and the one-level tasks.
  const auto table = [&](const char* name) {
    return nlohmann::json::parse(Read(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" / "Config" / name));
  };
  const auto signin = table("SigninConfig.json"), tasks = table("TaskConfig.json"), pools = table("TaskPool.json"),
             rewards = table("TaskReward.json");
  // Indexed by the tables' RewardType: 1 is compared with the coins, 2 with the cash and 3 with
  // the tickets of the report.
  double byType[4] = {0, 0, 0, 0};
  int claims = 0, cards = 0, tasksADay = 0;
  const int days = 7;
  // Stops at the calendar's end if it has fewer than seven cards.
  for (int d = 1; d <= days && signin.contains(std::to_string(d)); ++d) {
    const auto& card = signin[std::to_string(d)];
    // A card has two reward places, and one with an amount of zero pays nothing. Both together are
    // still one claim.
    for (const char* n : {"1", "2"})
      if (card[std::string("Reward") + n].get<int>() > 0)
        byType[card[std::string("RewardType") + n].get<int>()] += card[std::string("Reward") + n].get<double>();
    ++claims;
    ++cards;
  }
  for (const auto& [key, task] : tasks.items()) {
    // One level a day completes only the tasks that ask for one level; the others never pay in
    // this run.
    if (task["Conditions"].get<int>() != 1) continue;
    // Follows the tables from the task's PoolID to the pool's row, and from that row's Reward1 to
    // the reward with its type and amount.
    const auto& reward =
        rewards[std::to_string(pools[std::to_string(task["PoolID"].get<int>())]["Reward1"].get<int>())];
    byType[reward["RewardType"].get<int>()] += days * reward["Reward"].get<double>();
    claims += days;
    ++tasksADay;
  }
  const SimRun run = Sim("--levels 7 --mode 1 --levels-per-day 1 --jobs 1 --format json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto mode = nlohmann::json::parse(run.out)["modes"][0];
  // Seven levels on seven days: the figure per level is also the figure per day, so the week's sum
  // is divided by days.
  EXPECT_NEAR(mode["dailyCoinsPerLevel"].get<double>(), byType[1] / days, 1e-4);
  EXPECT_NEAR(mode["dailyCashPerLevel"].get<double>(), byType[2] / days, 1e-4);
  EXPECT_NEAR(mode["dailyTicketsPerLevel"].get<double>(), byType[3] / days, 1e-4);
  EXPECT_NEAR(mode["dailyClaimsPerLevel"].get<double>(), static_cast<double>(claims) / days, 1e-4);

  // Past the calendar's last card only the tasks pay.
  const int calendar = static_cast<int>(signin.size());
  const SimRun longer =
      Sim("--levels " + std::to_string(calendar + 5) + " --mode 1 --levels-per-day 1 --jobs 1 --format json");
  const auto later = nlohmann::json::parse(longer.out)["modes"][0];
  // Times the number of levels, the mean becomes the number of claims. With a calendar of 7 cards
  // and 2 daily tasks, 12 days would give 7 + 12 * 2 = 31.
  EXPECT_NEAR(later["dailyClaimsPerLevel"].get<double>() * (calendar + 5), calendar + (calendar + 5) * tasksADay, 1e-3);
  EXPECT_EQ(cards, std::min(days, calendar));
}

TEST_F(SimProgram, TheFlyBoxComesByOverTheTimeOnTheMainView) {
  const auto figures = [&](const std::string& args) {
    const SimRun run = Sim("--levels 12 --mode 1 --jobs 1 --format json " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["modes"][0];
  };
  // One balloon a level when the player stays one interval on the main view and takes it.
  const auto every = figures("--home-seconds 120 --double 1");
  EXPECT_EQ(every["flyBoxesPerLevel"].get<double>(), 1.0);
  // Its cash is drawn from the table's range for the balloons taken so far.
  const auto flybox =
      nlohmann::json::parse(Read(std::filesystem::path(BINGO_SOURCE_DIR) / "resources/Config/FlyBox.json"));
  double low = 0, high = 0;
  // Adds up the smallest and largest cash of twelve balloons. For each one the first row whose
  // range holds the number already taken applies, and a negative MaxTimes leaves the range open at
  // the top.
  for (int taken = 0; taken < 12; ++taken)
    for (const auto& [key, row] : flybox.items())
      if (taken >= row["MinTimes"].get<int>() &&
          (row["MaxTimes"].get<int>() < 0 || taken <= row["MaxTimes"].get<int>())) {
        low += row["MinReward"].get<double>();
        high += row["MaxReward"].get<double>();
        break;
      }
  // The mean times twelve levels is the total cash, which must lie between the two sums; 1e-3
  // covers the rounding of the mean, enlarged twelve times.
  EXPECT_GE(every["flyBoxCashPerLevel"].get<double>() * 12, low - 1e-3);
  EXPECT_LE(every["flyBoxCashPerLevel"].get<double>() * 12, high + 1e-3);
  // Half an interval per visit adds up over visits: 12 * 60 s make six intervals, so six balloons
  // in twelve levels.
  EXPECT_EQ(figures("--home-seconds 60 --double 1")["flyBoxesPerLevel"].get<double>(), 0.5);
  EXPECT_EQ(figures("--home-seconds 120 --double 0")["flyBoxesPerLevel"].get<double>(), 0.0) << "no video, no cash";
  EXPECT_EQ(figures("--home-seconds 0 --double 1")["flyBoxCashPerLevel"].get<double>(), 0.0);
}

TEST_F(SimProgram, TheOnlineBoxOpensTheLuckyCardsWhenAStageEnds) {
  // A hundred levels a day keeps all ten levels within one day, so no change of day comes between
  // the stages.
  const auto figures = [&](const std::string& args) {
    const SimRun run = Sim("--levels 10 --mode 1 --jobs 1 --levels-per-day 100 --format json " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["modes"][0];
  };
  // Long enough on the main view for any stage: the cards open at every visit, and more than
  // once when a stage ended during the level before.
  const auto taken = figures("--home-seconds 900 --double 1");
  EXPECT_GT(taken["luckyGamesPerLevel"].get<double>(), 1.0);
  // Compared as JSON values, so not one game may be lost when every video is watched.
  EXPECT_EQ(taken["luckyWinsPerLevel"], taken["luckyGamesPerLevel"]) << "every game won through its video";
  EXPECT_GT(taken["luckyCoinsPerLevel"].get<double>() + taken["luckyCashPerLevel"].get<double>() +
                taken["luckyTicketsPerLevel"].get<double>(),
            0.0);
  const auto refused = figures("--home-seconds 900 --double 0");
  // The games open without a video too; only winning needs one. This keeps the zero wins below
  // from meaning that no game was played.
  EXPECT_GT(refused["luckyGamesPerLevel"].get<double>(), 1.0);
  EXPECT_EQ(refused["luckyWinsPerLevel"].get<double>(), 0.0) << "no video, no card turned";
  EXPECT_EQ(refused["luckyCoinsPerLevel"].get<double>(), 0.0);
  // One level and no time at home: the first stage ends during the level, after the last visit.
  const SimRun one = Sim("--levels 1 --mode 1 --jobs 1 --home-seconds 0 --format json");
  EXPECT_EQ(nlohmann::json::parse(one.out)["modes"][0]["luckyGamesPerLevel"].get<double>(), 0.0);
}

TEST_F(SimProgram, TheSdkSlotIsSpunAtTheMainViewWithItsCooldownAndVideos) {
  const auto figures = [&](const std::string& args) {
    const SimRun run = Sim("--levels 40 --mode 1 --jobs 1 --format json " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["modes"][0];
  };
  const auto watching = figures("--double 1");
  const double spins = watching["slotSpinsPerLevel"].get<double>();
  EXPECT_GT(spins, 0.0);
  EXPECT_LE(spins, 1.0) << "one spin a visit at the most";
  EXPECT_GT(watching["slotCoinsPerLevel"].get<double>() + watching["slotCashPerLevel"].get<double>(), 0.0);
  // A player who never watches a video stops at the first spin that asks for one.
  const auto never = figures("--double 0");
  // Strictly fewer, so at least one spin within the 40 levels must ask for a video.
  EXPECT_LT(never["slotSpinsPerLevel"].get<double>(), spins);
}
