// Parsing the remote configuration and reading the earn switch.
#include "sdk/core/RemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"

namespace Mox::SDK {

// Parses a remote-config text into the process-wide current record, and reads the earn switch from
// a record's config map with the caller's default as fallback.
std::optional<RemoteConfig> RemoteConfig::data;

std::optional<RemoteConfig> RemoteConfig::FormatData(std::string_view json) {
  engine::RecordReader reader(engine::Leniency::Strict);
  const engine::Json j = reader.Parse(json);
  RemoteConfig r;
  if (reader.ok() && reader.ExpectObject(j, "RemoteConfig")) {
    reader.Record(j, r);
    // Looked up only once the plain members have read without error; r.config stays null when the
    // key is missing or its value is not an object.
    if (const engine::Json* config = engine::RecordReader::Find(j, "config"); config && reader.ok())
      if (reader.ExpectObject(*config, "config")) r.config = *config;
  }
  if (!reader.ok()) {
    engine::Log::Errorf("格式化RemoteConfig错误: {}", reader.error());
    return std::nullopt;
  }
  data = r;
  return r;
}

int RemoteConfig::GetEarnedSwitch(int defaultValue) const {
  const engine::Json* value = engine::RecordReader::Find(config, online_earn_switch);
  if (!value) return defaultValue;
  // A boolean switch counts as a number: true gives 1 and false 0, whatever defaultValue is.
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  engine::RecordReader reader(engine::Leniency::Strict);
  int earned = defaultValue;
  if (reader.Value(*value, online_earn_switch, earned)) return earned;
  engine::Log::Errorf("<color=#FF0000>[SDK]--远程配置 {} 无效: {}</color>", online_earn_switch, reader.error());
  return defaultValue;
}

}  // namespace Mox::SDK
