// What a run was made from, in every output, and merge's check of it; sweeps that go on past a
// refused value, sweeps of two values, and the days as CSV.
#include "tests/sim/SimProgram.h"
#include "tests/support/TempDir.h"

#include "sim/SimInputs.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

// Builds a small folder with one table in a subfolder and one at the top, then changes one thing
// at a time and compares the hashes.
TEST(SimInputs, TheTablesHashFollowsEveryJsonFileAndNothingElse) {
  const testsupport::TempDir folder("bingo-sim-hash");
  const fs::path& dir = folder.Path();
  fs::create_directories(dir / "Config");
  std::ofstream(dir / "Config" / "A.json") << "{\"x\": 1}";
  std::ofstream(dir / "B.json") << "[]";
  const std::string first = TablesHash(dir);
  EXPECT_EQ(first.rfind("sha256:", 0), 0u);
  // The prefix "sha256:" has 7 characters and a 32-byte digest takes 64 hex digits, 71 in all.
  EXPECT_EQ(first.size(), 7u + 64u);
  EXPECT_EQ(TablesHash(dir), first) << "the same files, the same hash";
  std::ofstream(dir / "notes.txt") << "not a table";
  EXPECT_EQ(TablesHash(dir), first);
  // Opening the file again truncates it. The new text is as long as the old one, so only a hash
  // over the content, not one over names and sizes, can notice the change.
  std::ofstream(dir / "Config" / "A.json") << "{\"x\": 2}";
  const std::string changed = TablesHash(dir);
  EXPECT_NE(changed, first);
  // Moving a file to another name changes the hash though the bytes stay.
  fs::rename(dir / "B.json", dir / "C.json");
  // Compared with the hash taken just before the rename. The first hash would differ anyway
  // because of the edit to A.json.
  EXPECT_NE(TablesHash(dir), changed);
  EXPECT_TRUE(TablesHash(dir / "missing").empty() || TablesHash(dir / "missing") != first);
}

// Plays the same options once for each kind of output and looks for the same tables hash in all of
// them. The JSON report is checked field by field, and its hash is then the reference for the
// table, the CSV, the HTML page and the shard.
TEST_F(SimProgram, EveryOutputRecordsItsInputs) {
  const std::string run = "--levels 10 --mode 1 --jobs 1 --set SystemConfig.LevelBallAmount.Value=28 ";
  const json report = json::parse(Sim(run + "--format json").out);
  const json& inputs = report["inputs"];
  EXPECT_EQ(inputs["version"], kSimVersion);
  EXPECT_EQ(inputs["tablesHash"], TablesHash(fs::path(BINGO_SOURCE_DIR) / "resources"));
  EXPECT_EQ(inputs["sets"][0], "SystemConfig.LevelBallAmount.Value=28");
  EXPECT_EQ(fs::path(inputs["resources"].get<std::string>()), fs::path(BINGO_SOURCE_DIR) / "resources");
  const std::string hash = inputs["tablesHash"].get<std::string>();
  const SimRun table = Sim(run);
  EXPECT_NE(table.out.find("inputs: " + std::string(kSimVersion)), std::string::npos) << table.out;
  EXPECT_NE(table.out.find(hash), std::string::npos);
  EXPECT_NE(table.out.find("--set SystemConfig.LevelBallAmount.Value=28"), std::string::npos);
  const SimRun csv = Sim(run + "--format csv");
  // The inputs come before the CSV's own rows, on a line that starts with "# ", so the output has
  // to begin with that mark.
  EXPECT_EQ(csv.out.rfind("# ", 0), 0u);
  EXPECT_NE(csv.out.find(hash), std::string::npos);
  const auto page = dir_ / "r.html";
  ASSERT_EQ(Sim(run + "--report '" + page.string() + "'").exitCode, 0);
  EXPECT_NE(Read(page).find(hash), std::string::npos);
  // No --format is given here: a shard's output is JSON by itself, ready to be saved and merged.
  const SimRun shard = Sim(run + "--shard 1/2");
  EXPECT_EQ(json::parse(shard.out)["inputs"]["tablesHash"], hash);
}

TEST_F(SimProgram, MergeRefusesShardsOfOtherTables) {
  const auto other = dir_ / "other";
  fs::copy(fs::path(BINGO_SOURCE_DIR) / "resources", other, fs::copy_options::recursive);
  const std::string run = "--levels 40 --player-levels 10 --mode 1 --seed 5";
  // Played from the default tables and kept for the last part of the test, which needs a
  // well-formed shard to alter.
  const SimRun first = Sim(run + " --shard 1/2");
  // The tables as shipped in the copy: they merge.
  const SimRun moved = Sim(run + " --shard 2/2 --resources '" + other.string() + "'");
  std::ofstream(dir_ / "b.json") << moved.out;
  // Shard 1 is played again from the copied folder, so both halves of the merge were made from the
  // same place and the same tables.
  const SimRun firstThere = Sim(run + " --shard 1/2 --resources '" + other.string() + "'");
  std::ofstream(dir_ / "a2.json") << firstThere.out;
  const SimRun merged = Sim("merge '" + (dir_ / "a2.json").string() + "' '" + (dir_ / "b.json").string() + "'");
  EXPECT_EQ(merged.exitCode, 0) << merged.err;
  // A table changed under the same options: refused.
  auto system = json::parse(Read(other / "Config" / "SystemConfig.json"));
  // The edit happens after a2.json was written, so that shard keeps the hash of the unchanged
  // copy. The shard played next has the same folder, seed and options and differs from it in this
  // one value alone.
  system["FlyBoxInterval"]["Value"] = 119;
  std::ofstream(other / "Config" / "SystemConfig.json") << system.dump(2);
  const SimRun changed = Sim(run + " --shard 2/2 --resources '" + other.string() + "'");
  std::ofstream(dir_ / "c.json") << changed.out;
  const SimRun refused = Sim("merge '" + (dir_ / "a2.json").string() + "' '" + (dir_ / "c.json").string() + "'");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("its tables differ"), std::string::npos) << refused.err;
  // Another program's shard.
  auto older = json::parse(first.out);
  older["inputs"]["version"] = "bingo-sim 1";
  std::ofstream(dir_ / "old.json") << older.dump();
  // The altered shard is merged alone, so there is no second shard to disagree with: its version
  // is held against that of the running program.
  const SimRun old = Sim("merge '" + (dir_ / "old.json").string() + "'");
  EXPECT_EQ(old.exitCode, 2);
  EXPECT_NE(old.err.find("was written by bingo-sim 1"), std::string::npos) << old.err;
}

TEST_F(SimProgram, ASweepGoesOnPastARefusedValue) {
  // 80 balls exceed the pool of 75: that value is refused, the others are played.
  const std::string run = "--levels 10 --mode 1 --miss 1 --jobs 2 --sweep SystemConfig.LevelBallAmount.Value=70:80:5";
  const SimRun sweep = Sim(run + " --format json");
  ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
  const json variants = json::parse(sweep.out)["variants"];
  // 70:80:5 gives 70, 75 and 80. 75 equals the pool and is still played, so the limit is
  // inclusive. 80 keeps its row, with its value and the reason in "refused" but no "modes", and
  // the exit code of the sweep stays 0.
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants[0]["modes"][0]["ballsPerLevel"].get<double>(), 70);
  EXPECT_EQ(variants[1]["modes"][0]["ballsPerLevel"].get<double>(), 75);
  EXPECT_EQ(variants[2]["value"].get<double>(), 80);
  EXPECT_NE(variants[2]["refused"].get<std::string>().find("exceeds the ball pool"), std::string::npos);
  EXPECT_FALSE(variants[2].contains("modes"));
  EXPECT_NE(sweep.err.find("LevelBallAmount.Value = 80"), std::string::npos) << "the refusal is said once";
  EXPECT_NE(Sim(run).out.find("refused: configuration error"), std::string::npos);
  // Sharded, the refused row stays in its place.
  const SimRun merged = ShardedRun(run, 3);
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.out, sweep.out);
}

TEST_F(SimProgram, TwoSweepsPlayEveryPair) {
  const SimRun run =
      Sim("--levels 10 --mode 1 --miss 1 --jobs 3 --format json --sweep SystemConfig.LevelBallAmount.Value=20:30:10 "
          "--sweep SystemConfig.FlyBoxInterval.Value=60:120:60");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json variants = json::parse(run.out)["variants"];
  ASSERT_EQ(variants.size(), 4u);
  // The first sweep given is the outer loop and the second the inner one: 20 is played with 60 and
  // 120 before 30 is. "values" lists them in the order of the options, and ballsPerLevel shows
  // that the first one reached the play.
  const double pairs[4][2] = {{20, 60}, {20, 120}, {30, 60}, {30, 120}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(variants[i]["values"][0].get<double>(), pairs[i][0]);
    EXPECT_EQ(variants[i]["values"][1].get<double>(), pairs[i][1]);
    EXPECT_EQ(variants[i]["modes"][0]["ballsPerLevel"].get<double>(), pairs[i][0]);
  }
  const SimRun twice =
      Sim("--levels 2 --sweep SystemConfig.LevelBallAmount.Value=20:30:10 "
          "--sweep SystemConfig.LevelBallAmount.Value=20:22:1");
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_NE(twice.err.find("is given twice"), std::string::npos) << twice.err;
  // Three different paths, so the refusal is for their number and not for a repeated one.
  const SimRun three = Sim("--levels 2 --sweep A.b.c=1:2:1 --sweep A.b.d=1:2:1 --sweep A.b.e=1:2:1");
  EXPECT_EQ(three.exitCode, 2);
  EXPECT_NE(three.err.find("at most two"), std::string::npos) << three.err;
}

TEST_F(SimProgram, TheDaysComeAsCsvToo) {
  const SimRun run = Sim("--days 3 --players 2 --mode 2 --jobs 1 --format csv");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The leading newline makes the header match only at the start of a line. The substring below
  // skips it with at + 1, and the first getline then consumes the header.
  const size_t at = run.out.find("\ncards,day,players,sessions,levels");
  ASSERT_NE(at, std::string::npos) << run.out;
  std::istringstream days(run.out.substr(at + 1));
  std::string line;
  std::getline(days, line);
  int rows = 0;
  while (std::getline(days, line) && !line.empty()) {  // the segments' table follows
    ++rows;
    // Each row starts with the cards, the day and the players, so the first must begin with
    // "2,1,2.000000,". Using the row count as the day also proves that the days run from 1 upwards
    // without a gap.
    EXPECT_EQ(line.rfind("2," + std::to_string(rows) + ",2.000000,", 0), 0u) << line;
  }
  // Without this count the test would pass when no row follows the header, as the loop body would
  // never run.
  EXPECT_EQ(rows, 3);
}

TEST_F(SimProgram, TableValuesAreReachedAtAnyDepth) {
  // The SDK's withdraw table: a gear's cash inside the list of gears. A first gear of 500
  // cash is not started on the first day any more.
  const std::string days = "--days 2 --players 3 --mode 4 --jobs 3 --format json ";
  const json shipped = json::parse(Sim(days).out)["modes"][0]["cashOut"][0];
  // The comparison below rests on this: the first gear of the shipped table is started on day 1.
  // If that table changes, the test stops here instead of comparing with a wrong starting point.
  ASSERT_EQ(shipped["startDay"].get<double>(), 1.0);
  // The single quotes keep the shell from reading the brackets as a file pattern.
  const SimRun dearer = Sim(days + "--set 'MoxSDK/Configs/WithdrawConfig.Withdraws[0].Cash=500'");
  ASSERT_EQ(dearer.exitCode, 0) << dearer.err;
  const json gear = json::parse(dearer.out)["modes"][0]["cashOut"][0];
  EXPECT_EQ(gear["cash"].get<double>(), 500);
  EXPECT_NE(gear["startDay"].get<double>(), 1.0) << gear;
  // Swept at depth too, each value a number of its own.
  const SimRun swept = Sim(days + "--sweep 'MoxSDK/Configs/WithdrawConfig.Withdraws[0].Cash=1:401:400'");
  ASSERT_EQ(swept.exitCode, 0) << swept.err;
  const json variants = json::parse(swept.out)["variants"];
  ASSERT_EQ(variants.size(), 2u);
  EXPECT_EQ(variants[1]["value"].get<double>(), 401);
  EXPECT_EQ(variants[1]["modes"][0]["cashOut"][0]["cash"].get<double>(), 401);

  // One path for each way a lookup can fail: an index past the end, an unknown member, a value of
  // the wrong type, a name where an index belongs, and an unknown row. Each must exit with 2 and
  // name the part of the path or the value that was wrong.
  const struct {
    const char* set;
    const char* message;
  } bad[] = {
      {"MoxSDK/Configs/WithdrawConfig.Withdraws[99].Cash=5", "the list \"Withdraws\" has no element [99]"},
      {"MoxSDK/Configs/WithdrawConfig.Withdraws[0].Nope=5", "\"Withdraws[0]\" has no member \"Nope\""},
      {"MoxSDK/Configs/WithdrawConfig.Withdraws[0].Cash=\"five\"", "expected a whole number, got string"},
      {"MoxSDK/Configs/WithdrawConfig.Withdraws.x.Cash=5", "\"Withdraws\" is a list; \"x\" is not one of its indices"},
      {"MoxSDK/Configs/WithdrawConfig.Nothing[0].Cash=5", "has no row \"Nothing\""},
  };
  for (const auto& b : bad) {
    const SimRun run = Sim(days + "--set '" + b.set + "'");
    EXPECT_EQ(run.exitCode, 2) << b.set;
    EXPECT_NE(run.err.find(b.message), std::string::npos) << b.set << ": " << run.err;
  }
}
