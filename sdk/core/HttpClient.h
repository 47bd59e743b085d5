// HTTP transfers, polled from the frame loop (Input stage) so that every completion is seen on
// the main thread. Two backends share this interface: libcurl's multi interface on the
// desktop (HttpClient.cpp: TLS peer and host verification on, a CA bundle may be given as a
// setting, only http and https, no redirects followed) and the browser's fetch in the
// WebAssembly build (HttpClientFetch.cpp: the browser checks TLS and sends only same-page
// rules allow). Depends on: libcurl or emscripten's fetch, engine frame systems and log.
#pragma once

#include "engine/app/FrameSystem.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Mox::SDK {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::string body;                  // POST only; sent as is
  std::vector<std::string> headers;  // "Name: value"
  double timeoutSeconds = 10;
  std::string caFile;  // empty: the system's CA store
  // A longer answer fails the transfer with an error instead of filling memory.
  size_t maxAnswerBytes = kMaxAnswerBytes;
  static constexpr size_t kMaxAnswerBytes = 1024 * 1024;
};

struct HttpResult {
  bool transportOk = false;  // false: no HTTP answer (refused, time-out, TLS failure, ...)
  long status = 0;           // HTTP status code, 0 without an answer
  std::string statusLine;    // "HTTP/1.1 500 Internal Server Error"
  std::string body;
  std::string
      error;  // transport error text (also for an answer over the cap), or the status line for a status other than 200
};

// One transfer in flight; read its result once Done().
class HttpTransfer {
 public:
  bool Done() const { return done_; }
  const HttpResult& Result() const { return result_; }

  struct Native;  // the transfer's backend state (defined by the client)

 private:
  friend class HttpClient;
  std::unique_ptr<Native, void (*)(Native*)> native_{nullptr, nullptr};
  HttpResult result_;
  bool done_ = false;
  bool cancelled_ = false;
};

class HttpClient final : public engine::FrameSystem {
 public:
  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client of the running application.
  static HttpClient& Instance();

  // Starts a transfer. It completes in a later Poll(); a transfer nobody holds any more is
  // dropped. A request that cannot even start completes at the next poll with its error.
  std::shared_ptr<HttpTransfer> Send(const HttpRequest& request);
  // Stops a transfer; it completes as failed with the error "cancelled".
  void Cancel(const std::shared_ptr<HttpTransfer>& transfer);
  // Advances transfers, waiting up to waitMs for network activity when some are in flight.
  void Poll(int waitMs = 0);
  int InFlight() const { return static_cast<int>(active_.size()); }
  // Closes the connections kept open for reuse (when no transfer is in flight), so that a
  // server going away doesn't wait for them.
  void DropIdleConnections();

  // With a stepped clock the frame waits briefly for the network while transfers are in
  // flight, so that --fast runs and tests don't race ahead of real time.
  void SetSteppedWaitMs(int ms) { steppedWaitMs_ = ms; }

  void RunStage(engine::FrameStage stage) override;
  unsigned Stages() const override { return engine::StageBit(engine::FrameStage::Input); }
  std::optional<double> NextDue() const override;

 private:
  void Finish(HttpTransfer& t, int curlCode);

  void* multi_ = nullptr;
  std::vector<std::shared_ptr<HttpTransfer>> active_;
  int steppedWaitMs_ = 10;
};

}  // namespace Mox::SDK
