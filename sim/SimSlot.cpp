// The simulated player's SDK slot spins.
#include "sim/SimSlot.h"

#include "engine/core/Log.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "sdk/slot/MoxSlotModel.h"

#include "sim/Simulator.h"

#include <algorithm>
#include <cmath>

using Mox::SDK::MoxRewardType;
using Mox::SDK::MoxSlotConfig;
using Mox::SDK::MoxSlotModel;

// The bot's random generator is held by reference and must outlive this object. Without a table
// ready_ stays false and each Visit returns at once.
SimSlot::SimSlot(double videoRate, engine::Random& bot) : videoRate_(videoRate), bot_(bot) {
  MoxSlotConfig& table = MoxSlotConfig::Instance();
  if (!table.config) table.Initialize();
  if (!table.config) {
    engine::Log::Error("bingo-sim: no SDK slot table; its spins are not counted");
    return;
  }
  // A fresh player: the model reads its record from this player's (empty) store.
  MoxSlotModel::Instance().Initialize();
  ready_ = true;
}

void SimSlot::Visit(double elapsed, ModeStats& stats) {
  if (!ready_) return;
  MoxSlotModel& model = MoxSlotModel::Instance();
  if (model.data.spinCd > 0) {
    // Only whole seconds count: a cooldown of 30 after 12.7 seconds becomes 18. It stops at 0, and
    // the visit that brings it there goes on to spin.
    model.data.spinCd = std::max(0, model.data.spinCd - static_cast<int>(std::floor(elapsed)));
    if (model.data.spinCd > 0) return;
  }
  if (model.needWatchVideo()) {
    // A random number is drawn only when a video is asked for. On a refusal the model's flag stays
    // set, so the next visit asks again.
    if (bot_.Next01() >= videoRate_) return;
    model.SetNeedWatchVideo(false);
    ++stats.slotVideos;
  }
  const auto result = model.GetRandomResult();
  // A draw without one symbol per reel is dropped before the spin count moves, so it counts as no
  // spin.
  if (result.size() != static_cast<size_t>(MoxSlotConfig::kReelCount)) return;
  const auto* matched = model.GetResultConfig(result);
  // Null for an ordinary match as well as for no match, so DrawRewards gets a table row only for
  // the special modes.
  const auto* special = matched && matched->RewardMode != Mox::SDK::SlotRewardMode::ORDINARY ? matched : nullptr;
  std::vector<std::vector<int>> types;
  std::vector<engine::Money> rewards;
  MoxSlotModel::DrawRewards(result, special, types, rewards);
  rewards = MoxSlotModel::FinalRewards(result, matched ? matched->RewardMode : Mox::SDK::SlotRewardMode::ORDINARY,
                                       std::move(rewards));
  for (size_t i = 0; i < types.size() && i < rewards.size(); ++i) {
    if (types[i].empty()) continue;
    // The first entry of types[i] decides where rewards[i] goes. Coins are cut to whole numbers,
    // cash keeps its fraction, and other types are not tallied though the spin still counts.
    if (types[i][0] == static_cast<int>(MoxRewardType::Coin)) stats.slotCoins += rewards[i].WholeTruncated();
    if (types[i][0] == static_cast<int>(MoxRewardType::Cash)) stats.slotCash += rewards[i];
  }
  // The reward view closed: one more spin, which may start the cooldown or ask for a video.
  model.SetSpinTimes(model.spinTimes() + 1);
  ++stats.slotSpins;
}
