// Parsing the remote configuration and reading the earn switch.
#include "sdk/core/RemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace Mox::SDK {

namespace {
// The current game's record.
struct CurrentRemoteConfig {
  std::optional<RemoteConfig> value;
};
}  // namespace

std::optional<RemoteConfig>& RemoteConfig::Data() { return engine::Current<CurrentRemoteConfig>().value; }

std::optional<RemoteConfig> RemoteConfig::FormatData(std::string_view json) {
  try {
    const JsonRead::Json j = JsonRead::Parse(json);
    JsonRead::ExpectObject(j, "RemoteConfig");
    RemoteConfig r;
    JsonRead::Record(j, r);
    if (const JsonRead::Json* config = JsonRead::Find(j, "config")) {
      JsonRead::ExpectObject(*config, "config");
      r.config = *config;
    }
    Data() = r;
    return r;
  } catch (const JsonRead::Error& e) {
    engine::Log::Errorf("格式化RemoteConfig错误: {}", e.what());
    return std::nullopt;
  }
}

int RemoteConfig::GetEarnedSwitch(int defaultValue) const {
  const JsonRead::Json* value = JsonRead::Find(config, online_earn_switch);
  if (!value) return defaultValue;
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  try {
    return JsonRead::ToInt(*value, online_earn_switch);
  } catch (const JsonRead::Error& e) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--远程配置 {} 无效: {}</color>", online_earn_switch, e.what());
    return defaultValue;
  }
}

}  // namespace Mox::SDK
