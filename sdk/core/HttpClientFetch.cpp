// HTTP transfers through the browser's fetch (emscripten's fetch API) for the WebAssembly
// build. The browser runs each request on its own and calls back between frames; Poll()
// hands the finished ones to their holders, so completions are seen in the frame loop as
// with the desktop backend. Nothing here waits: Poll's wait is ignored in the page.
#if defined(__EMSCRIPTEN__)
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "sdk/core/HttpClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emscripten/fetch.h>
#include <unordered_map>

namespace Mox::SDK {

struct HttpTransfer::Native {
  uint64_t id = 0;
  std::string body;                      // kept alive while the request is out
  std::vector<std::string> headerParts;  // name, value, name, value ...
  std::vector<const char*> headerList;   // pointers into headerParts, ending in nullptr
  size_t maxAnswerBytes = 0;
  bool finished = false;  // the browser has answered (or failed); read by Poll
  bool transportOk = false;
  long status = 0;
  std::string statusText;
  std::string answer;
  std::string startError;  // set when the request could not even start
};

namespace {

// The transfers the browser may still call back for, by id. A callback whose id is gone (the
// transfer was cancelled or dropped) only closes its fetch.
std::unordered_map<uint64_t, HttpTransfer::Native*>& Live() {
  static std::unordered_map<uint64_t, HttpTransfer::Native*> live;
  return live;
}
uint64_t gNextId = 1;

void FreeNative(HttpTransfer::Native* n) {
  if (!n) return;
  Live().erase(n->id);
  delete n;
}

void OnFetchDone(emscripten_fetch_t* fetch) {
  const uint64_t id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fetch->userData));
  auto it = Live().find(id);
  if (it != Live().end()) {
    HttpTransfer::Native& n = *it->second;
    n.finished = true;
    n.status = fetch->status;
    n.transportOk = fetch->status != 0;
    n.statusText = fetch->statusText;
    if (fetch->numBytes > 0 && fetch->data) {
      if (static_cast<uint64_t>(fetch->numBytes) > n.maxAnswerBytes)
        n.answer.clear();
      else
        n.answer.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    if (static_cast<uint64_t>(fetch->numBytes) > n.maxAnswerBytes) {
      n.transportOk = false;
      n.startError = fmt::format("the answer is larger than {} bytes; refused", n.maxAnswerBytes);
    } else if (!n.transportOk) {
      n.startError = "the request failed (network error, refused or timed out)";
    }
    Live().erase(it);
  }
  emscripten_fetch_close(fetch);
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  for (auto& t : active_) t->native_.reset();
  active_.clear();
}

HttpClient& HttpClient::Instance() { return engine::FrameService<HttpClient>(); }

std::shared_ptr<HttpTransfer> HttpClient::Send(const HttpRequest& request) {
  auto t = std::make_shared<HttpTransfer>();
  t->native_ =
      std::unique_ptr<HttpTransfer::Native, void (*)(HttpTransfer::Native*)>(new HttpTransfer::Native, FreeNative);
  HttpTransfer::Native& n = *t->native_;
  n.id = gNextId++;
  n.maxAnswerBytes = request.maxAnswerBytes;
  active_.push_back(t);
  if (request.method != "GET" && request.method != "POST") {
    n.startError = "only GET and POST are sent";
    return t;
  }
  // The page speaks to its own origin (relative addresses) or to http(s) addresses.
  const std::string_view url = request.url;
  if (!(url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("/", 0) == 0)) {
    n.startError = fmt::format("unsupported address '{}'", request.url);
    return t;
  }
  for (const std::string& h : request.headers) {
    const size_t colon = h.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    size_t valueStart = colon + 1;
    while (valueStart < h.size() && h[valueStart] == ' ') ++valueStart;
    n.headerParts.push_back(h.substr(0, colon));
    n.headerParts.push_back(h.substr(valueStart));
  }
  for (const std::string& part : n.headerParts) n.headerList.push_back(part.c_str());
  n.headerList.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, std::ceil(request.timeoutSeconds * 1000.0)));
  attr.requestHeaders = n.headerList.data();
  if (request.method == "POST") {
    n.body = request.body;
    attr.requestData = n.body.data();
    attr.requestDataSize = n.body.size();
  }
  attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(n.id));
  attr.onsuccess = OnFetchDone;
  attr.onerror = OnFetchDone;
  Live()[n.id] = &n;
  if (!emscripten_fetch(&attr, request.url.c_str())) {
    Live().erase(n.id);
    n.startError = "the browser refused to start the request";
  }
  return t;
}

void HttpClient::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
  if (!transfer || transfer->done_) return;
  transfer->cancelled_ = true;
}

void HttpClient::Finish(HttpTransfer& t, int /*unused*/) {
  HttpResult& r = t.result_;
  if (t.native_) {
    HttpTransfer::Native& n = *t.native_;
    r.transportOk = n.transportOk;
    r.status = n.transportOk ? n.status : 0;
    if (n.transportOk) {
      r.statusLine = fmt::format("HTTP {} {}", n.status, n.statusText);
      while (!r.statusLine.empty() && r.statusLine.back() == ' ') r.statusLine.pop_back();
      r.body = std::move(n.answer);
      if (n.status != 200) r.error = r.statusLine;
    } else {
      r.error = n.startError.empty() ? "the request failed" : n.startError;
    }
    t.native_.reset();
  }
  t.done_ = true;
}

void HttpClient::Poll(int /*waitMs*/) {
  for (auto& t : active_) {
    if (t->done_) continue;
    HttpTransfer::Native* n = t->native_.get();
    if (t->cancelled_ || t.use_count() == 1) {
      t->native_.reset();  // a late answer only closes its fetch
      t->result_.error = "cancelled";
      t->done_ = true;
    } else if (n && (n->finished || (!n->startError.empty() && !Live().count(n->id)))) {
      Finish(*t, 0);
    }
  }
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](auto& t) { return t->done_; }), active_.end());
}

void HttpClient::DropIdleConnections() {}

void HttpClient::RunStage(engine::FrameStage stage) {
  if (stage == engine::FrameStage::Input) Poll(0);
}

std::optional<double> HttpClient::NextDue() const {
  if (active_.empty()) return std::nullopt;
  return 0.0;
}

}  // namespace Mox::SDK
#endif
