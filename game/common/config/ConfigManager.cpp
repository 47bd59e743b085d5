// Loading the game tables.
#include "game/common/config/ConfigManager.h"

#include "engine/core/Log.h"

// Loads every table into a local first and moves them into the members only after the last check
// has passed, so a failure never leaves a mix of new and old tables. Each loader returns nothing
// on failure, which ends the launch step at once.
bool ConfigManager::Initialize() {
  // Cleared first, so a repeated call that fails reports not initialized, although the members
  // still hold the earlier tables.
  initialized_ = false;
  auto system = SystemConfig::Load();
  if (!system) return false;
  auto card = CardConfig::Load();
  if (!card) return false;
  auto level = LevelConfig::Load();
  if (!level) return false;
  auto reward = LevelReward::Load();
  if (!reward) return false;
  auto truntable = TruntableConfig::Load();
  if (!truntable) return false;
  auto shop = ShopConfig::Load();
  if (!shop) return false;
  auto online = OnlineConfig::Load();
  if (!online) return false;
  auto slot = SlotConfig::Load();
  if (!slot) return false;
  auto task = TaskConfig::Load();
  if (!task) return false;
  auto flybox = FlyBoxConfig::Load();
  if (!flybox) return false;
  auto signin = SigninConfig::Load();
  if (!signin) return false;

  // Rules that span tables: every card number must be a ball the pool can draw.
  for (int c = 0; c < 5; ++c) {
    const auto& column = card->GetConfig(static_cast<AlphabetType>(c));
    // Needs both tables, so neither loader can check it alone. With a pool of 1 .. 75, a column of
    // 61 .. 76 is refused.
    if (column.MinNumber < system->MinCardNumber.Value || column.MaxNumber > system->MaxCardNumber.Value) {
      TableReader::Error(
          CardConfig::kAssetPath, std::to_string(c),
          fmt::format("range {} .. {} lies outside the ball pool {} .. {} of {}", column.MinNumber, column.MaxNumber,
                      system->MinCardNumber.Value, system->MaxCardNumber.Value, SystemConfig::kAssetPath));
      return false;
    }
  }

  system_ = std::move(*system);
  card_ = std::move(*card);
  level_ = std::move(*level);
  reward_ = std::move(*reward);
  truntable_ = std::move(*truntable);
  shop_ = std::move(*shop);
  online_ = std::move(*online);
  slot_ = std::move(*slot);
  task_ = std::move(*task);
  flybox_ = std::move(*flybox);
  signin_ = std::move(*signin);
  initialized_ = true;
  engine::Log::Info("ConfigManager: game tables loaded");
  return true;
}
