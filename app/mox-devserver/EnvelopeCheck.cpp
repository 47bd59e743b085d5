// Envelope checks and the server-side signature.
#include "EnvelopeCheck.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <vector>

namespace devserver {

namespace {

// Decides whether a posted envelope is acceptable and recomputes its signature to compare.
// CheckEnvelope runs the structural checks first and the signature last; the first failure sets
// the status and reason. Signature hashes the text that JoinedEntries builds, with the secret
// appended, and SameText compares the result with "sign". Nothing is kept between calls, so the
// functions can run on several threads at once.
std::string TextForm(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

CheckResult Fail(int status, std::string reason) { return {false, status, std::move(reason)}; }

}  // namespace

// Members of param are put on the same level as the outer ones, and null or empty values are left
// out. For api "x", param {"linkFlag":0,"a":""}, time 5 and any sign, the result is
// "api=x&linkFlag=0&time=5&".
std::string JoinedEntries(const nlohmann::ordered_json& envelope) {
  std::vector<std::string> entries;
  for (auto it = envelope.begin(); it != envelope.end(); ++it) {
    if (it.key() == "sign") continue;
    if (it.key() == "param" && it->is_object()) {
      for (auto p = it->begin(); p != it->end(); ++p) {
        std::string text = TextForm(*p);
        if (!text.empty()) entries.push_back(p.key() + "=" + text + "&");
      }
      continue;
    }
    std::string text = TextForm(*it);
    if (!text.empty()) entries.push_back(it.key() + "=" + text + "&");
  }
  // Whole entries are sorted, not just names, so "=" takes part: "a1=x&" comes before "a=x&"
  // because "1" sorts below "=".
  std::sort(entries.begin(), entries.end());
  std::string joined;
  for (auto& e : entries) joined += e;
  return joined;
}

std::string Signature(const nlohmann::ordered_json& envelope, std::string_view secret) {
  // Each entry already ends in "&", so the secret's entry follows without a separator.
  const std::string input = JoinedEntries(envelope) + "secretKey=" + std::string(secret);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3F becomes "3F".
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are collected without leaving the loop, so the number of steps does not tell where
  // the first one is. Only unequal lengths return early.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

CheckResult CheckEnvelope(const nlohmann::ordered_json& envelope, std::string_view api, std::string_view secret,
                          const CheckSettings& settings, int64_t nowMs) {
  if (!envelope.is_object()) return Fail(400, "the body is not a JSON object");

  // Members, in this order; traceId may be absent.
  std::vector<std::string> names;
  for (auto it = envelope.begin(); it != envelope.end(); ++it) names.push_back(it.key());
  const std::vector<std::string> withTrace = {"api", "caller", "param", "requestId", "time", "traceId", "sign"};
  const std::vector<std::string> withoutTrace = {"api", "caller", "param", "requestId", "time", "sign"};
  // Comparing whole lists refuses extra, missing and misplaced members in one step. The lookups
  // below rely on it, since a const lookup requires the key to exist.
  if (names != withTrace && names != withoutTrace)
    return Fail(400, "the envelope's members are not api, caller, param, requestId, time, [traceId], sign in order");

  const auto& apiValue = envelope["api"];
  if (!apiValue.is_string() || apiValue.get<std::string>() != api) return Fail(400, "api does not match the path");
  const auto& caller = envelope["caller"];
  if (!caller.is_string() || caller.get<std::string>().empty()) return Fail(400, "caller is missing");
  // An empty appId in the settings turns this check off and accepts any non-empty caller.
  if (!settings.appId.empty() && caller.get<std::string>() != settings.appId) return Fail(403, "unknown caller");
  const auto& param = envelope["param"];
  if (!param.is_object()) return Fail(400, "param is not an object");
  auto link = param.find("linkFlag");
  // Only an integer zero passes; an absent member, "0", 0.0 and false are refused.
  if (link == param.end() || !link->is_number_integer() || link->get<int64_t>() != 0)
    return Fail(400, "param.linkFlag is not 0");
  const auto& requestId = envelope["requestId"];
  if (!requestId.is_string()) return Fail(400, "requestId is not text");
  // Borrows the string without a copy; the type test above must come first, because get_ref throws
  // on another type.
  const std::string& rid = requestId.get_ref<const std::string&>();
  if (rid.size() != 8 ||
      !std::all_of(rid.begin(), rid.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
    return Fail(400, "requestId is not 8 upper-case letters and digits");
  const auto& time = envelope["time"];
  if (!time.is_number_integer()) return Fail(400, "time is not an integer");
  const int64_t t = time.get<int64_t>();
  // Both ends are included: with now at 1000000 and a window of 300000, times from 700000 to
  // 1300000 pass.
  if (t < nowMs - settings.timeWindowMs || t > nowMs + settings.timeWindowMs)
    return Fail(408, "time is outside the allowed window");
  if (envelope.contains("traceId") && !envelope["traceId"].is_string()) return Fail(400, "traceId is not text");
  const auto& sign = envelope["sign"];
  if (!sign.is_string()) return Fail(400, "sign is not text");
  // Tested before signing, so that a missing secret is reported as the server's problem and not as
  // a bad signature.
  if (secret.empty()) return Fail(500, "the server has no secret for this environment");
  // The comparison is case-sensitive, so a signature in lower-case hex digits is refused.
  if (!SameText(sign.get<std::string>(), Signature(envelope, secret))) return Fail(401, "bad signature");
  return {true, 200, {}};
}

}  // namespace devserver
