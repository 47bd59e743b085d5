// Reading the framework settings from their JSON asset.
#include "framework/bootstrap/BaseConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace Mox {

namespace {
// The current game's settings, once set.
struct Settings {
  std::optional<BaseConfig> config;
};

// Only logs; the default survives because the callers leave the field unassigned after a
// rejection.
void Reject(const char* member, const Json& value) {
  engine::Log::Warningf("BaseConfig: member \"{}\" = {} is not usable; the default is kept", member, DumpJson(value));
}

// Reads one member into `field` when present and of the right type; `valid` checks the value.
template <class T, class Check>
void ReadMember(const Json& json, const char* member, T& field, Check valid) {
  auto it = json.find(member);
  if (it == json.end()) return;
  // The codec reads into a copy, so a read that fails halfway cannot leave the field partly
  // changed.
  T value = field;
  JsonReadIssues issues;
  // A false return or any recorded issue rejects the value, and the range check runs last, on a
  // cleanly read value only.
  if (!JsonCodec<T>::Read(*it, value, issues, member) || !issues.empty() || !valid(value)) {
    Reject(member, *it);
    return;
  }
  field = value;
}
}  // namespace

const BaseConfig* BaseConfig::Instance() {
  // The returned pointer refers to the stored settings themselves, so it must not be kept across a
  // SetInstance call that empties them.
  const Settings* settings = engine::FindCurrent<Settings>();
  return settings && settings->config ? &*settings->config : nullptr;
}

void BaseConfig::SetInstance(std::optional<BaseConfig> config) { engine::Current<Settings>().config = config; }

std::optional<BaseConfig> BaseConfig::FromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  BaseConfig c;
  ReadMember(json, "designResolution", c.designResolution, [](engine::Vec2 v) { return v.x > 0 && v.y > 0; });
  // The mode is read as an int so that its range is checked before the cast: 3 is logged and
  // leaves the default, 0.
  int scale = static_cast<int>(c.scaleMode);
  ReadMember(json, "scaleMode", scale, [](int v) { return v >= 0 && v <= 2; });
  c.scaleMode = static_cast<CanvasScaleMode>(scale);
  ReadMember(json, "match", c.match, [](float v) { return v >= 0 && v <= 1; });
  ReadMember(json, "maskColor", c.maskColor, [](engine::Color k) {
    // One bad channel rejects the whole colour: an alpha of 1.5 also discards the r, g and b given
    // with it. The negated test turns away NaN too.
    for (float x : {k.r, k.g, k.b, k.a})
      if (!(x >= 0 && x <= 1)) return false;
    return true;
  });
  ReadMember(json, "isBuiltinAudioListener", c.isBuiltinAudioListener, [](bool) { return true; });
  // Accepts a name or an integer; any other JSON type leaves the optional empty and is rejected
  // like an unknown name.
  if (auto it = json.find("language"); it != json.end()) {
    std::optional<LanguageType> language;
    if (it->is_string())
      language = LanguageFromName(it->get<std::string>());
    else if (it->is_number_integer())
      language = LanguageFromNumber(it->get<int>());
    if (language)
      c.language = *language;
    else
      Reject("language", *it);
  }
  return c;
}

Json BaseConfig::ToJson() const {
  Json j = Json::object();
  j["designResolution"] = JsonCodec<engine::Vec2>::Write(designResolution);
  j["scaleMode"] = static_cast<int>(scaleMode);
  j["match"] = match;
  j["maskColor"] = JsonCodec<engine::Color>::Write(maskColor);
  j["language"] = std::string(LanguageName(language));
  j["isBuiltinAudioListener"] = isBuiltinAudioListener;
  return j;
}

}  // namespace Mox
