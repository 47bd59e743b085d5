// Runs mox-devserver for a test: a private secret file in a fresh temporary folder, port 0,
// the address read from the server's first output line, its log kept in a file, and the
// process stopped (SIGTERM, then reaped) when the object goes.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class DevServerProcess {
 public:
  DevServerProcess() = default;
  ~DevServerProcess();
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  // Starts the server with these extra options; false (with `Error()`) when it doesn't come up.
  bool Start(const std::string& debugSecret, const std::string& releaseSecret, std::vector<std::string> extraArgs = {});
  void Stop();
  const std::string& Url() const { return url_; }
  // The server's process id (-1 when it isn't running).
  int Pid() const { return pid_; }
  const std::string& Error() const { return error_; }
  // What the server has logged so far.
  std::string Log() const;
  // Runs the server program with these options to its end; returns its exit status.
  static int RunToEnd(const std::vector<std::string>& args, std::string& output);
  // A loopback port that nothing listens on (just released).
  static int UnusedPort();

 private:
  int pid_ = -1;
  std::string dir_, url_, error_;
};

}  // namespace testsupport
