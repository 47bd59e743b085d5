// Signed server requests: builds the JSON envelope around the caller's parameters, signs it
// with the environment's secret (MD5 over the sorted "name=value&" entries followed by
// "secretKey=" and the secret), posts it and parses the answer envelope. The secret never
// reaches a log. Depends on: MoxSDKNetwork, SDKConstant, SDKStartup (app id, environment,
// routines), SDKModules (trace id), Md5Digest (the platform's MD5).
#pragma once

#include "sdk/core/ResponseStruct.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Mox::SDK {

class NetDataUtils {
 public:
  // ---- environment --------------------------------------------------------------------------
  // True (the default) for the test environment: TEST_URL and the debug secret.
  static bool IsDebugServer();
  // The base address of the current environment followed by `path`.
  static std::string GetHosts(std::string_view path);
  // The signing secret of the current environment.
  static const std::string& Secret();

  // ---- envelope and signature ---------------------------------------------------------------
  // The envelope for `api` around `data` (whose "linkFlag" is set to 0 in place), signed.
  static nlohmann::ordered_json ConstituteParam(std::string_view api, nlohmann::ordered_json& data);
  // A request id: 8 upper-case letters and digits from the system's random source (never
  // the game's seeded one), so that ids differ between runs with the same seed.
  static std::string NewRequestId();
  // The signature over the envelope's current members with the current / a given secret.
  static std::string GenerateSign(const nlohmann::ordered_json& envelope);
  static std::string GenerateSign(const nlohmann::ordered_json& envelope, std::string_view secret);
  // The sorted, joined "name=value&" entries the signature covers (without the secret).
  static std::string SignedEntries(const nlohmann::ordered_json& envelope);
  // The text form of a signed value: texts as they are, integers in decimal; other values as
  // JSON writes them. Empty text and null are not signed.
  static std::string ValueText(const nlohmann::ordered_json& value);
  // MD5 of the UTF-8 bytes as 32 hexadecimal digits.
  static std::string GetMD5(std::string_view text, bool isUpper);

  // ---- requests -----------------------------------------------------------------------------
  using Success = std::function<void(const ResponseStruct&)>;
  using Fail = std::function<void(const std::string&)>;
  // Posts `data` (absent: no parameters) to the current environment's `path` as a frame
  // routine on the SDK root. success gets every parsed answer envelope, whatever its status;
  // fail gets the transport or HTTP error text, or the parse error of an answer that isn't a
  // JSON object. A path without any segment is logged and sends nothing; without the
  // environment's signing secret nothing is sent and fail gets an error naming where the
  // secret comes from.
  static void Post(std::string_view path, std::optional<nlohmann::ordered_json> data, Success success, Fail fail);
};

}  // namespace Mox::SDK
