// The game tables, loaded once during launch and read by the rest of the game. Initialize
// loads the bingo tables in a fixed order and stops at the first configuration error (which
// has been logged with its table and row). A lazily created singleton. Depends on the table
// classes beside it and the framework's singleton.
//
// The side features' tables (turntable, shop, tasks, online box, fly box, sign-in, slot) join
// here with their features, each as one more property loaded after the bingo tables.
#pragma once

#include "engine/core/Services.h"
#include "game/common/config/CardConfig.h"
#include "game/common/config/FlyBoxConfig.h"
#include "game/common/config/LevelConfig.h"
#include "game/common/config/LevelReward.h"
#include "game/common/config/LuckySlotConfig.h"
#include "game/common/config/OnlineBoxConfig.h"
#include "game/common/config/ShopConfig.h"
#include "game/common/config/SigninConfig.h"
#include "game/common/config/SystemConfig.h"
#include "game/common/config/TaskConfig.h"
#include "game/common/config/TruntableConfig.h"

// ConfigManager::Instance() is the one instance; Dispose() forgets it (the next Instance() makes
// a fresh, unloaded one).
class ConfigManager {
 public:
  // The current game's one (engine/core/Services.h), made on first use.
  static ConfigManager& Instance() { return engine::Current<ConfigManager>(); }
  static bool HasInstance() { return engine::HasCurrent<ConfigManager>(); }
  ConfigManager() = default;
  ConfigManager(const ConfigManager&) = delete;
  ConfigManager& operator=(const ConfigManager&) = delete;

  // ---- loading ----------------------------------------------------------------------------
  // Loads SystemConfig, CardConfig, LevelConfig, LevelReward, then the side features'
  // TurntableConfig, ShopConfig, OnlineConfig, SlotConfig, TaskConfig (with its pools and
  // rewards), FlyBoxConfig and SigninConfig, in this order. False (after a log line naming the table
  // and row) at the first table that fails; the tables stay unloaded.
  [[nodiscard]] bool Initialize();
  bool IsInitialized() const { return initialized_; }

  // ---- tables (valid once Initialize succeeded) --------------------------------------------
  const SystemConfig& systemConfig() const { return system_; }
  const CardConfig& cardConfig() const { return card_; }
  const LevelConfig& levelConfig() const { return level_; }
  const LevelReward& levelReward() const { return reward_; }
  const TruntableConfig& truntable() const { return truntable_; }
  const ShopConfig& shop() const { return shop_; }
  const OnlineConfig& online() const { return online_; }
  const SlotConfig& slot() const { return slot_; }
  const TaskConfig& task() const { return task_; }
  const FlyBoxConfig& flybox() const { return flybox_; }
  const SigninConfig& signin() const { return signin_; }

 private:
  SystemConfig system_{};
  CardConfig card_{};
  LevelConfig level_{};
  LevelReward reward_{};
  TruntableConfig truntable_{};
  ShopConfig shop_{};
  OnlineConfig online_{};
  SlotConfig slot_{};
  TaskConfig task_{};
  FlyBoxConfig flybox_{};
  SigninConfig signin_{};
  bool initialized_ = false;
};
