// Parsing and writing the user-info record.
#include "sdk/core/UserInfo.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"

namespace Mox::SDK {

// Turns user-info text into the current record and writes a record back as JSON.
std::optional<UserInfo> UserInfo::data;

std::optional<UserInfo> UserInfo::FormatData(std::string_view json) {
  try {
    const JsonRead::Json j = JsonRead::Parse(json);
    JsonRead::ExpectObject(j, "UserInfo");
    UserInfo u;
    JsonRead::Record(j, u);
    // Filling a local record first means an error thrown while reading members cannot leave the
    // current one half updated.
    data = u;
    return u;
  } catch (const JsonRead::Error& e) {
    engine::Log::Errorf("格式化UserInfo错误: {}", e.what());
    return std::nullopt;
  }
}

JsonRead::Json UserInfo::ToJson() const { return engine::ToJson(*this); }

}  // namespace Mox::SDK
