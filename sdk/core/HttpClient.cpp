// libcurl multi-handle transfers, completed on the main thread (desktop builds; the browser
// build has HttpClientFetch.cpp).
#if !defined(__EMSCRIPTEN__)
#include "sdk/core/HttpClient.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Mox::SDK {

// Runs HTTP transfers on one curl multi handle. Send sets up an easy handle and puts the transfer
// in active_, Poll lets curl advance, and Finish turns curl's outcome into the HttpResult and
// frees the backend state. While a transfer runs, curl holds raw pointers into this struct and
// into the transfer's result_, so both must stay at their addresses until the easy handle is
// released. Start failures and cancellations are only recorded at first; the next Poll completes
// them, so holders see every ending the same way.
struct HttpTransfer::Native {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // kept alive for CURLOPT_POSTFIELDS
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string* answer = nullptr;  // where the answer's body goes
  size_t maxAnswerBytes = 0;
  bool answerTooLarge = false;
  bool added = false;
  int startError = 0;  // a curl code when the transfer could not start
};

namespace {

void FreeNative(HttpTransfer::Native* n) {
  if (!n) return;
  // The easy handle goes first because it still refers to the header list, body and error buffer.
  // Callers take it out of the multi handle before this runs.
  if (n->easy) curl_easy_cleanup(n->easy);
  if (n->headers) curl_slist_free_all(n->headers);
  delete n;
}

// Appends to the answer; past the cap it stops the transfer (curl then ends it with a write
// error), so that an answer of any size costs at most the cap in memory.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& n = *static_cast<HttpTransfer::Native*>(user);
  const size_t bytes = size * count;
  // The cap itself is allowed: with a cap of 10 and 8 bytes stored, a chunk of 2 is appended,
  // while a chunk of 3 would make 11 and is refused.
  if (n.answer->size() + bytes > n.maxAnswerBytes) {
    // Finish needs this flag because curl reports only a general write error for the short return
    // below.
    n.answerTooLarge = true;
    return 0;
  }
  n.answer->append(data, bytes);
  return bytes;
}

// Keeps the last status line ("HTTP/1.1 200 OK") of the answer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  const std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    std::string& out = *static_cast<std::string*>(user);
    // Assigning instead of appending lets a final status line replace an interim one such as
    // "HTTP/1.1 100 Continue".
    out.assign(line);
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
  }
  // The full size is returned for every header line, used or not; any other value would make curl
  // abort the transfer.
  return size * count;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) engine::Log::Error("HttpClient: curl_multi_init failed; no requests can be sent");
}

HttpClient::~HttpClient() {
  for (auto& t : active_) {
    // Each easy handle leaves the multi handle before it is freed, and the multi handle itself is
    // cleaned up last.
    if (t->native_ && t->native_->added) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->native_->easy);
    t->native_.reset();
  }
  active_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Instance() { return engine::FrameService<HttpClient>(); }

// ---------------------------------------------------------------------------------------------
// Starting and stopping
// ---------------------------------------------------------------------------------------------
std::shared_ptr<HttpTransfer> HttpClient::Send(const HttpRequest& request) {
  auto t = std::make_shared<HttpTransfer>();
  t->native_ =
      std::unique_ptr<HttpTransfer::Native, void (*)(HttpTransfer::Native*)>(new HttpTransfer::Native, FreeNative);
  HttpTransfer::Native& n = *t->native_;
  n.easy = curl_easy_init();
  // Listed before the start checks, so that a transfer failing below is still found and completed
  // by Poll.
  active_.push_back(t);
  if (!n.easy || !multi_) {
    n.startError = CURLE_FAILED_INIT;
    return t;
  }
  CURL* e = n.easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
  // Rounded up and kept at 1 or more, because curl reads 0 as no time limit: 1.5 s gives 1500 ms,
  // 0.0004 s gives 1 ms, and so does 0 s.
  const long timeoutMs = static_cast<long>(std::max(1.0, std::ceil(request.timeoutSeconds * 1000.0)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, n.errorBuffer);
  n.answer = &t->result_.body;
  n.maxAnswerBytes = request.maxAnswerBytes;
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &n);
  // An answer that announces its length is refused before any of it is read.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxAnswerBytes));
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t->result_.statusLine);
  if (request.method == "POST") {
    // curl doesn't copy CURLOPT_POSTFIELDS, and the caller's request may be gone before the
    // transfer ends, so the body is copied first and the pointer taken from the copy. The explicit
    // size below lets it contain zero bytes.
    n.body = request.body;
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, n.body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(n.body.size()));
  } else {
    // Any method other than "POST" is sent as a GET, and its body is ignored.
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // Without this, curl would send "Expect: 100-continue" for larger bodies and wait for it.
  n.headers = curl_slist_append(n.headers, "Expect:");
  for (const std::string& h : request.headers) n.headers = curl_slist_append(n.headers, h.c_str());
  // curl keeps only the pointer to this list, which is why it stays in Native until the easy
  // handle has been cleaned up.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, n.headers);
  // Lets Poll get from a finished easy handle back to its transfer. The raw pointer stays valid
  // because active_ shares ownership until the transfer is done.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    n.startError = CURLE_FAILED_INIT;
    return t;
  }
  n.added = true;
  return t;
}

void HttpClient::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
  // Only a mark is set here; Poll handles it before it lets curl advance. A transfer already done
  // keeps its result.
  if (!transfer || transfer->done_) return;
  transfer->cancelled_ = true;
}

// ---------------------------------------------------------------------------------------------
// Polling
// ---------------------------------------------------------------------------------------------
void HttpClient::Finish(HttpTransfer& t, int curlCode) {
  HttpResult& r = t.result_;
  if (t.native_) {
    HttpTransfer::Native& n = *t.native_;
    // Tested before the curl code, since an answer cut off by OnBody arrives as a write error and
    // would otherwise get curl's text. The part already received is discarded.
    if (n.answerTooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
      r.transportOk = false;
      r.status = 0;
      r.body.clear();
      r.body.shrink_to_fit();
      r.error = fmt::format("the answer is larger than {} bytes; refused", n.maxAnswerBytes);
    } else if (curlCode == CURLE_OK && n.easy) {
      long status = 0;
      curl_easy_getinfo(n.easy, CURLINFO_RESPONSE_CODE, &status);
      r.transportOk = true;
      r.status = status;
      // An HTTP error still counts as transportOk: a 404 gives status 404 and its status line as
      // the error, or "HTTP 404" if no status line was kept.
      if (status != 200) r.error = r.statusLine.empty() ? "HTTP " + std::to_string(status) : r.statusLine;
    } else {
      r.transportOk = false;
      r.status = 0;
      // The transfer's own message is preferred to the general text for the code. It is copied
      // into the result before the reset below frees the buffer.
      r.error = n.errorBuffer[0] ? n.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
    if (n.added) curl_multi_remove_handle(static_cast<CURLM*>(multi_), n.easy);
    n.added = false;
    t.native_.reset();
  }
  t.done_ = true;
}

void HttpClient::Poll(int waitMs) {
  if (active_.empty()) return;
  CURLM* m = static_cast<CURLM*>(multi_);
  // Transfers that could not start, were cancelled or that nobody waits for any more.
  for (auto& t : active_) {
    if (t->done_) continue;
    if (t->native_ && t->native_->startError) {
      Finish(*t, t->native_->startError);
    } else if (t->cancelled_ || t.use_count() == 1) {
      // A use count of 1 means that only active_ still holds the transfer, so no one can read its
      // result. The handle must leave the multi handle before the reset frees it.
      if (t->native_ && t->native_->added) curl_multi_remove_handle(m, t->native_->easy);
      if (t->native_) t->native_->added = false;
      t->native_.reset();
      t->result_.error = "cancelled";
      t->done_ = true;
    }
  }
  if (m) {
    int running = 0;
    curl_multi_perform(m, &running);
    // Waits only while something is still running, then advances once more so that data arriving
    // during the wait is handled in this same poll.
    if (running > 0 && waitMs > 0) {
      curl_multi_poll(m, nullptr, 0, waitMs, nullptr);
      curl_multi_perform(m, &running);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      HttpTransfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // The code is copied out first, because Finish removes the easy handle and curl's message is
      // not valid after that.
      const int code = msg->data.result;
      if (raw) Finish(*raw, code);
    }
  }
  // Removal waits until both loops are over, as erasing inside the first would upset its
  // iteration. Holders keep the finished transfer through their own pointer.
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](auto& t) { return t->done_; }), active_.end());
}

void HttpClient::DropIdleConnections() {
  // The multi handle owns the connection pool, so replacing it closes the idle connections. That
  // is possible only while no easy handle is attached. If the new one can't be created, Send
  // records a start error.
  if (!active_.empty() || !multi_) return;
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = curl_multi_init();
}

void HttpClient::RunStage(engine::FrameStage stage) {
  if (stage != engine::FrameStage::Input) return;
  engine::Application* app = engine::Application::Current();
  const bool stepped = app && app->Clock().IsStepped();
  // With a normal clock the frame never blocks on the network; only a stepped clock uses the wait.
  Poll(stepped ? steppedWaitMs_ : 0);
}

std::optional<double> HttpClient::NextDue() const {
  if (active_.empty()) return std::nullopt;
  // Transfers advance only inside Poll, so no later time is offered while one is listed.
  return 0.0;
}

}  // namespace Mox::SDK
#endif
