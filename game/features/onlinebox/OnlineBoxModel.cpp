// The online-box model: stage lookup, receive counts, the rewards of one game.
#include "game/features/onlinebox/OnlineBoxModel.h"

#include "engine/core/Log.h"
#include "framework/utilities/ArrayUtils.h"
#include "game/common/config/ConfigManager.h"

#include <algorithm>

// Keeps the saved progress of the online box and picks from its tables what to offer.
// getOnlineConfig turns gears into a countdown stage, and getRewardConfig draws from the rewards
// that gameTimes has unlocked and record has not used up. Every change is saved at once. The
// tables may be absent, which both lookups handle.
OnlineBoxModel::OnlineBoxModel() : BaseModel(Mox::ModelAttribute("OnlineBoxModel")) {}

void OnlineBoxModel::setGears(int value) {
  data->gears = value;
  Save();
}

void OnlineBoxModel::setGameTimes(int value) {
  data->gameTimes = value;
  Save();
}

void OnlineBoxModel::Reset() {
  // Only the stage starts over; gameTimes and record stay, so unlocks and used-up inventory carry
  // over to the next day.
  data->gears = 0;
  data->lastTime = Mox::TimeUtils::GetLocalTimeStamp();
  Save();
}

const OnlineConfig* OnlineBoxModel::Tables() const {
  if (own_) return &*own_;
  if (!ConfigManager::Instance().IsInitialized()) return nullptr;
  return &ConfigManager::Instance().online();
}

std::optional<OnlineItemStruct> OnlineBoxModel::getOnlineConfig() const {
  const OnlineConfig* tables = Tables();
  // The empty check must come before the clamp: with no stages, last would be -1, below the lower
  // bound of 0.
  if (!tables || tables->onlines.empty()) {
    engine::Log::Error("OnlineBoxModel: no countdown stages are loaded");
    return std::nullopt;
  }
  const auto& stages = tables->onlines;
  const int last = static_cast<int>(stages.size()) - 1;
  // Gears past the end stay on the last stage: with 4 stages, a value of 6 gives index 3.
  const int index = std::clamp(data->gears, 0, last);
  return stages[static_cast<size_t>(index)];
}

int OnlineBoxModel::getReceiveRecord(int id) const {
  auto it = data->record.find(std::to_string(id));
  return it == data->record.end() ? 0 : it->second;
}

void OnlineBoxModel::setReceiveRecord(int id) {
  ++data->record[std::to_string(id)];
  Save();
}

std::vector<OnlineRewardStruct> OnlineBoxModel::getRewardConfig() const {
  std::vector<OnlineRewardStruct> eligible;
  if (const OnlineConfig* tables = Tables())
    for (const OnlineRewardStruct& r : tables->rewards)
      if (data->gameTimes >= r.Unlock && (r.Inventory == -1 || getReceiveRecord(r.Key) < r.Inventory))
        eligible.push_back(r);
  // With no surplus the rewards are returned in table order, undrawn. Beyond this point at least
  // two positions remain at each draw, so the range is never empty.
  if (eligible.size() <= kCards) return eligible;

  std::vector<int> positions(eligible.size());
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i);
  positions = Mox::ArrayUtils::RandomSortList(positions);
  std::vector<OnlineRewardStruct> out;
  for (size_t n = 0; n < kCards; ++n) {
    // Among all entries but the last: the entry of the first eligible reward, which the
    // reordering put last, stays.
    const int pick = Mox::ArrayUtils::Rng().Range(0, static_cast<int>(positions.size()) - 1);
    out.push_back(eligible[static_cast<size_t>(positions[static_cast<size_t>(pick)])]);
    // Removing the position keeps the same table entry from being drawn twice.
    positions.erase(positions.begin() + pick);
  }
  return out;
}
