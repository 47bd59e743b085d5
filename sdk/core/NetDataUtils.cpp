// Envelope, signature and the signed POST.
#include "sdk/core/NetDataUtils.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "sdk/core/MoxSDKNetwork.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/RequestLog.h"
#include "sdk/core/SDKConstant.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/SDKSecrets.h"
#include "sdk/core/SDKStartup.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <random>
#include <vector>

namespace Mox::SDK {

namespace {
engine::Routine FailOnNextFrame(NetDataUtils::Fail fail, std::string error) {
  co_await engine::NextFrame();
  fail(error);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Environment
// ---------------------------------------------------------------------------------------------
bool NetDataUtils::IsDebugServer() {
  SDKStartup* root = SDKStartup::instance();
  return root ? root->isDebugServer : true;
}

std::string NetDataUtils::GetHosts(std::string_view path) {
  return (IsDebugServer() ? SDKConstant::TEST_URL() : SDKConstant::RELEASE_URL()) + std::string(path);
}

const std::string& NetDataUtils::Secret() {
  return IsDebugServer() ? SDKConstant::DEBUG_SECRET_KEY() : SDKConstant::RELEASE_SECRET_KEY();
}

// ---------------------------------------------------------------------------------------------
// Envelope and signature
// ---------------------------------------------------------------------------------------------
nlohmann::ordered_json NetDataUtils::ConstituteParam(std::string_view api, nlohmann::ordered_json& data) {
  if (!data.is_object()) data = nlohmann::ordered_json::object();
  data["linkFlag"] = 0;
  SDKStartup* root = SDKStartup::instance();
  const std::string requestId = NewRequestId();

  nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
  envelope["api"] = std::string(api);
  envelope["caller"] = root ? root->appID : std::string();
  envelope["param"] = data;
  envelope["requestId"] = requestId;
  envelope["time"] = MoxSDKUtils::GetLocalTimeStamp();
  if (auto& userInfo = SDKModules::Get().currentUserInfo) {
    if (auto info = userInfo(); info && info->is_object()) {
      auto it = info->find("traceId");
      envelope["traceId"] = it != info->end() && it->is_string() ? it->get<std::string>() : std::string();
    }
  }
  envelope["sign"] = GenerateSign(envelope);
  return envelope;
}

std::string NetDataUtils::NewRequestId() {
  // The same characters as MoxSDKUtils::RandomString, drawn from the system's source: the
  // game's seeded source would repeat ids across runs with one seed, and drawing from it
  // would shift the game's own draws.
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device system;
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::string id;
  for (int i = 0; i < 8; ++i)
    id.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(kAlphabet[pick(system)]))));
  return id;
}

std::string NetDataUtils::ValueText(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return value.dump();
}

std::string NetDataUtils::SignedEntries(const nlohmann::ordered_json& envelope) {
  std::vector<std::string> entries;
  if (!envelope.is_object()) return {};
  for (auto& [name, value] : envelope.items()) {
    if (name == "sign") continue;  // the signature never covers itself
    if (name == "param" && value.is_object()) {
      for (auto& [paramName, paramValue] : value.items()) {
        const std::string text = ValueText(paramValue);
        if (!text.empty()) entries.push_back(paramName + "=" + text + "&");
      }
      continue;
    }
    const std::string text = ValueText(value);
    if (text.empty()) continue;
    entries.push_back(name + "=" + text + "&");
  }
  // std::string compares bytes as unsigned values: an ordinal order.
  std::sort(entries.begin(), entries.end());
  std::string joined;
  for (const std::string& e : entries) joined += e;
  return joined;
}

std::string NetDataUtils::GenerateSign(const nlohmann::ordered_json& envelope) {
  return GenerateSign(envelope, Secret());
}

std::string NetDataUtils::GenerateSign(const nlohmann::ordered_json& envelope, std::string_view secret) {
  const std::string joined = SignedEntries(envelope);
  std::string sign = GetMD5(fmt::format("{0}secretKey={1}", joined, secret), true);
  // Identifiers and the signature stay out of the default log; the debug log sees them masked.
  if (engine::Log::IsEnabled(engine::LogLevel::Debug))
    engine::Log::Debug("param: " + RequestLog::Cut(SignedEntries(RequestLog::Masked(envelope))) +
                       " -- md5: " + RequestLog::Mask(sign));
  return sign;
}

std::string NetDataUtils::GetMD5(std::string_view text, bool isUpper) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    engine::Log::Error("NetDataUtils: MD5 digest failed");
    return {};
  }
  const char* hex = isUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------------
void NetDataUtils::Post(std::string_view path, std::optional<nlohmann::ordered_json> data, Success success, Fail fail) {
  std::string api;
  for (size_t start = 0; start <= path.size();) {
    const size_t slash = path.find('/', start);
    const std::string_view piece =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!piece.empty()) api = std::string(piece);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (api.empty()) {
    engine::Log::Error(fmt::format("url 格式错误: {}", path));
    return;
  }
  // Without the environment's secret a request could only be signed with an empty key, which
  // the server refuses anyway: it is not sent.
  if (Secret().empty()) {
    const std::string error = fmt::format(
        "no signing secret for the {} environment: set {} or put it in {}; the request is not sent",
        IsDebugServer() ? "test" : "release", IsDebugServer() ? SDKSecrets::kDebugName : SDKSecrets::kReleaseName,
        SDKSecrets::DefaultFile().string());
    engine::Log::Error("<color=#FF0000>NetDataUtils: " + error + "</color>");
    // Like every answer, the failure arrives on a later frame.
    if (SDKStartup* root = SDKStartup::instance(); root && fail)
      root->AddRoutine(FailOnNextFrame(std::move(fail), error));
    else if (fail)
      fail(error);
    return;
  }
  nlohmann::ordered_json params = data ? std::move(*data) : nlohmann::ordered_json::object();
  const nlohmann::ordered_json envelope = ConstituteParam(api, params);
  const std::string url = GetHosts(path);
  // A parameter text that isn't UTF-8 (a device value from outside) is written with
  // replacement characters rather than throwing out of the request.
  const std::string body = engine::DumpJson(envelope);
  if (engine::Log::IsEnabled(engine::LogLevel::Debug))
    engine::Log::Debug("-----> param: " + RequestLog::MaskedText(body));

  SDKStartup* root = SDKStartup::instance();
  if (!root) {
    engine::Log::Error("NetDataUtils: no SDK root to run the request on");
    if (fail) fail("no SDK root");
    return;
  }
  auto onText = [success = std::move(success), fail](const std::string& text) {
    std::string error;
    auto response = ResponseStruct::Parse(text, error);
    if (!response) {
      engine::Log::Error("<color=#FF0000>NetDataUtils: the answer is not a response envelope: " + error + "</color>");
      if (fail) fail(error);
      return;
    }
    // A caller that cannot read the payload (a value of the wrong kind that its reader throws
    // on) fails the request instead of stopping the routine with no callback at all.
    try {
      if (success) success(*response);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("<color=#FF0000>NetDataUtils: the answer could not be read: ") + e.what() +
                         "</color>");
      if (fail) fail(e.what());
    }
  };
  root->AddRoutine(MoxSDKNetwork::SendPostRequest(url, body, std::move(onText), std::move(fail)));
}

}  // namespace Mox::SDK
