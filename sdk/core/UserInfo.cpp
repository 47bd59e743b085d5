// Parsing and writing the user-info record.
#include "sdk/core/UserInfo.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"

namespace Mox::SDK {

// Turns user-info text into the current record and writes a record back as JSON.
std::optional<UserInfo> UserInfo::data;

std::optional<UserInfo> UserInfo::FormatData(std::string_view json) {
  engine::RecordReader reader(engine::Leniency::Strict);
  const engine::Json j = reader.Parse(json);
  UserInfo u;
  if (reader.ok() && reader.ExpectObject(j, "UserInfo")) reader.Record(j, u);
  if (!reader.ok()) {
    engine::Log::Errorf("格式化UserInfo错误: {}", reader.error());
    return std::nullopt;
  }
  data = u;
  return u;
}

engine::Json UserInfo::ToJson() const { return engine::ToJson(*this); }

}  // namespace Mox::SDK
