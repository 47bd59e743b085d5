// POST and GET request routines.
#include "sdk/core/MoxSDKNetwork.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "sdk/core/HttpClient.h"
#include "sdk/core/RequestLog.h"
#include "sdk/core/SDKConstant.h"

#include <fmt/format.h>

namespace Mox::SDK {

namespace {

// The text form of a query value: texts as they are, other values as JSON writes them.
std::string ValueText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The wait for a transfer, made outside the co_await expression and holding no ownership:
// the routine's frame owns the transfer for as long as it waits.
// Starts one JSON request of the SDK's (its headers and certificates) through the client.
auto SendJson(const char* method, const std::string& url, std::string body, double timeoutSeconds) {
  HttpRequest request;
  request.method = method;
  request.url = url;
  request.body = std::move(body);
  request.headers = {"Content-Type: application/json"};
  request.timeoutSeconds = timeoutSeconds;
  request.caFile = SDKConstant::CaFile();
  return HttpClient::Instance().Send(request);
}

engine::WaitUntil DoneWait(const HttpTransfer* transfer) {
  return engine::WaitUntil([transfer] { return transfer->Done(); });
}

void ReplaceNulls(nlohmann::ordered_json& node) {
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) {
      if (value.is_null())
        value = "";
      else
        ReplaceNulls(value);
    }
  } else if (node.is_array()) {
    for (auto& element : node) ReplaceNulls(element);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------------
engine::Routine MoxSDKNetwork::SendPostRequest(std::string url, std::string bodyStr, TextCallback success,
                                               TextCallback fail) {
  auto transfer = SendJson("POST", url, bodyStr, SDKConstant::PostTimeoutSeconds());
  co_await DoneWait(transfer.get());

  const HttpResult& r = transfer->Result();
  // The parameters carry device and user ids: the lines show them masked, and a successful
  // request is a debug line only.
  if (!r.transportOk || r.status != 200) {
    engine::Log::Warning(
        fmt::format("<color=#00FF00>POST</color> {0} ,参数={1}, 返回结果={2}, 服务器返回结果={3},结果码={4}", url,
                    RequestLog::MaskedText(bodyStr), r.error, RequestLog::MaskedText(r.body), r.status));
    if (fail) fail(r.body.empty() ? r.error : r.body);
    co_return;
  }
  if (engine::Log::IsEnabled(engine::LogLevel::Debug))
    engine::Log::Debug(fmt::format("<color=#00FF00>POST</color> {0} ,参数={1}, 返回结果={2},结果码={3}", url,
                                   RequestLog::MaskedText(bodyStr), RequestLog::MaskedText(r.body), r.status));
  if (success) success(r.body);
}

engine::Routine MoxSDKNetwork::SendGetRequest(std::string url, nlohmann::ordered_json data, TextCallback success,
                                              TextCallback fail) {
  const std::string fullUrl = BuildQueryUrl(url, data);
  auto transfer = SendJson("GET", fullUrl, "", SDKConstant::GetTimeoutSeconds());
  co_await DoneWait(transfer.get());

  const HttpResult& r = transfer->Result();
  if (!r.transportOk || r.status != 200) {
    engine::Log::Warning(
        fmt::format("<color=#00FF00>Get</color> {0} ,返回结果={1},结果码={2}", fullUrl, r.error, r.status));
    if (fail) fail(r.error);
    co_return;
  }
  const std::string text = ReplaceNullMembers(r.body);
  if (engine::Log::IsEnabled(engine::LogLevel::Debug))
    engine::Log::Debug(fmt::format("<color=#00FF00>Get</color> {0} ,返回结果={1},结果码={2}", RequestLog::Cut(fullUrl),
                                   RequestLog::MaskedText(text), r.status));
  if (success) success(text);
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------
std::string MoxSDKNetwork::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string MoxSDKNetwork::BuildQueryUrl(const std::string& url, const nlohmann::ordered_json& data) {
  if (!data.is_object() || data.empty()) return url;
  std::string query;
  for (auto& [name, value] : data.items()) {
    if (!query.empty()) query += '&';
    query += fmt::format("{0}={1}", PercentEncode(name), PercentEncode(ValueText(value)));
  }
  return fmt::format("{0}?{1}", url, query);
}

std::string MoxSDKNetwork::ReplaceNullMembers(const std::string& text) {
  // A text nested past the bound goes on unchanged; its reader refuses it.
  if (engine::JsonTooDeep(text)) return text;
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded()) return text;
  ReplaceNulls(doc);
  return doc.dump();
}

}  // namespace Mox::SDK
