// The online-box model: the countdown stage of the day, the lucky-card games played and how
// often each reward was won, and the choice of the rewards one lucky-card game deals.
// The record OnlineBoxData is stored as JSON under the key "OnlineBoxModel"; every setter
// stores it at once. The stages and rewards are ConfigManager's online tables (a model made
// with tables of its own, for tests, reads those). Depends on the framework's model registry,
// TimeUtils and ArrayUtils, and the online box's tables.
#pragma once

#include "framework/registry/BaseModel.h"
#include "framework/utilities/TimeUtils.h"
#include "game/common/config/OnlineBoxConfig.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The persisted record, with the values of a new player.
struct OnlineBoxData : Mox::ModelData {
  int gears = 0;                                           // index of the current countdown stage
  int gameTimes = 0;                                       // lucky-card games played, all time
  int64_t lastTime = Mox::TimeUtils::GetLocalTimeStamp();  // time stamp of the last daily reset
  std::map<std::string, int> record;                       // receive count per reward key

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("gears", r.gears);
    v("gameTimes", r.gameTimes);
    v("lastTime", r.lastTime);
    v("record", r.record);
  }

  // Stored counts below 0 or beyond any play start again from 0; so does a time before 1970.
  void CheckRanges(Mox::JsonReadIssues& issues) {
    constexpr int kMax = 1'000'000'000;
    Mox::KeepInRange(gears, 0, kMax, 0, "gears", issues);
    Mox::KeepInRange(gameTimes, 0, kMax, 0, "gameTimes", issues);
    Mox::KeepInRange<int64_t>(lastTime, 0, INT64_MAX, 0, "lastTime", issues);
    for (auto& [key, count] : record) Mox::KeepInRange(count, 0, kMax, 0, "record", issues);
  }
};

class OnlineBoxModel : public Mox::BaseModel<OnlineBoxData> {
 public:
  // More eligible rewards than this, and one game deals a random choice of kCards of them.
  static constexpr size_t kCards = OnlineConfig::kCards;

  OnlineBoxModel();

  // ---- the record ---------------------------------------------------------------------------
  int gears() const { return data->gears; }
  void setGears(int value);
  int gameTimes() const { return data->gameTimes; }
  void setGameTimes(int value);
  int64_t lastTime() const { return data->lastTime; }

  // The daily reset: back to the first stage, now as the reset time; the games played and the
  // receive counts stay.
  void Reset();

  // ---- stages and rewards -------------------------------------------------------------------
  // The stage of `gears`; the last stage once `gears` has passed it, the first for a stored
  // `gears` below 0. None (logged) when there are no stages.
  std::optional<OnlineItemStruct> getOnlineConfig() const;
  // How often reward `id` was won (0 when never).
  int getReceiveRecord(int id) const;
  // One more win of reward `id`.
  void setReceiveRecord(int id);
  // The rewards of one lucky-card game: all eligible rewards in table order while fewer than
  // five are eligible, otherwise four of them drawn at random (never the first eligible one).
  // A reward is eligible once `gameTimes` reaches its Unlock, while its Inventory is -1 or
  // above its receive count.
  std::vector<OnlineRewardStruct> getRewardConfig() const;

  // Tables of its own instead of ConfigManager's (tests).
  void UseTables(OnlineConfig tables) { own_ = std::move(tables); }

 private:
  const OnlineConfig* Tables() const;

  std::optional<OnlineConfig> own_;
};
