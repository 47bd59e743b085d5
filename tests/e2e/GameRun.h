// End-to-end runs of the game: a private world per test (a temporary folder with the data
// folder, a configuration folder holding the signing secrets, the server's secret file),
// mox-devserver on a free loopback port when the test wants it, and `bingo --headless --fast
// --script FILE` run against it with its output captured. Everything is removed and the
// server stopped when the object goes.
#pragma once

#include "tests/support/DevServerProcess.h"

#include <string>
#include <vector>

namespace e2e {

struct GameResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

class GameRun {
 public:
  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Starts mox-devserver with the world's secrets and any extra options; false (see Error())
  // when it doesn't come up.
  bool StartServer(std::vector<std::string> extraArgs = {});
  void StopServer();
  // The server's base address; a closed loopback port when no server runs.
  std::string ServerUrl() const;
  const std::string& Error() const { return error_; }
  std::string ServerLog() const;

  // Runs the game on a script file with --server ServerUrl() and the world's folders.
  GameResult Run(const std::string& scriptFile, const std::vector<std::string>& extraArgs = {});
  // The same for script text written to a file in the world.
  GameResult RunText(const std::string& script, const std::vector<std::string>& extraArgs = {});

  // How Run starts the game: headless (the default) or drawing offscreen, which program file,
  // and extra NAME=VALUE environment entries.
  bool headless = true;
  std::string program = BINGO_BINARY_DIR "/app/bingo";
  std::vector<std::string> environment;

  const std::string& Dir() const { return dir_; }
  std::string DataDir() const { return dir_ + "/data"; }

  // A script shipped under tests/e2e/scripts/.
  static std::string Script(const std::string& name);

 private:
  std::string dir_, error_, closedUrl_;
  testsupport::DevServerProcess server_;
};

// Game times (seconds) of the "LoadingView: login attempt N at T s" lines in a run's output.
std::vector<double> LoginAttemptTimes(const std::string& output);

// One "balances coin=C cash=X ticket=T" line of a script's output.
struct Balances {
  long coin = -1;
  double cash = -1;
  int ticket = -1;
};
// The balances lines the script printed, in order.
std::vector<Balances> BalanceLines(const std::string& output);

}  // namespace e2e
