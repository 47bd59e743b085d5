// mox-devserver: parses its options and runs the local server until it is stopped.
#include "DevServer.h"
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

namespace {

std::string DefaultSecretFile() {
  // A relative XDG_CONFIG_HOME is ignored and HOME is tried next. With neither usable, the path is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::string(xdg) + "/bingo/secrets.json";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/bingo/secrets.json";
  return ".config/bingo/secrets.json";
}

}  // namespace

// An exception that escapes start-up ends the program with its message, which is what it should do.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  devserver::Options options;
  // Defaults are filled in before the options are declared, because capture_default_str() takes
  // the values at that moment for the help text.
  options.secretFile = DefaultSecretFile();
  options.check.appId = "mox.bingo.desktop";
  std::string fault = "none";
  // Seconds on the command line, milliseconds in the settings: 300 becomes 300000 once parsing is
  // done.
  int64_t windowSeconds = 300;

  CLI::App app{"mox-devserver: local stand-in for the maker's server (loopback only)"};
  app.add_option("--host", options.host, "Address to listen on: 127.0.0.1, ::1 or localhost")->capture_default_str();
  app.add_option("--port", options.port, "Port; 0 picks a free one (the address is the first output line)")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  app.add_option("--secret-file", options.secretFile, "JSON file with MOX_DEBUG_SECRET_KEY and MOX_RELEASE_SECRET_KEY")
      ->capture_default_str();
  app.add_option("--app-id", options.check.appId, "Expected caller (the game's appID); empty accepts any")
      ->capture_default_str();
  app.add_option("--time-window", windowSeconds, "Seconds a request's time may differ from the server's")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--fault", fault,
                 "Inject a fault: none, 500-body, 500-empty, delay, not-json, overflow, huge, huge-chunked, "
                 "bad-user-info, bad-remote-config")
      ->capture_default_str()
      ->check(CLI::IsMember({"none", "500-body", "500-empty", "delay", "not-json", "overflow", "huge", "huge-chunked",
                             "bad-user-info", "bad-remote-config"}));
  app.add_option("--delay-ms", options.delayMs, "How long the delay fault holds each answer")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_option("--read-timeout-ms", options.readTimeoutMs,
                 "A client silent this long (in a request or between kept-alive requests) is dropped")
      ->capture_default_str()
      ->check(CLI::Range(1, 600000));
  app.add_option("--request-deadline-ms", options.requestDeadlineMs,
                 "A client must send each whole request within this long of connecting or of its last answer")
      ->capture_default_str()
      ->check(CLI::Range(1, 600000));
  app.add_option("--max-connections", options.maxConnections, "Connections served at once; more wait their turn")
      ->capture_default_str()
      ->check(CLI::Range(1, 4096));
  // Returns from main for --help and for bad arguments, so nothing has been read or bound by then.
  CLI11_PARSE(app, argc, argv);

  options.check.timeWindowMs = windowSeconds * 1000;
  static const std::map<std::string, devserver::Fault> kFaults = {
      {"none", devserver::Fault::None},
      {"500-body", devserver::Fault::Status500WithBody},
      {"500-empty", devserver::Fault::Status500Empty},
      {"delay", devserver::Fault::Delay},
      {"not-json", devserver::Fault::NotJson},
      {"overflow", devserver::Fault::Overflow},
      {"huge", devserver::Fault::Huge},
      {"huge-chunked", devserver::Fault::HugeChunked},
      {"bad-user-info", devserver::Fault::BadUserInfo},
      {"bad-remote-config", devserver::Fault::BadRemoteConfig}};
  // at() throws for an unknown name; the IsMember list above prevents that as long as it and this
  // map hold the same names. A new fault needs an entry in both.
  options.fault = kFaults.at(fault);

  // Run() makes the same test with the same exit code; doing it here refuses a bad host before the
  // secret file is read.
  if (!devserver::DevServer::IsLoopback(options.host)) {
    std::fprintf(stderr, "mox-devserver: refusing to listen on '%s': only 127.0.0.1, ::1 or localhost are allowed\n",
                 options.host.c_str());
    return 2;
  }
  devserver::DevServer server(options);
  std::string error;
  if (!server.LoadSecrets(error)) {
    std::fprintf(stderr, "mox-devserver: %s\n", error.c_str());
    return 1;
  }

  // SIGINT / SIGTERM stop the server from a watcher thread (signal-safe: sigwait).
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Must come before any thread is started, because threads inherit the mask. A thread with these
  // signals unblocked could receive one, and the default action would end the process without a
  // clean stop. sigwait also needs them blocked.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread watcher([&] {
    int sig = 0;
    // The signal is taken in an ordinary thread and not in a signal handler, so Stop() may lock a
    // mutex and notify waiting threads. A signal that arrived before this call stays pending and
    // is picked up here.
    sigwait(&set, &sig);
    server.Stop();
  });
  const int code = server.Run();
  // A result of 0 means serving ended normally, which follows from the watcher having received its
  // signal and called Stop(). On failure it may still be waiting, and the join below would never
  // return.
  if (code != 0) {
    // Bind failed: wake the watcher so the process can end.
    pthread_kill(watcher.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread): it waits for it
  }
  // The watcher uses `server` and `set` by reference, so it has to finish before main returns and
  // destroys them.
  watcher.join();
  return code;
}
