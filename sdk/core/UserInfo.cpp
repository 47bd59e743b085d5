// Parsing and writing the user-info record.
#include "sdk/core/UserInfo.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"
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
  engine::RecordReader reader(engine::Leniency::Strict);
  const engine::Json j = reader.Parse(json);
  UserInfo u;
  if (reader.ok() && reader.ExpectObject(j, "UserInfo")) reader.Record(j, u);
  if (!reader.ok()) {
    engine::Log::Errorf("格式化UserInfo错误: {}", reader.error());
    return std::nullopt;
  }
  Data() = u;
  return u;
}

engine::Json UserInfo::ToJson() const { return engine::ToJson(*this); }

}  // namespace Mox::SDK
