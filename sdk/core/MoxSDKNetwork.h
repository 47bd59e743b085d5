// One HTTP request as a frame routine: it sends, waits frame by frame until the transfer is
// done, logs the outcome and calls back on the main thread. Run it on the SDK root
// (SDKStartup::AddRoutine) so that it outlives view changes. Depends on: HttpClient, SDKConstant
// (time-outs, CA file), engine routines and log.
#pragma once

#include "engine/routine/Routine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace Mox::SDK {

class MoxSDKNetwork {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  // A POST of `bodyStr` as "application/json". success gets the body of a 200 answer; fail
  // gets the answer's body, or the error text when there is none.
  static engine::Routine SendPostRequest(std::string url, std::string bodyStr, TextCallback success, TextCallback fail);
  // A GET with `data`'s members as query parameters (names and values percent-encoded). The
  // answer of a 200 has every JSON null that is a member value replaced by the empty text.
  static engine::Routine SendGetRequest(std::string url, nlohmann::ordered_json data, TextCallback success,
                                        TextCallback fail);

  // ---- helpers ------------------------------------------------------------------------------
  // RFC 3986 percent-encoding: everything but letters, digits and "-._~".
  static std::string PercentEncode(std::string_view text);
  // `url` followed by "?" and the encoded "name=value" pairs joined by "&" (no "?" for none).
  static std::string BuildQueryUrl(const std::string& url, const nlohmann::ordered_json& data);
  // The text with every null member value of its JSON tree replaced by ""; the text itself
  // when it isn't JSON.
  static std::string ReplaceNullMembers(const std::string& text);
};

}  // namespace Mox::SDK
