// The bingo-sim program run as a child process in a private temporary folder, its standard
// output and error captured; shared by the simulator's program tests.
#pragma once

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

struct SimRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class SimProgram : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("bingo-sim-test"); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  SimRun Sim(const std::string& args) {
    const std::string program = std::string(BINGO_BINARY_DIR) + "/app/bingo-sim";
    const auto outFile = dir_ / "out.txt";
    const auto errFile = dir_ / "err.txt";
    const std::string command =
        "'" + program + "' " + args + " >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
    SimRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read(outFile);
    run.err = Read(errFile);
    return run;
  }

  // Plays `args` as `shards` shards, each written to dir_/shardK.json, and merges them (JSON).
  SimRun ShardedRun(const std::string& args, int shards) {
    std::string files;
    for (int k = 1; k <= shards; ++k) {
      const SimRun shard = Sim(args + " --shard " + std::to_string(k) + "/" + std::to_string(shards));
      EXPECT_EQ(shard.exitCode, 0) << shard.err;
      const auto file = dir_ / ("shard" + std::to_string(k) + ".json");
      std::ofstream(file) << shard.out;
      files += " '" + file.string() + "'";
    }
    return Sim("merge" + files + " --format json");
  }

  std::filesystem::path dir_;

 public:
  // A JSON report without the inputs it records (which name the values set, the folders and
  // their hashes): what it says about the play.
  static std::string Played(const SimRun& run) {
    auto j = nlohmann::json::parse(run.out, nullptr, false);
    if (j.is_discarded()) return "not JSON: " + run.out;
    j.erase("inputs");
    return j.dump(1);
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};
