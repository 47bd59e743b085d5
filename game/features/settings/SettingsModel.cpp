// The settings model's setters: each stores the record at once.
#include "game/features/settings/SettingsModel.h"

#include "engine/prefs/PreferenceStore.h"

// Loads the settings from the preference text, or changes one field and saves. Peek starts from a
// default record, so empty text or JSON that is not an object yields a new player's values.
// CheckRanges runs after the fields are read, because it corrects what they brought in.
SettingsData SettingsModel::Peek() {
  SettingsData data;
  const std::string text = engine::Preferences::GetString(kKey);
  if (text.empty()) return data;
  const Mox::Json json = Mox::ParseJson(text);
  if (!json.is_object()) return data;
  Mox::JsonReadIssues issues;
  (void)Mox::FromJson(json, data, issues);
  data.CheckRanges(issues);
  return data;
}

void SettingsModel::setTextSize(TextSizeChoice value) {
  data->textSize = static_cast<int>(value);
  Save();
}

void SettingsModel::setReducedMotion(bool value) {
  data->reducedMotion = value;
  Save();
}

void SettingsModel::setClearMarks(bool value) {
  data->clearMarks = value;
  Save();
}
