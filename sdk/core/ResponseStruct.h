// The server's answer envelope, read by member name. Members of the wrong kind read as their
// defaults, so a caller sees a status other than 200 rather than a crash.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Mox::SDK {

struct ResponseStruct {
  int status = 0;                                                  // 200 means success
  std::string msg;                                                 // the failure text when status is not 200
  nlohmann::ordered_json data = nlohmann::ordered_json::object();  // the payload (an object)
  std::string ts;                                                  // server time stamp; read, not used
  int64_t linkTimeMs = 0;                                          // read, not used
  std::string dataEncode;                                          // read, not used

  // Parses a response text. None, with the reason in `error`, when the text isn't JSON, isn't
  // a JSON object, nests too deeply or holds a number no JSON value can hold; never throws.
  [[nodiscard]] static std::optional<ResponseStruct> Parse(std::string_view text, std::string& error);

 private:
  static std::optional<ResponseStruct> ParseUnchecked(std::string_view text, std::string& error);
};

}  // namespace Mox::SDK
