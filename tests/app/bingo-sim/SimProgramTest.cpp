// The bingo-sim program: the same seed gives the same report, another seed another one; a mode
// run alone gives the figures it gives among the others; the report holds together; options
// are checked; no progress bar when stderr is not a terminal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// What one run of the program leaves behind, copied into memory so that a later run can overwrite
// the files it came from.
struct SimRun {
  // Real exit statuses are never negative, so -1 marks a command that did not end by a normal
  // exit.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Gives each test its own temporary folder, through which the program's two output streams reach
// the test. Runs within one test share the same two files, so they must follow one another.
class SimProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's in place, so it needs this string's own
    // writable buffer, and dir_ can be set only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "bingo-sim-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed clean-up does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs the program through the shell and waits for its end. `args` goes in unquoted so that the
  // shell splits it into options; a path within it must bring its own quotes, as the resources
  // test does. Both streams go to files, so stderr is not a terminal during a run.
  SimRun Sim(const std::string& args) {
    const std::string program = std::string(BINGO_BINARY_DIR) + "/app/bingo-sim";
    const auto outFile = dir_ / "out.txt";
    const auto errFile = dir_ / "err.txt";
    const std::string command =
        "'" + program + "' " + args + " >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
    SimRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256, and WEXITSTATUS turns it back into 1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read(outFile);
    run.err = Read(errFile);
    return run;
  }
  // A file that cannot be opened reads as an empty string, without an error.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
};

}  // namespace

TEST_F(SimProgram, SameSeedSameReport) {
  // The reports are compared as whole texts, so anything that changes between runs, such as a time
  // stamp, would break this test.
  const SimRun a = Sim("--levels 60 --seed 7 --format json");
  const SimRun b = Sim("--levels 60 --seed 7 --format json");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_TRUE(a.err.empty()) << "no progress bar or log lines when stderr is not a terminal: " << a.err;
  const SimRun c = Sim("--levels 60 --seed 8 --format json");
  ASSERT_EQ(c.exitCode, 0) << c.err;
  EXPECT_NE(a.out, c.out) << "another seed plays other levels";
  // The other two formats are repeated with a speed and a miss rate set, so those options must
  // follow the seed too.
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
  // Fatal on a wrong count, because the loop below indexes three modes and reading past the end of
  // a const JSON array is undefined.
  ASSERT_EQ(report["modes"].size(), 3u);
  // Cards per mode in the report's order; the same numbers serve below as the ticket prices.
  const int cards[3] = {1, 2, 4};
  for (int m = 0; m < 3; ++m) {
    const auto& mode = report["modes"][static_cast<size_t>(m)];
    EXPECT_EQ(mode["cards"], cards[m]);
    EXPECT_EQ(mode["levels"], 60);
    EXPECT_LE(mode["ballsPerLevel"].get<double>(), 30.0);
    EXPECT_GT(mode["ballsPerLevel"].get<double>(), 10.0);
    EXPECT_GE(mode["cardsFinished"].get<double>(), 0.0);
    EXPECT_LE(mode["cardsFinished"].get<double>(), 1.0);
    // An upper bound, not an equality; the small slack takes up rounding in the per-card average.
    EXPECT_LE(mode["linesPerCard"].get<double>() * cards[m], mode["linesPerLevel"].get<double>() + 1e-6);
    const double cash = mode["cashPerLevel"].get<double>();
    // The level's cash must split into these three sources with nothing left over or counted
    // twice: 0.5 from cells, 1.2 base and 0.8 from multipliers have to show as 2.5.
    const double parts = mode["cellCashPerLevel"].get<double>() + mode["settlementBasePerLevel"].get<double>() +
                         mode["settlementMultiplierPerLevel"].get<double>();
    EXPECT_NEAR(cash, parts, 1e-4);
    // For example, 10 cash per level in the four-card mode must show as 2.5 per ticket.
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
  // Compared without tolerance, so the four-card levels must not depend on whether the one-card
  // and two-card modes were played before them.
  EXPECT_EQ(alone["modes"][0], report["modes"][2]);
}

TEST_F(SimProgram, BotChoicesShowInTheReport) {
  // Later options are appended to a fixed seed and mode, so the figures differ only through them.
  // The check is an EXPECT because a fatal assertion cannot be used in a lambda that returns a
  // value.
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
  // The multiplier part is what comes on top of the base: a base of 1 paid twofold adds 1,
  // threefold adds 2. Being strictly greater therefore needs some settlements above twofold.
  EXPECT_GT(always["settlementMultiplierPerLevel"].get<double>(), always["settlementBasePerLevel"].get<double>())
      << "every multiple is at least 2";
  const auto blind = figures("--miss 1");
  EXPECT_EQ(blind["linesPerLevel"].get<double>(), 0.0) << "a bot that taps nothing wins no line";
  EXPECT_EQ(blind["coinsPerLevel"].get<double>(), 0.0);
  // With no line won nothing ends a level early, so the average is exactly the full thirty balls.
  EXPECT_EQ(blind["ballsPerLevel"].get<double>(), 30.0);
  const auto fast = figures("--speed high");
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
  // More than half a card per level over 120 levels is over 60 cards, twice the daily limit of
  // thirty, so the one-day run below has enough cards for the limit to bind.
  ASSERT_GT(won, 0.5);
  EXPECT_GT(roomy["scratchCoinsPerLevel"].get<double>() + roomy["scratchCashPerLevel"].get<double>(), 0.0);
  EXPECT_NEAR(roomy["scratchedPerLevel"].get<double>(), won, 1e-6) << "every card won is scratched";
  // Thirty scratches a day (the shipped table), all 120 levels in one day: the limit binds.
  const auto tight = figures("--levels-per-day 1000");
  // Thirty scratches spread over 120 levels make 0.25 per level.
  EXPECT_NEAR(tight["scratchedPerLevel"].get<double>(), 30.0 / 120, 1e-6);
  EXPECT_GT(tight["scratchVideosPerLevel"].get<double>(), 0.0) << "free scratches run out during a day";
  const auto audit = figures("--audit");
  EXPECT_EQ(audit["scratchedPerLevel"].get<double>(), 0.0);
  EXPECT_EQ(audit["scratchCoinsPerLevel"].get<double>(), 0.0);
}

TEST_F(SimProgram, PlaysTheTablesOfAnotherResourcesFolder) {
  // Holds a copy of the Config tables, so the edits below leave the source tree untouched.
  const auto resources = dir_ / "resources";
  std::filesystem::create_directories(resources / "Config");
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" / "Config"))
    std::filesystem::copy_file(entry.path(), resources / "Config" / entry.path().filename());
  // The ordered JSON type keeps the table's keys in their file order when it is written back.
  auto system = nlohmann::ordered_json::parse(Read(resources / "Config" / "SystemConfig.json"));
  system["LevelBallAmount"]["Value"] = 12;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(resources / "Config" / "SystemConfig.json") << system.dump(2);
  // A bot that misses everything plays each level to its last ball, so the average shows the
  // edited amount, 12, directly.
  const SimRun run = Sim("--levels 20 --mode 1 --miss 1 --format json --resources '" + resources.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["modes"][0]["ballsPerLevel"].get<double>(), 12.0);

  system["LevelBallAmount"]["Value"] = 99;  // more balls than the pool holds
  std::ofstream(resources / "Config" / "SystemConfig.json") << system.dump(2);
  const SimRun broken = Sim("--levels 5 --resources '" + resources.string() + "'");
  // The bad table must end the run with an error that names the table and the row, not just a
  // failure.
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("Config/SystemConfig, row \"LevelBallAmount\""), std::string::npos) << broken.err;
}

TEST_F(SimProgram, OptionsAreChecked) {
  const SimRun help = Sim("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--levels", "--mode", "--speed", "--seed", "--reaction", "--miss", "--audit", "--format"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // One bad value per run, among them numbers just outside their range: zero levels, a miss rate
  // above 1 and a negative reaction.
  for (const char* bad : {"--mode 3", "--speed turbo", "--levels 0", "--miss 1.5", "--format xml", "--reaction -1"}) {
    const SimRun run = Sim(bad);
    EXPECT_NE(run.exitCode, 0) << bad;
    // A refused option must leave stdout empty, so that a reader of the report gets no partial
    // one.
    EXPECT_TRUE(run.out.empty()) << bad;
  }
}
