// Temporary worlds, the local server and game runs for the end-to-end tests.
#include "GameRun.h"

#include "tests/support/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>

namespace e2e {

namespace {

// Runs the game through a shell command inside a private temporary folder and reads facts back
// from the text it printed. The same two secrets go into the folder's secrets file and to the
// server, so both sides hold matching ones. A test that wants a server calls StartServer before
// Run or RunText, because the address is read while the command is being built. The two parsers at
// the end need only the captured output.
constexpr const char* kDebugSecret = "E2eDebugSecret0001";
constexpr const char* kReleaseSecret = "E2eReleaseKey001";

void WritePrivate(const std::string& file, const std::string& text) {
  // The unnamed stream closes at the end of this statement, so the text is on file before the mode
  // changes.
  std::ofstream(file) << text;
  chmod(file.c_str(), 0600);
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  // A single quote can't stand inside a single-quoted shell word, so each one closes the word,
  // adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

GameRun::GameRun() {
  dir_ = testsupport::MakeTempDir("bingo-e2e").string();
  std::filesystem::create_directories(dir_ + "/config/bingo");
  chmod((dir_ + "/config/bingo").c_str(), 0700);
  const std::string secrets = std::string(R"({"MOX_DEBUG_SECRET_KEY": ")") + kDebugSecret +
                              R"(", "MOX_RELEASE_SECRET_KEY": ")" + kReleaseSecret + "\"}";
  WritePrivate(dir_ + "/config/bingo/secrets.json", secrets);
  // Picked once, so every run without a server is given the same address.
  closedUrl_ = "http://127.0.0.1:" + std::to_string(testsupport::DevServerProcess::UnusedPort());
}

GameRun::~GameRun() {
  // The server_ member is destroyed only after this body, so the server is stopped by hand before
  // its folder goes.
  StopServer();
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool GameRun::StartServer(std::vector<std::string> extraArgs) {
  if (server_.Start(kDebugSecret, kReleaseSecret, std::move(extraArgs))) return true;
  error_ = server_.Error();
  return false;
}

void GameRun::StopServer() { server_.Stop(); }

std::string GameRun::ServerUrl() const { return server_.Url().empty() ? closedUrl_ : server_.Url(); }

std::string GameRun::ServerLog() const { return server_.Log(); }

std::string GameRun::Script(const std::string& name) { return BINGO_SOURCE_DIR "/tests/e2e/scripts/" + name; }

GameResult GameRun::RunText(const std::string& script, const std::vector<std::string>& extraArgs) {
  const std::string file = dir_ + "/script.txt";
  // Each call overwrites the previous script; the stream is closed before the game opens the file.
  std::ofstream(file) << script;
  return Run(file, extraArgs);
}

GameResult GameRun::Run(const std::string& scriptFile, const std::vector<std::string>& extraArgs) {
  // A clean environment for the secrets: only the world's configuration folder provides them.
  std::string cmd =
      "env -u MOX_DEBUG_SECRET_KEY -u MOX_RELEASE_SECRET_KEY BINGO_RESOURCES=" + Quote(BINGO_SOURCE_DIR "/resources") +
      " XDG_CONFIG_HOME=" + Quote(dir_ + "/config");
  // These entries must come before the program name, where env still reads NAME=VALUE as an
  // assignment.
  for (const auto& e : environment) cmd += " " + Quote(e);
  cmd += " " + Quote(program) + (headless ? " --headless" : "") + " --fast --verbose --seed 7 --data-dir " +
         Quote(DataDir()) + " --server " + Quote(ServerUrl()) + " --script " + Quote(scriptFile);
  for (const auto& a : extraArgs) cmd += " " + Quote(a);
  // popen reads standard output only, so standard error is joined to it here.
  cmd += " 2>&1";
  GameResult r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  // Without a pipe the result keeps its exit code of -1 and empty output.
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
  const int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::vector<double> LoginAttemptTimes(const std::string& output) {
  static constexpr std::string_view kHead = "LoadingView: login attempt ";
  std::vector<double> times;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t head = line.find(kHead);
    if (head == std::string::npos) continue;
    const size_t at = line.find(" at ", head + kHead.size());
    // Lines reporting a failed attempt share the same head, so they are skipped and an attempt
    // counts once.
    if (at == std::string::npos || line.find(" failed", head) != std::string::npos) continue;
    times.push_back(std::strtod(line.c_str() + at + 4, nullptr));
  }
  return times;
}

std::vector<Balances> BalanceLines(const std::string& output) {
  std::vector<Balances> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    Balances b;
    // A line counts only when all three numbers parse; b is new for each line, so a partial match
    // leaves nothing behind.
    if (line.rfind("balances coin=", 0) == 0 &&
        std::sscanf(line.c_str(), "balances coin=%ld cash=%lf ticket=%d", &b.coin, &b.cash, &b.ticket) == 3)
      out.push_back(b);
  }
  return out;
}

}  // namespace e2e
