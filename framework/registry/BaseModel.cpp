// Storage of the model records in the preference store, and the handling of damaged records.
#include "framework/registry/BaseModel.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace Mox {

namespace {
// The key under which a damaged record is kept: "<key>.damaged", or "<key>.damaged.N" when an
// earlier backup with another text is already there.
std::string BackupKey(const std::string& key, const std::string& text) {
  std::string candidate = key + ".damaged";
  for (int n = 2; engine::Preferences::HasKey(candidate); ++n) {
    if (engine::Preferences::GetString(candidate) == text) break;
    candidate = key + ".damaged." + std::to_string(n);
  }
  return candidate;
}
}  // namespace

ModelBase::ModelBase(const ModelAttribute& attribute) {
  if (attribute.DataKet() && !attribute.DataKet()->empty()) dataKey_ = attribute.DataKet();
}

std::optional<Json> ModelBase::ReadStored(bool& damaged) const {
  damaged = false;
  if (!dataKey_ || !engine::Preferences::HasKey(*dataKey_)) return std::nullopt;
  const std::string text = engine::Preferences::GetString(*dataKey_);
  Json json = ParseJson(text);
  if (json.is_discarded() || !json.is_object()) {
    KeepDamaged(json.is_discarded() ? "not JSON" : "not a JSON object");
    damaged = true;
    return std::nullopt;
  }
  return json;
}

void ModelBase::KeepDamaged(std::string_view reason) const {
  const std::string text = engine::Preferences::GetString(*dataKey_);
  const std::string backup = BackupKey(*dataKey_, text);
  engine::Preferences::SetString(backup, text);
  engine::Log::Errorf(
      "Model record \"{}\" can't be read back ({}); its text is kept under \"{}\" and the "
      "unreadable fields start from their defaults",
      *dataKey_, reason, backup);
}

void ModelBase::WriteStored(const Json& json) const {
  engine::Preferences::SetString(*dataKey_, DumpJson(json));
  if (!engine::Preferences::Flush()) engine::Log::Errorf("Model record \"{}\" was not flushed to storage", *dataKey_);
}

}  // namespace Mox
