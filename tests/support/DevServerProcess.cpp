// Starting and stopping mox-devserver from tests.
#include "tests/support/DevServerProcess.h"

#include "tests/support/TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the server program as a child process in two ways. Start forks it with its standard output
// on a pipe and its errors in a log file, then blocks until one full line has arrived, which
// becomes the URL. Stop ends and reaps that child, and the destructor calls it before deleting the
// folder that holds the secrets and the log. RunToEnd shares none of this state: it spawns a
// separate child, waits for it and hands back its output and exit status.
extern char** environ;

namespace testsupport {

namespace {
const char* ServerPath() { return BINGO_BINARY_DIR "/app/mox-devserver"; }

// The pointers refer to the strings in args, so args must outlive the result and stay unchanged;
// exec needs the closing null.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}
}  // namespace

DevServerProcess::~DevServerProcess() {
  Stop();
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool DevServerProcess::Start(const std::string& debugSecret, const std::string& releaseSecret,
                             std::vector<std::string> extraArgs) {
  try {
    dir_ = testsupport::MakeTempDir("mox-devserver-test").string();
  } catch (const std::exception& e) {
    error_ = e.what();
    return false;
  }
  const std::string secretFile = dir_ + "/secrets.json";
  {
    std::ofstream out(secretFile);
    out << R"({"MOX_DEBUG_SECRET_KEY": ")" << debugSecret << R"(", "MOX_RELEASE_SECRET_KEY": ")" << releaseSecret
        << "\"}";
  }
  chmod(secretFile.c_str(), 0600);

  std::vector<std::string> args = {ServerPath(), "--port", "0", "--secret-file", secretFile};
  for (auto& a : extraArgs) args.push_back(a);
  int out[2];
  // Close-on-exec drops both pipe ends at execv, while the copies dup2 makes lack the flag and
  // stay open in the server.
  if (pipe2(out, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return false;
  }
  const std::string logFile = dir_ + "/server.log";
  const int logFd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  auto argv = Argv(args);
  const pid_t pid = fork();
  if (pid == 0) {
    // The server ends with the test process, even when the test crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(out[1], STDOUT_FILENO);
    if (logFd >= 0) dup2(logFd, STDERR_FILENO);
    close(out[0]);
    execv(ServerPath(), argv.data());
    _exit(127);
  }
  // While the parent held this write end, read could not report end-of-file if the server died
  // before printing its line.
  close(out[1]);
  if (logFd >= 0) close(logFd);
  if (pid < 0) {
    close(out[0]);
    error_ = "cannot start " + std::string(ServerPath());
    return false;
  }
  pid_ = pid;
  // The first line is the address; wait for it (the server prints it once it listens).
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos) {
    // The 15 seconds apply to each wait, not to the whole start; a timeout, an error or
    // end-of-file leaves the line incomplete.
    if (poll(&p, 1, 15000) <= 0) break;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  const size_t nl = line.find('\n');
  if (nl == std::string::npos) {
    error_ = "no address line from the server; log: " + Log();
    Stop();
    return false;
  }
  url_ = line.substr(0, nl);
  return true;
}

void DevServerProcess::Stop() {
  // Makes repeated calls harmless, and keeps -1 from reaching kill, where it would address every
  // process the test may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string DevServerProcess::Log() const {
  std::ifstream in(dir_ + "/server.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int DevServerProcess::RunToEnd(const std::vector<std::string>& extra, std::string& output) {
  std::string dir;
  try {
    dir = testsupport::MakeTempDir("mox-devserver-run").string();
  } catch (const std::exception&) {
    return -1;
  }
  const std::string logFile = dir + "/out.log";
  std::vector<std::string> args = {ServerPath()};
  for (auto& a : extra) args.push_back(a);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the open action, since it copies whatever standard output is at that point.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  auto argv = Argv(args);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, ServerPath(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = -1;
  if (rc == 0) waitpid(pid, &status, 0);
  std::ifstream in(logFile);
  std::stringstream s;
  s << in.rdbuf();
  output = s.str();
  std::filesystem::remove_all(dir);
  // A server that exits with 3 gives 3; one ended by a signal, or never spawned, gives -1.
  return rc == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int DevServerProcess::UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back; if either call
  // fails the result is 0.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

}  // namespace testsupport
