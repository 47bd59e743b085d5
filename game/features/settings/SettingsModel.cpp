// The settings model's setters: each stores the record at once.
#include "game/features/settings/SettingsModel.h"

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
