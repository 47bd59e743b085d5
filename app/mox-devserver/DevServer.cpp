// Request handling of the local server.
#include "DevServer.h"

#include "ConnectionGuard.h"
#include "ConnectionPool.h"
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>

namespace devserver {

namespace {

// System time rather than a steady clock, because the result is compared with the "time" a client
// put in its request as well as written into answers as "ts".
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Logs go to standard error so that standard output carries just the address line printed by
// Run(). One fprintf call writes the whole line, which keeps lines from different connection
// threads apart.
void LogLine(const std::string& text) {
  std::fprintf(stderr, "mox-devserver: %s\n", text.c_str());
  std::fflush(stderr);
}

constexpr int kMaxJsonDepth = 256;

std::string RandomHex(size_t n) {
  // One generator per thread, seeded on first use, so handlers running on different connection
  // threads need no lock here.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(kHex[rng() & 15]);
  return s;
}

// An ordered_json keeps insertion order, so the members go out exactly as assigned here. Both
// successes and refusals are built by this function; "ts" is a text, not a number.
nlohmann::ordered_json Envelope(int status, const std::string& msg, nlohmann::ordered_json data) {
  nlohmann::ordered_json e = nlohmann::ordered_json::object();
  e["status"] = status;
  e["msg"] = msg;
  e["data"] = std::move(data);
  e["ts"] = std::to_string(NowMs());
  e["linkTimeMs"] = 3;
  e["dataEncode"] = "";
  return e;
}

// A well-formed envelope of about 10 MB.
std::string HugeAnswer() {
  return R"({"status":200,"msg":"success","data":{"pad":")" + std::string(10 * 1024 * 1024, 'x') + R"("}})";
}

// A missing member, one of another kind and an empty text all give the fallback. find() on a value
// that is not an object returns end(), so such a param also ends in the fallback instead of
// throwing.
std::string Text(const nlohmann::ordered_json& param, const char* name, const std::string& fallback) {
  auto it = param.find(name);
  return it != param.end() && it->is_string() && !it->get<std::string>().empty() ? it->get<std::string>() : fallback;
}

}  // namespace

namespace {
// The HTTP server with a longer queue of connections waiting to be accepted: the library's
// own is 5, so a burst of clients would wait for their connection attempts to be retried.
class Listener final : public httplib::Server {
 public:
  // Calling listen() again on a listening socket replaces its backlog, so this works only once the
  // bind has created the socket; before that it returns false. The system may cap the number asked
  // for.
  bool WidenBacklog(int backlog) {
    const auto sock = svr_sock_.load();
    return sock != INVALID_SOCKET && ::listen(sock, backlog) == 0;
  }
};
constexpr int kBacklog = 1024;
}  // namespace

// The guard reads the deadline from options_, not from the moved-from parameter. That relies on
// options_ being declared before guard_ in the class, since members are initialised in declaration
// order. A deadline of zero or less becomes 1 ms.
DevServer::DevServer(Options options)
    : options_(std::move(options)),
      server_(std::make_unique<Listener>()),
      guard_(std::make_unique<ConnectionGuard>(std::chrono::milliseconds(std::max(1, options_.requestDeadlineMs)),
                                               [](const std::string& line) { LogLine(line); })) {}
// Defaulted here and not in the header, where Server and ConnectionGuard are just forward
// declarations: unique_ptr needs the complete types to delete them.
DevServer::~DevServer() = default;

bool DevServer::IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

// Call this before Run(), whose handlers read both secrets without a lock. The debug secret is
// required, while a missing release secret just logs a line.
bool DevServer::LoadSecrets(std::string& error) {
  const std::string& file = options_.secretFile;
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "no secret file at '" + file + "' (run tools/make-dev-secret.sh)";
    return false;
  }
  // Any permission bit for group or others refuses the file: 0640 leaves 040 after the mask and
  // fails, while 0600 and 0400 leave 0 and pass.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    error = "secret file '" + file + "' is accessible by other users; make it private (chmod 600)";
    return false;
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // it ends in the same error as a JSON array would.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) {
    error = "secret file '" + file + "' is not a JSON object";
    return false;
  }
  // A member that is not a string counts as absent, so a numeric debug key ends in the "has no
  // MOX_DEBUG_SECRET_KEY" error below.
  if (auto it = doc.find("MOX_DEBUG_SECRET_KEY"); it != doc.end() && it->is_string())
    debugSecret_ = it->get<std::string>();
  if (auto it = doc.find("MOX_RELEASE_SECRET_KEY"); it != doc.end() && it->is_string())
    releaseSecret_ = it->get<std::string>();
  if (debugSecret_.empty()) {
    error = "secret file '" + file + "' has no MOX_DEBUG_SECRET_KEY";
    return false;
  }
  if (releaseSecret_.empty()) LogLine("no MOX_RELEASE_SECRET_KEY: release-environment requests will be refused");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------------------------
void DevServer::Install() {
  server_->set_payload_max_length(64 * 1024);
  const int readMs = std::max(1, options_.readTimeoutMs);
  // The library takes whole seconds plus microseconds: 2500 ms becomes 2 s and 500000 us.
  server_->set_read_timeout(readMs / 1000, (readMs % 1000) * 1000);
  server_->set_write_timeout(readMs / 1000, (readMs % 1000) * 1000);
  // This setting takes whole seconds only, so the time is rounded up: 2000 ms gives 2, 2001 ms
  // gives 3, and 1 ms gives 1 instead of 0.
  server_->set_keep_alive_timeout(std::max(1, (readMs + 999) / 1000));
  server_->set_tcp_nodelay(true);  // small answers go out at once, not after the peer's delayed ACK
  server_->set_keep_alive_max_count(static_cast<size_t>(std::max(1, options_.keepAliveRequests)));
  const size_t maxConnections = static_cast<size_t>(std::max(1, options_.maxConnections));
  // The library owns the returned queue and asks for it when listening starts. The bound is
  // captured by value, so the factory does not depend on this function's locals.
  server_->new_task_queue = [maxConnections] { return new ConnectionPool(maxConnections); };

  // The request is whole once a handler runs; the time it takes to answer is not the client's.
  server_->set_logger(
      [this](const httplib::Request& req, const httplib::Response&) { guard_->Answered(req.remote_port); });

  // Shared by all four API routes: it applies early faults, checks content type, JSON and nesting,
  // has the envelope checked, then builds the data for the api. `path` is the release path even
  // for test requests; testEnv alone selects the secret.
  auto handle = [this](const std::string& path, bool testEnv, const httplib::Request& req, httplib::Response& res) {
    guard_->Answering(req.remote_port);
    // Faults first: they stand for a server in trouble, whatever was asked.
    switch (options_.fault) {
      case Fault::Status500WithBody:
        res.status = 500;
        res.set_content("internal server error (injected)", "text/plain");
        return;
      case Fault::Status500Empty:
        res.status = 500;
        return;
      case Fault::NotJson:
        res.status = 200;
        res.set_content("<html><body>not json</body></html>", "text/html");
        return;
      case Fault::Overflow:  // a number no 64-bit value holds
        res.status = 200;
        res.set_content(R"({"status":200,"msg":"success","data":{},"ts":"1","linkTimeMs":1e400})", "application/json");
        return;
      case Fault::Huge:  // a 10 MB answer, its length announced
        res.status = 200;
        res.set_content(HugeAnswer(), "application/json");
        return;
      case Fault::HugeChunked: {  // the same without a length, sent in pieces
        res.status = 200;
        auto text = std::make_shared<std::string>(HugeAnswer());
        // The library calls this provider while it writes the answer, after the handler has
        // returned, so the lambda shares ownership of the text. Offsets advance by 64 KiB: 160
        // full pieces, then a short last one, then done().
        res.set_chunked_content_provider("application/json", [text](size_t offset, httplib::DataSink& sink) {
          if (offset >= text->size()) {
            sink.done();
            return true;
          }
          const size_t n = std::min<size_t>(64 * 1024, text->size() - offset);
          return sink.write(text->data() + offset, n);
        });
        return;
      }
      case Fault::Delay: {
        std::unique_lock lock(mutex_);
        // Waiting on the condition releases mutex_, so other handlers go on, and lets Stop() cut
        // the delay short. The lock ends with this case's block, which matters because the
        // user-info branch locks the same mutex again. Afterwards the request is handled normally.
        stopping_.wait_for(lock, std::chrono::milliseconds(options_.delayMs), [this] { return stopped_; });
        break;
      }
      // The two "Bad" faults take effect further down, where they spoil a finished answer, so a
      // request must first pass every check to see them.
      case Fault::None:
      case Fault::BadUserInfo:
      case Fault::BadRemoteConfig:
        break;
    }

    // A refusal is still HTTP 200; the error code travels in the envelope's "status". The request
    // id stays empty for refusals made before the body has been parsed.
    auto reject = [&](int status, const std::string& reason, const std::string& requestId) {
      LogLine("rejected " + req.path + " from " + req.remote_addr + ": " + reason +
              (requestId.empty() ? "" : " (requestId " + requestId + ")"));
      res.status = 200;
      res.set_content(Envelope(status, reason, nlohmann::ordered_json::object()).dump(), "application/json");
    };

    const std::string contentType = req.get_header_value("Content-Type");
    // rfind with position 0 is a starts-with test: "application/json;charset=utf-8" passes and
    // "application/jsonp" does not.
    if (contentType != "application/json" && contentType.rfind("application/json;", 0) != 0) {
      reject(415, "Content-Type is not application/json", "");
      return;
    }
    // The checks below write values back as text, which recurses: deep nesting is refused.
    bool tooDeep = false;
    // The callback returns true even past the limit, so it drops no values and merely records the
    // depth. The 64 KiB body limit alone would still admit 32768 nested arrays.
    const auto envelope = nlohmann::ordered_json::parse(
        req.body,
        [&tooDeep](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
          if (depth > kMaxJsonDepth) tooDeep = true;
          return true;
        },
        false);
    if (envelope.is_discarded()) {
      reject(400, "the body is not JSON", "");
      return;
    }
    if (tooDeep) {
      reject(400, "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels", "");
      return;
    }
    // "/vextra-webapi-sdk/api/doCommonUserInfo" gives "doCommonUserInfo".
    const std::string api = path.substr(path.rfind('/') + 1);
    const std::string& secret = testEnv ? debugSecret_ : releaseSecret_;
    const CheckResult check = CheckEnvelope(envelope, api, secret, options_.check, NowMs());
    // Read before the check result is looked at so a refusal can be logged with its id. The
    // envelope may be malformed at this point, hence the tests for object, member and kind.
    const std::string requestId =
        envelope.is_object() && envelope.contains("requestId") && envelope["requestId"].is_string()
            ? envelope["requestId"].get<std::string>()
            : std::string();
    if (!check.ok) {
      reject(check.status, check.reason, requestId);
      return;
    }

    // operator[] on a const value requires the key to exist, so this line must stay behind the
    // check.ok test.
    const auto& param = envelope["param"];
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    const std::string channel = Text(param, "channel", "gp");
    // Everything that is not doCommonUserInfo gets the configuration answer in the else branch, so
    // a third route would need a branch of its own.
    if (api == "doCommonUserInfo") {
      const std::string device = Text(param, "androidID", "unknown");
      bool firstOpen = false;
      {
        std::lock_guard lock(mutex_);
        // insert() reports whether the device was new, which makes just its first accepted request
        // a first open. The set lives in memory and starts empty with each run; clients without an
        // androidID share the entry "unknown".
        firstOpen = knownDevices_.insert(device).second;
      }
      data["traceId"] = RandomHex(32);
      data["city"] = "Hong Kong";
      // The same device keeps its id within a run. The range is 10000000 to 99999999, which fits
      // an int: a hash of 90000005 leaves 5 and gives 10000005.
      data["userId"] = static_cast<int>(std::hash<std::string>{}(device) % 90000000 + 10000000);
      data["ip"] = req.remote_addr;
      data["channel"] = channel;
      data["adChannel"] = "organic";
      data["channelType"] = "store";
      data["isFirstOpen"] = firstOpen;
      data["sysUserId"] = "sys_" + device;
      data["useTime"] = "0";
      data["isMatched"] = false;
      data["registerDays"] = 0;
      data["isBindingUser"] = 0;
      data["adPlatform"] = "";
      data["userAdStatus"] = 0;
      data["userStatus"] = 1;
      data["unionSite"] = "";
      // Overwrites two valid members with a text and an object, leaving the rest intact, so a
      // client fails on kinds and not on missing members.
      if (options_.fault == Fault::BadUserInfo) {
        data["userId"] = "ten";
        data["isFirstOpen"] = {{"value", true}};
      }
    } else {
      data["isMatched"] = false;
      data["channel"] = channel;
      data["adChannel"] = "organic";
      data["adPlatform"] = "";
      data["channelType"] = "store";
      data["unionSite"] = "";
      data["config"] = {{"online_earn_switch", 1}, {"new_user_shield_ad_time", 120}, {"interstitial_interval", 60}};
      if (options_.fault == Fault::BadRemoteConfig) data["config"] = "online_earn_switch=1";
    }
    const std::string traceId = envelope.contains("traceId") ? envelope["traceId"].get<std::string>() : std::string();
    LogLine("answered " + req.path + " (requestId " + requestId + (traceId.empty() ? "" : ", traceId " + traceId) +
            ")");
    res.status = 200;
    res.set_content(Envelope(200, "success", std::move(data)).dump(), "application/json");
  };

  for (const char* path : {kUserInfoPath, kPayConfigPath}) {
    // The route lambdas outlive this loop, so they capture their own copies of the path and of
    // `handle`. The test route passes the release path too, so the prefix never reaches the api
    // name.
    const std::string release = path;
    const std::string test = std::string(kTestPrefix) + path;
    server_->Post(release,
                  [handle, release](const httplib::Request& q, httplib::Response& r) { handle(release, false, q, r); });
    server_->Post(test,
                  [handle, release](const httplib::Request& q, httplib::Response& r) { handle(release, true, q, r); });
  }
  // A readiness probe for scripts and tests; its payload is deliberately null.
  server_->Get("/health", [](const httplib::Request&, httplib::Response& res) {
    // This route bypasses `handle`, so it answers normally whichever fault is set.
    res.set_content(R"({"status":200,"msg":"ok","data":null})", "application/json");
  });
  // The library also calls this for other error statuses. Touching 404 alone keeps the injected
  // 500 answers as they are, including the empty one.
  server_->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    if (res.status == 404) {
      LogLine("no such path " + req.method + " " + req.path);
      res.set_content(Envelope(404, "no such api", nlohmann::ordered_json::object()).dump(), "application/json");
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------------------------
int DevServer::Run() {
  if (!IsLoopback(options_.host)) {
    LogLine("refusing to listen on '" + options_.host + "': only 127.0.0.1, ::1 or localhost are allowed");
    return 2;
  }
  // A fixed address keeps name resolution from choosing between IPv4 and IPv6.
  const std::string host = options_.host == "localhost" ? "127.0.0.1" : options_.host;
  Install();
  int port = options_.port;
  if (port == 0) {
    port = server_->bind_to_any_port(host);
    if (port <= 0) {
      LogLine("cannot bind " + host);
      return 1;
    }
  } else if (!server_->bind_to_port(host, port)) {
    LogLine("cannot bind " + host + ":" + std::to_string(port));
    return 1;
  }
  const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::printf("http://%s:%d\n", shown.c_str(), port);
  // Standard output is buffered when piped, and the call that serves blocks, so without the flush
  // a waiting script would not see the address.
  std::fflush(stdout);
  guard_->Start(port);
  // Has to come after the bind, which creates the socket. The cast holds because the constructor
  // always makes a Listener. A failure is logged and serving goes on.
  if (!static_cast<Listener&>(*server_).WidenBacklog(kBacklog))
    LogLine("cannot widen the queue of waiting connections; bursts of clients will be slow");
  const bool served = server_->listen_after_bind();
  guard_->Stop();
  return served ? 0 : 1;
}

void DevServer::Stop() {
  {
    // Setting the flag under the mutex keeps a delayed handler from missing the wake-up between
    // testing the flag and falling asleep. Those handlers must end, as the connection pool waits
    // for its threads when it shuts down.
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->stop();
}

}  // namespace devserver
