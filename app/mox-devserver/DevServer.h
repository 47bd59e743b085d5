// mox-devserver: the local stand-in for the maker's server. It listens on loopback only,
// serves the user-info and pay-configuration requests under the release base and under
// "/testenv" (and GET /health for readiness), checks each signed envelope (see
// EnvelopeCheck.h) with that environment's secret, answers plausible data, and can inject
// faults for tests. Rejected requests get an error envelope and a log line (never the
// secret). Depends on: cpp-httplib, nlohmann json.
#pragma once

#include "EnvelopeCheck.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace devserver {

enum class Fault {
  None,
  Status500WithBody,
  Status500Empty,
  Delay,
  NotJson,
  Overflow,
  Huge,
  HugeChunked,
  BadUserInfo,     // a user info with members of the wrong kinds
  BadRemoteConfig  // a remote configuration whose config is a text
};

struct Options {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::string secretFile;  // JSON with MOX_DEBUG_SECRET_KEY and MOX_RELEASE_SECRET_KEY
  Fault fault = Fault::None;
  int delayMs = 30000;  // for Fault::Delay
  CheckSettings check;
  // Connection handling: a client that sends nothing for readTimeoutMs (in a request, or
  // between requests on a kept-alive connection) is dropped, and so is one that has not sent
  // a whole request within requestDeadlineMs of connecting or of its last answer, however
  // slowly its bytes trickle in; at most maxConnections are served at once, the rest wait
  // their turn; a connection serves at most keepAliveRequests.
  int readTimeoutMs = 2000;
  int requestDeadlineMs = 2000;
  int maxConnections = 512;
  int keepAliveRequests = 100;
};

class ConnectionGuard;

class DevServer {
 public:
  static constexpr const char* kUserInfoPath = "/vextra-webapi-sdk/api/doCommonUserInfo";
  static constexpr const char* kPayConfigPath = "/vextra-webapi-sdk/api/getPayOldClientConfig";
  static constexpr const char* kTestPrefix = "/testenv";

  explicit DevServer(Options options);
  ~DevServer();

  // True for the loopback addresses the server may bind: 127.0.0.1, ::1 and localhost.
  static bool IsLoopback(const std::string& host);
  // Reads the two secrets; false (with a message in `error`) for a missing file, one that
  // others may read, or one without the debug secret.
  bool LoadSecrets(std::string& error);
  // Binds, prints the address as the first line of standard output, then serves until
  // Stop(). Returns the process exit code.
  int Run();
  void Stop();

 private:
  struct Env;
  void Install();

  Options options_;
  std::string debugSecret_, releaseSecret_;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<ConnectionGuard> guard_;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::set<std::string> knownDevices_;
};

}  // namespace devserver
