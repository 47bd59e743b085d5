// Temporary worlds, the local server and game runs for the end-to-end tests.
#include "GameRun.h"

#include <arpa/inet.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string_view>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

constexpr const char* kDebugSecret = "E2eDebugSecret0001";
constexpr const char* kReleaseSecret = "E2eReleaseKey001";

// A loopback port nothing listens on (bound, then released).
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 1;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

void WritePrivate(const std::string& file, const std::string& text) {
  std::ofstream(file) << text;
  chmod(file.c_str(), 0600);
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

GameRun::GameRun() {
  char pattern[] = "/tmp/bingo-e2e-XXXXXX";
  if (mkdtemp(pattern)) dir_ = pattern;
  std::filesystem::create_directories(dir_ + "/config/bingo");
  chmod((dir_ + "/config/bingo").c_str(), 0700);
  const std::string secrets = std::string(R"({"MOX_DEBUG_SECRET_KEY": ")") + kDebugSecret +
                              R"(", "MOX_RELEASE_SECRET_KEY": ")" + kReleaseSecret + "\"}";
  WritePrivate(dir_ + "/config/bingo/secrets.json", secrets);
  WritePrivate(dir_ + "/server-secrets.json", secrets);
  closedUrl_ = "http://127.0.0.1:" + std::to_string(ClosedPort());
}

GameRun::~GameRun() {
  StopServer();
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool GameRun::StartServer() {
  const std::string server = BINGO_BINARY_DIR "/app/mox-devserver";
  const std::string secretFile = dir_ + "/server-secrets.json";
  std::vector<std::string> args = {server, "--port", "0", "--secret-file", secretFile};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return false;
  }
  const int logFd = open((dir_ + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with the test, even on a crash
    dup2(out[1], STDOUT_FILENO);
    if (logFd >= 0) dup2(logFd, STDERR_FILENO);
    execv(server.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  if (logFd >= 0) close(logFd);
  if (pid < 0) {
    close(out[0]);
    error_ = "cannot start " + server;
    return false;
  }
  serverPid_ = pid;
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos) {
    if (poll(&p, 1, 15000) <= 0) break;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  const size_t nl = line.find('\n');
  if (nl == std::string::npos) {
    error_ = "no address line from the server; log: " + ServerLog();
    StopServer();
    return false;
  }
  url_ = line.substr(0, nl);
  return true;
}

void GameRun::StopServer() {
  if (serverPid_ <= 0) return;
  kill(serverPid_, SIGTERM);
  int status = 0;
  waitpid(serverPid_, &status, 0);
  serverPid_ = -1;
  url_.clear();
}

std::string GameRun::ServerUrl() const { return url_.empty() ? closedUrl_ : url_; }

std::string GameRun::ServerLog() const {
  std::ifstream in(dir_ + "/server.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string GameRun::Script(const std::string& name) { return BINGO_SOURCE_DIR "/tests/e2e/scripts/" + name; }

GameResult GameRun::RunText(const std::string& script, const std::vector<std::string>& extraArgs) {
  const std::string file = dir_ + "/script.txt";
  std::ofstream(file) << script;
  return Run(file, extraArgs);
}

GameResult GameRun::Run(const std::string& scriptFile, const std::vector<std::string>& extraArgs) {
  // A clean environment for the secrets: only the world's configuration folder provides them.
  std::string cmd =
      "env -u MOX_DEBUG_SECRET_KEY -u MOX_RELEASE_SECRET_KEY BINGO_RESOURCES=" + Quote(BINGO_SOURCE_DIR "/resources") +
      " XDG_CONFIG_HOME=" + Quote(dir_ + "/config") + " " + Quote(BINGO_BINARY_DIR "/app/bingo") +
      " --headless --fast --seed 7 --data-dir " + Quote(DataDir()) + " --server " + Quote(ServerUrl()) + " --script " +
      Quote(scriptFile);
  for (const auto& a : extraArgs) cmd += " " + Quote(a);
  cmd += " 2>&1";
  GameResult r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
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
    if (at == std::string::npos || line.find(" failed", head) != std::string::npos) continue;
    times.push_back(std::strtod(line.c_str() + at + 4, nullptr));
  }
  return times;
}

}  // namespace e2e
