// Parsing and writing the user-info record.
#include "sdk/core/UserInfo.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace Mox::SDK {

namespace {
// The current game's record.
struct CurrentUserInfo {
  std::optional<UserInfo> value;
};
}  // namespace

std::optional<UserInfo>& UserInfo::Data() { return engine::Current<CurrentUserInfo>().value; }

std::optional<UserInfo> UserInfo::FormatData(std::string_view json) {
  try {
    const JsonRead::Json j = JsonRead::Parse(json);
    JsonRead::ExpectObject(j, "UserInfo");
    UserInfo u;
    JsonRead::Record(j, u);
    Data() = u;
    return u;
  } catch (const JsonRead::Error& e) {
    engine::Log::Errorf("格式化UserInfo错误: {}", e.what());
    return std::nullopt;
  }
}

JsonRead::Json UserInfo::ToJson() const { return engine::ToJson(*this); }

}  // namespace Mox::SDK
