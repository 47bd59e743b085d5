// The simulator's options: flags that the chosen kind of run would ignore are refused with one
// line, as are values the tables refuse and a table value set twice; the player model decides
// the figures and the units of work never do.
#include "tests/sim/SimProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST_F(SimProgram, FlagsTheRunWouldIgnoreAreRefusedInOneLine) {
  const std::string report = (dir_ / "r.html").string();
  const struct {
    std::string args;
    const char* message;
  } cases[] = {
      {"--levels 4 --players 5", "--players is for players over days"},
      {"--levels 4 --sessions 2", "--sessions is for players over days"},
      {"--levels 4 --session-levels 2", "--session-levels is for players over days"},
      {"--levels 4 --buyers 0.5", "--buyers is for players over days"},
      {"--days 2 --levels 10", "--levels plays levels"},
      {"--days 2 --levels-per-day 5", "--levels-per-day makes a day of levels"},
      {"--days 2 --player-levels 5", "--player-levels is for levels"},
      {"--days 2 --block 5", "--block is for levels"},
      {"--days 2 --sessions 0", "--sessions: a number of sessions from 1 to 24"},
      {"--days 2 --sessions 25", "--sessions: a number of sessions from 1 to 24"},
      {"--days 2 --sessions 2=0.5,2=0.5", "--sessions: expected N or N=SHARE"},
      {"--days 2 --sessions 1=0,2=1", "--sessions: expected N or N=SHARE"},
      {"--days 2 --sessions 30=1", "--sessions: expected N or N=SHARE"},
      {"--days 2 --sessions 2x", "--sessions: expected N or N=SHARE"},
      {"--days 2 --sessions ,", "--sessions: expected N or N=SHARE"},
      {"--levels 4 --shard 1/2 --report " + report, "--report with --shard"},
      {"--levels 4 --seed -1", "--seed: expected a whole number"},
      {"--levels 4 --seed 12x", "--seed: expected a whole number"},
      {"--levels 4 --seed 99999999999999999999", "--seed: expected a whole number"},
      {"--levels 4 --mode 3", "--mode"},
      {"--levels 4 --set SystemConfig.LevelBallAmount.Value=20 --set SystemConfig.LevelBallAmount.Value=25",
       "is given twice"},
      {"--levels 4 --set SystemConfig.LevelBallAmount.Value=20 --sweep SystemConfig.LevelBallAmount.Value=20:24:2",
       "is both set and swept"},
      // The game's own table check refuses the value: its message, once.
      {"--levels 4 --set SystemConfig.LevelBallAmount.Value=99 --jobs 1", "LevelBallAmount"},
      {"--levels 4 --set SystemConfig.LevelBallAmount.Value=99 --jobs 3", "LevelBallAmount"},
  };
  for (const auto& c : cases) {
    const SimRun run = Sim(c.args);
    EXPECT_NE(run.exitCode, 0) << c.args;
    EXPECT_TRUE(run.out.empty()) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << c.args << ": " << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(report));
  // Each of these is accepted where it belongs.
  for (const char* fine : {"--levels 2 --seed 0 --mode 1", "--days 1 --players 1 --sessions 1 --session-levels 1",
                           "--days 1 --players 1 --sessions 1=1,24=3 --session-levels 1",
                           "--levels 2 --player-levels 1 --block 1 --mode 1"}) {
    const SimRun run = Sim(std::string(fine) + " --jobs 1");
    EXPECT_EQ(run.exitCode, 0) << fine << ": " << run.err;
  }
}

TEST_F(SimProgram, FiguresFollowThePlayerModelAndNeverTheBlocks) {
  // Four players of 30 levels: the report is the same however the levels are cut into blocks
  // (a block that would split a player is rounded up to whole players).
  const std::string run = "--levels 120 --player-levels 30 --seed 6 --mode 4 --format json";
  const SimRun reference = Sim(run + " --jobs 1 --block 0");
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  for (const char* block : {"1", "29", "30", "45", "60", "1000"}) {
    const SimRun cut = Sim(run + " --jobs 3 --block " + block);
    ASSERT_EQ(cut.exitCode, 0) << block << ": " << cut.err;
    EXPECT_EQ(cut.out, reference.out) << "--block " << block;
  }
  // The player model does change the figures: one player over all 120 levels meets the daily
  // scratch limit and the calendar differently from four fresh players.
  const SimRun onePlayer = Sim("--levels 120 --player-levels 0 --seed 6 --mode 4 --format json --jobs 1");
  ASSERT_EQ(onePlayer.exitCode, 0) << onePlayer.err;
  const auto four = nlohmann::json::parse(reference.out)["modes"][0];
  const auto one = nlohmann::json::parse(onePlayer.out)["modes"][0];
  EXPECT_NE(four["dailyClaimsPerLevel"], one["dailyClaimsPerLevel"]);
  // The first player of a run is the player of a run of its levels alone.
  const SimRun first = Sim("--levels 30 --seed 6 --mode 4 --format json --jobs 1");
  EXPECT_EQ(nlohmann::json::parse(first.out)["modes"][0]["levels"], 30);
}
