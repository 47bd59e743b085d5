// Lenient reading of the response envelope.
#include "sdk/core/ResponseStruct.h"

#include "engine/core/JsonRecord.h"

#include <fmt/format.h>

#include <exception>
#include <limits>

namespace Mox::SDK {

std::optional<ResponseStruct> ResponseStruct::Parse(std::string_view text, std::string& error) {
  // Every way an answer can fail to read (not JSON, a number beyond its type's range, nesting
  // past the bound, running out of memory) ends here as one error, never as an exception.
  try {
    return ParseUnchecked(text, error);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "the response could not be read";
  }
  return std::nullopt;
}

std::optional<ResponseStruct> ResponseStruct::ParseUnchecked(std::string_view text, std::string& error) {
  if (engine::JsonTooDeep(text)) {
    error = fmt::format("the response nests deeper than {} levels", engine::kMaxJsonDepth);
    return std::nullopt;
  }
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
  if (!doc.is_object()) {
    error = "the response is not a JSON object";
    return std::nullopt;
  }
  ResponseStruct r;
  if (auto it = doc.find("status"); it != doc.end() && it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) r.status = static_cast<int>(v);
  }
  if (auto it = doc.find("msg"); it != doc.end() && it->is_string()) r.msg = it->get<std::string>();
  if (auto it = doc.find("data"); it != doc.end() && it->is_object()) r.data = *it;
  if (auto it = doc.find("ts"); it != doc.end()) {
    if (it->is_string())
      r.ts = it->get<std::string>();
    else if (it->is_number())
      r.ts = it->dump();
  }
  if (auto it = doc.find("linkTimeMs"); it != doc.end() && it->is_number_integer()) r.linkTimeMs = it->get<int64_t>();
  if (auto it = doc.find("dataEncode"); it != doc.end() && it->is_string()) r.dataEncode = it->get<std::string>();
  return r;
}

}  // namespace Mox::SDK
