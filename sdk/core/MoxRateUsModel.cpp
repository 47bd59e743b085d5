// The rate-us record: loading, the daily reset and the answers.
#include "sdk/core/MoxRateUsModel.h"

#include "engine/app/Application.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/platform/NativePlatform.h"

#include <fmt/format.h>

namespace Mox::SDK {

MoxRateUsModel::MoxRateUsModel() {
  // Dated now, because the record's default of 0 would count as a day in 1970 if CheckReset ran
  // before Initialize.
  data_.lastTime = MoxSDKUtils::GetLocalTimeStamp();
  Register(this);
}

MoxRateUsModel::~MoxRateUsModel() = default;

MoxRateUsModel& MoxRateUsModel::Instance() {
  // The detached model serves callers while no application runs. It keeps its own data, separate
  // from the application's model.
  if (engine::Application* app = engine::Application::Current()) return app->Service<MoxRateUsModel>();
  static MoxRateUsModel detached;
  return detached;
}

void MoxRateUsModel::Initialize() {
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  data_ = RateUsData{};
  data_.lastTime = now;
  if (engine::Preferences::HasKey(kDataKey)) {
    const std::string text = engine::Preferences::GetString(kDataKey);
    const engine::Json j = engine::ParseJson(text);
    RateUsData stored;
    // The starting value for a stored record that carries no lastTime.
    stored.lastTime = now;
    engine::RecordReader reader(engine::Leniency::Lenient, engine::JsonValueRules::Record());
    if (j.is_object()) reader.Fields(j, stored);
    // The stored record is taken whole or not at all; on failure data_ stays the new record set
    // above.
    if (j.is_object() && reader.ok() && stored.lastTime >= 0) {
      data_ = stored;
    } else {
      // The time in the key keeps backups from different moments apart.
      std::string key = fmt::format("{}{}", kDamagedKeyPrefix, now);
      engine::Preferences::SetString(key, text);
      engine::Preferences::Flush();
      engine::Log::Errorf("<color=#FF0000>[SDK]--评分数据损坏, 已备份到 {}</color>", key);
    }
  }
  CheckReset();
}

void MoxRateUsModel::CheckReset() {
  if (data_.isBanShow || data_.junpAppShop) return;
  if (MoxSDKUtils::isAfterDay(data_.lastTime)) {
    // Moving lastTime to today stops a second reset on the same day. Nothing is saved, so a later
    // run may repeat the reset from the stored record, with the same result.
    data_.lastTime = MoxSDKUtils::GetLocalTimeStamp();
    data_.isEvaluation = false;
  }
}

void MoxRateUsModel::SetEvaluation() {
  engine::PreferenceTransaction txn;
  data_.lastTime = MoxSDKUtils::GetLocalTimeStamp();
  data_.isEvaluation = true;
  Save();
}

void MoxRateUsModel::SetEvaluation(int star) {
  engine::PreferenceTransaction txn;
  data_.lastTime = MoxSDKUtils::GetLocalTimeStamp();
  data_.isEvaluation = true;
  // Ratings 0 to 2 ban the prompt, 3 and 4 only close it for today, and 5 goes to the store.
  if (star <= 2) {
    data_.isBanShow = true;
  } else if (star >= 5) {
    // Once only: a second five-star answer never opens the store again.
    const bool first = !data_.junpAppShop;
    // Set after `first` has been read, which would otherwise always be false.
    data_.junpAppShop = true;
    if (first) NativePlatform::Instance().JumpToAppStore();
  }
  Save();
}

void MoxRateUsModel::Save() {
  // The member names come from RateUsData::Fields and are the stored format, so renaming one there
  // orphans saved values.
  engine::Preferences::SetString(kDataKey, engine::DumpJson(engine::ToJson(data_)));
  engine::Preferences::Flush();
}

}  // namespace Mox::SDK
