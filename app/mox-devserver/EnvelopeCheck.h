// The local server's checks of a signed request envelope: the members and their order, the
// api against the path, the caller, linkFlag 0, the request id's form, the time window and
// the signature recomputed with the environment's secret. Its own implementation of the
// signing rule, so that it checks the game's requests rather than repeating them.
// Depends on: nlohmann json, OpenSSL (MD5).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

struct CheckSettings {
  std::string appId;              // the expected "caller"
  int64_t timeWindowMs = 300000;  // how far "time" may be from the server's clock
};

struct CheckResult {
  bool ok = false;
  int status = 200;  // the error envelope's status when not ok
  std::string reason;
};

// The sorted, joined "name=value&" entries that the signature covers ("sign" left out).
std::string JoinedEntries(const nlohmann::ordered_json& envelope);
// MD5 of (joined entries + "secretKey=" + secret), 32 upper-case hex digits.
std::string Signature(const nlohmann::ordered_json& envelope, std::string_view secret);
// Constant-time comparison of two texts.
bool SameText(std::string_view a, std::string_view b);

// Checks an envelope posted to an api named `api` against the environment's secret.
CheckResult CheckEnvelope(const nlohmann::ordered_json& envelope, std::string_view api, std::string_view secret,
                          const CheckSettings& settings, int64_t nowMs);

}  // namespace devserver
