// Text conversion of the JSON records.
#include "engine/core/JsonRecord.h"

namespace engine {

std::string DumpJson(const Json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

Json ParseJson(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, false); }

}  // namespace engine
