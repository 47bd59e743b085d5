// Scratching the simulated player's cards.
#include "sim/SimScratch.h"

#include "engine/core/Log.h"
#include "scratch/MoxScratchCardConfig.h"
#include "scratch/MoxScratchCardModel.h"

#include <algorithm>

using Mox::SDK::MoxScratchCardConfig;
using Mox::SDK::MoxScratchCardModel;
using Mox::SDK::ScratchCardRewardType;

// A negative levelsPerDay becomes 0, which switches off the automatic day change in AfterLevel.
SimScratch::SimScratch(int levelsPerDay, bool watches) : levelsPerDay_(std::max(0, levelsPerDay)), watches_(watches) {
  MoxScratchCardConfig& config = MoxScratchCardConfig::Instance();
  if (!config.IsLoaded()) config.Initialize();
  if (!config.IsLoaded()) {
    engine::Log::Error("bingo-sim: no scratch-card table; scratch-card prizes are not counted");
    // Returning here leaves ready_ false, so AfterLevel does nothing and the tally stays at zero.
    return;
  }
  MoxScratchCardModel& model = MoxScratchCardModel::Instance();
  model.Initialize();
  model.SetCardAmount(0);  // only cards won in levels count
  saves_.emplace(model);
  ready_ = true;
}

void SimScratch::NewDay() {
  levelsToday_ = 0;
  if (ready_) MoxScratchCardModel::Instance().ReloadDay();
}

void SimScratch::AfterLevel(int won) {
  if (!ready_) return;
  MoxScratchCardModel& model = MoxScratchCardModel::Instance();
  // The day changes before this level's cards are added. With 3 levels a day, the fourth call
  // finds levelsToday_ at 3, so cards left waiting are tried again under the new day's counts.
  if (levelsPerDay_ > 0 && levelsToday_ == levelsPerDay_) NewDay();
  ++levelsToday_;
  if (won > 0) model.SetCardAmount(model.cardAmount() + won);
  while (model.cardAmount() > 0 && model.CanPlay()) {
    if (model.IsNeedWatchVideo()) {
      // The cards stay in the model's amount, so the next level's loop meets them again.
      if (!watches_) break;
      model.Unlock();
      ++tally_.videos;
    }
    const auto prize = model.GetReward();
    if (!prize) break;
    model.AddCount();
    ++tally_.scratched;
    // Gold is counted in whole coins, its fraction cut off; every other prize type is added as
    // cash.
    if (prize->rewardType == ScratchCardRewardType::Gold)
      tally_.coins += static_cast<double>(prize->rewardValue.WholeTruncated());
    else
      tally_.cash += prize->rewardValue;
  }
}
