// The rate-us prompt's memory: whether the user answered (or dismissed) it today, was sent
// to the store after five stars, or gave a low rating. The prompt may be offered at most once
// a day, never again after one or two stars (or none) or after the store link. The daily
// reset runs once per run, at login. Persisted as one JSON record under "mox_sdk_rateus_data"
// (a new record is saved with the first answer); a stored text that cannot be read is kept
// under a backup key and the prompt starts afresh. One model per running application,
// registered with the day monitor. Depends on MoxMonitorModel, MoxSDKUtils (the day check),
// NativePlatform (the store link), engine preferences, JSON records and log.
#pragma once

#include "sdk/core/MoxMonitorModel.h"

#include <cstdint>
#include <string_view>

namespace Mox::SDK {

// The persisted record.
struct RateUsData {
  bool isEvaluation = false;  // answered or dismissed on the current day
  bool junpAppShop = false;   // five stars: sent to the store
  bool isBanShow = false;     // one or two stars, or none
  int64_t lastTime = 0;       // last answer or daily reset (ms)

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("isEvaluation", r.isEvaluation);
    v("junpAppShop", r.junpAppShop);
    v("isBanShow", r.isBanShow);
    v("lastTime", r.lastTime);
  }
};

class MoxRateUsModel : public MoxMonitorModel {
 public:
  static constexpr std::string_view kDataKey = "mox_sdk_rateus_data";
  static constexpr std::string_view kDamagedKeyPrefix = "mox_sdk_rateus_data_damaged_";

  // Use Instance(); public for the application's service table.
  MoxRateUsModel();
  ~MoxRateUsModel() override;

  // ---- the one model ------------------------------------------------------------------------
  static MoxRateUsModel& Instance();

  // ---- set-up (login) -------------------------------------------------------------------------
  // Reads the stored record (or makes a new one, not saved yet), then CheckReset().
  void Initialize();
  // A later day than the last answer lifts today's answer (in memory), unless banned or sent
  // to the store.
  void CheckReset();

  // ---- answers --------------------------------------------------------------------------------
  // Dismissed: answered for today; saved.
  void SetEvaluation();
  // Rated `star` (0..5): answered for today; 2 or fewer bans the prompt; 5 or more sends the
  // user to the store and ends the prompt; saved.
  void SetEvaluation(int star);

  // ---- state ----------------------------------------------------------------------------------
  bool isEvaluation() const { return data_.isEvaluation; }
  // The prompt may be offered now.
  bool canEvaluation() const { return !data_.isBanShow && !data_.junpAppShop && !data_.isEvaluation; }
  const RateUsData& data() const { return data_; }

  // Writes the record under "mox_sdk_rateus_data" and flushes.
  void Save();

 private:
  RateUsData data_;
};

}  // namespace Mox::SDK
