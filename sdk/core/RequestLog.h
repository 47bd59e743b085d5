// What the request code may write to the log about a request or an answer: identifiers
// (device, advertising and attribution ids, user and trace ids, addresses) and signatures are
// masked to their first two characters, and long texts are cut, so that log lines stay short
// and carry nothing that identifies the player. Depends on: engine JSON records.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Mox::SDK {

class RequestLog {
 public:
  // Texts longer than this are cut in log lines.
  static constexpr size_t kMaxChars = 300;

  // True for the member names whose values identify the player or sign a request.
  static bool IsIdentifier(std::string_view name);
  // "ab***": the first two characters of a value, for a log line.
  static std::string Mask(std::string_view value);
  // A copy of the tree with every identifier member's value masked, at any depth.
  static nlohmann::ordered_json Masked(const nlohmann::ordered_json& tree);
  // A JSON text with its identifiers masked, cut to kMaxChars; a text that isn't JSON is only
  // cut.
  static std::string MaskedText(std::string_view text);
  // The text cut to kMaxChars, saying how long it was.
  static std::string Cut(std::string_view text);
};

}  // namespace Mox::SDK
