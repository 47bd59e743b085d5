// The scratch cards the player holds and the prize rules of the next card: daily limits, a
// first prize due every few cards, a cap on third prizes in a row, and a balance of coin and
// cash prizes within groups of cards; every few cards a rewarded video unlocks more. The
// record is kept under "mox_sdk_scratchcard_data" and saved at every change.
//
// A card's prize, once drawn, is kept in the record until the card is used, so closing and
// reopening the view (or a restart) shows the same prize and no first-prize allowance is
// spent on a prize never given. Completing a card pays its prize into the SDK balances in the
// same durable write that uses the card, so a kill at any moment neither loses nor repeats it.
// One model per running application, registered with the day monitor. Depends on
// MoxScratchCardConfig, MoxMonitorModel, MoxUserModel, MoxSDKUtils (draws), engine
// preferences and log.
#pragma once

#include "engine/core/Signal.h"
#include "scratch/MoxScratchCardConfig.h"
#include "scratch/ScratchCardTypes.h"
#include "sdk/core/MoxMonitorModel.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Mox::SDK {

// First prizes of one card kind still available.
struct DayScratchCardDataModel {
  int Id = 0;
  int TotoalMax = 0;   // in all
  int TodayCount = 0;  // today (never more than the kind's DayMax)
};

// The persisted record.
struct ScratchCardData {
  int cardAmount = 0;
  int todayTimes = 0;
  int todayCashTimes = 0;
  int todayCoinTimes = 0;
  int totalTimes = 0;
  int thirdTimes = 0;
  int freeTimes = 0;
  bool isWatchVideo = false;  // stored, not used
  bool canHasFirstReward = false;
  std::map<std::string, DayScratchCardDataModel, std::less<>> dayScratchCardData;
  // The prize drawn for the card now on display, until that card is used.
  std::optional<PlayerRewardModel> pendingReward;
};

class MoxScratchCardModel : public MoxMonitorModel {
 public:
  static constexpr std::string_view kDataKey = "mox_sdk_scratchcard_data";

  // Use Instance(); public for the application's service table.
  MoxScratchCardModel();
  ~MoxScratchCardModel() override;
  static MoxScratchCardModel& Instance();

  // ---- set-up (login) -------------------------------------------------------------------------
  // Loads the record (a damaged one is kept aside and a new one made) or makes one; saves it.
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  // ---- cards ----------------------------------------------------------------------------------
  int cardAmount() const { return data_.cardAmount; }
  // Stores the count (never below 0), tells amountChange, saves.
  void SetCardAmount(int value);
  int todayTimes() const { return data_.todayTimes; }
  bool CanPlay() const;
  bool IsNeedWatchVideo() const { return data_.freeTimes <= 0; }

  // ---- one card -------------------------------------------------------------------------------
  // The prize of the next card: the one already drawn for it, else a new draw. None when the
  // day's scratches are used up (or there is no table).
  std::optional<PlayerRewardModel> GetReward();
  // One card used: today's and all-time counts up, one free scratch and one card less; the
  // card's prize is given up. Saves.
  void AddCount();
  // The card on display is finished: AddCount and its prize paid into the SDK balances, in
  // one durable write. Returns the prize paid (none when no prize was drawn).
  std::optional<PlayerRewardModel> CompleteCard();
  // After a rewarded video: VideoInterval free scratches. Saves.
  void Unlock();

  // ---- steps of the rules (public for tests) -------------------------------------------------
  ScratchCardRewardType GetRewardType();
  void AddGroups(ScratchCardRewardType rewardType);
  void ReloadDay();

  // ---- state -----------------------------------------------------------------------------------
  const ScratchCardData& data() const { return data_; }
  const PlayerRewardModel& playerModel() const { return playerModel_; }
  // Called with the new card count whenever it is written.
  engine::Signal<int> amountChange;

  // Writes the record under "mox_sdk_scratchcard_data"; flushes unless told not to. While a
  // SaveBatch is alive the write waits for its end (one write for a run of changes).
  void Save(bool flush = true);

  // Holds the model's saves while it lives and writes the record once, at its end, if anything
  // changed (a headless player that makes many changes in a row). Batches may nest.
  class SaveBatch {
   public:
    explicit SaveBatch(MoxScratchCardModel& model) : model_(model) { ++model_.batchDepth_; }
    ~SaveBatch() {
      if (--model_.batchDepth_ == 0 && model_.batchDirty_) model_.Save();
    }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

   private:
    MoxScratchCardModel& model_;
  };

 protected:
  void OnNewDayFromLogin() override { ReloadDay(); }
  void OnNewDayFromDynamic() override { ReloadDay(); }

 private:
  ScratchCardData FreshRecord() const;
  std::optional<PlayerRewardModel> FirstReward();
  std::optional<PlayerRewardModel> OtherReward(RewardLevel level);
  std::optional<PlayerRewardModel> Fill(const ScratchCardItem& kind, int rewardId, RewardLevel level);
  void UseCard();

  ScratchCardData data_;
  PlayerRewardModel playerModel_;
  bool initialized_ = false;
  int batchDepth_ = 0;       // SaveBatch scopes open
  bool batchDirty_ = false;  // a save was held back by them
};

}  // namespace Mox::SDK
