// The SDK slot machine's player state and its draw: completed spins, the video and cooldown
// gating of the next spin, the guarantee points that force a special combination, and a drawn
// result whose rewards have not been paid yet. Persisted as one JSON record under
// "mox_sdk_slot_data" at every change. A result is kept as unpaid from the moment it is drawn
// until its reward view is closed, so a kill in between pays it (once) when the slot opens
// again. Depends on MoxSlotConfig, MoxMonitorModel, MoxUserModel (the balances),
// SDKTimerManager (the cooldown), MoxSDKUtils (weighted draws), engine preferences and log.
#pragma once

#include "engine/core/JsonRecord.h"
#include "engine/core/MoneyJson.h"
#include "sdk/core/MoxMonitorModel.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/SDKTimer.h"
#include "sdk/slot/MoxSlotConfig.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Mox::SDK {

// The persisted record.
struct SlotDataStruct {
  int spinTimes = 0;            // completed spins, all time
  bool needWatchVideo = false;  // the next spin needs a rewarded video
  int spinCd = 0;               // cooldown seconds left before the next spin
  int guarantee = 0;            // guarantee points since the last special combination
  // The drawn result whose reward view has not been closed yet.
  bool unpaid = false;
  std::vector<std::vector<int>> unpaidTypes;  // per reward: [MoxRewardType, symbol id]
  std::vector<engine::Money> unpaidRewards;   // per reward: the amount to pay (coins whole)

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("spinTimes", r.spinTimes);
    v("needWatchVideo", r.needWatchVideo);
    v("spinCd", r.spinCd);
    v("guarantee", r.guarantee);
    v("unpaid", r.unpaid);
    v("unpaidTypes", r.unpaidTypes);
    v("unpaidRewards", r.unpaidRewards);
  }
};

class MoxSlotModel : public MoxMonitorModel {
 public:
  static constexpr std::string_view kDataKey = "mox_sdk_slot_data";

  // Use Instance(); public for the application's service table.
  MoxSlotModel();
  ~MoxSlotModel() override;

  // ---- the one model ------------------------------------------------------------------------
  static MoxSlotModel& Instance();

  // ---- set-up (login) -------------------------------------------------------------------------
  // Reads the stored record (or makes and saves a new one), then restarts a cooldown in progress.
  void Initialize();
  // Writes the record under "mox_sdk_slot_data" and flushes (held back while a
  // DeferredRecords scope is open).
  void Save();

  // ---- state ----------------------------------------------------------------------------------
  int spinTimes() const { return data.spinTimes; }
  // Stores the count of completed spins; a count whose next spin number is a multiple of the
  // cooldown or video interval starts the cooldown or asks for a video. Saves.
  void SetSpinTimes(int value);
  int spinCd() const { return data.spinCd; }
  bool needWatchVideo() const { return data.needWatchVideo; }
  void SetNeedWatchVideo(bool value);
  int guarantee() const { return data.guarantee; }
  // Counts the cooldown down once a second while spinCd > 0 (one countdown at a time).
  void CheckCD();

  // ---- the draw -------------------------------------------------------------------------------
  // One strip entry per reel: weighted per reel, or a special combination once the guarantee
  // has reached its threshold. Empty (logged) while the table is absent.
  std::vector<SlotStripEntry> GetRandomResult();
  static bool IsSeven(int id) { return id == MoxSlotConfig::kSevenId; }
  // The first special combination the result matches, or none.
  const SpecialRewardItem* GetResultConfig(const std::vector<SlotStripEntry>& result) const;
  SlotRewardMode GetRewardMode(const std::vector<SlotStripEntry>& result) const;
  void AddGuarantee(const std::vector<SlotStripEntry>& result);

  // ---- rewards --------------------------------------------------------------------------------
  // The rewards a result shows as its reels stop: for an ordinary result one amount per coin or
  // cash symbol, drawn from its range (coins whole, cash to the cent); for a special one (`special` set) its one
  // reward, or each matched symbol's highest amount. Each type is {MoxRewardType, symbol id}.
  static void DrawRewards(const std::vector<SlotStripEntry>& result, const SpecialRewardItem* special,
                          std::vector<std::vector<int>>& types, std::vector<engine::Money>& rewards);
  // The amounts a result pays once its sevens have doubled them (an ordinary result only).
  static std::vector<engine::Money> FinalRewards(const std::vector<SlotStripEntry>& result, SlotRewardMode mode,
                                                 std::vector<engine::Money> drawn);
  // Keeps a drawn result's final rewards as unpaid (saved at once).
  void SetUnpaid(const std::vector<std::vector<int>>& types, const std::vector<engine::Money>& rewards);
  bool HasUnpaid() const { return data.unpaid; }
  // Pays a closed reward view: each amount to the SDK balances (with rewardCallback), the
  // unpaid result dropped, one more completed spin. Called once per reward view.
  void PayRewards(const std::vector<MoxRewardType>& types, const std::vector<engine::Money>& rewards);

  SlotDataStruct data;
  // Told of every reward paid, when set.
  std::function<void(MoxRewardType)> rewardCallback;

 private:
  void Write() const;
  void DropBadUnpaid();
  // True when the unpaid rewards are ones a spin can give: a kind and an amount per reel.
  static bool UnpaidIsPrize(const SlotDataStruct& d);
  SDKTimer cdTimer_;  // the cool-down; it ends with the model
};

}  // namespace Mox::SDK
