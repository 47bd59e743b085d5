// The game's configuration tables: one JSON text read as every table (system, card, level,
// level reward with cell cash rewards, prize wheel, shop), as ConfigManager reads its assets.
#include "engine/core/JsonRecord.h"
#include "game/common/config/CardConfig.h"
#include "game/common/config/LevelConfig.h"
#include "game/common/config/LevelReward.h"
#include "game/common/config/ShopConfig.h"
#include "game/common/config/SystemConfig.h"
#include "game/common/config/TruntableConfig.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  const engine::Json json = engine::ParseJson(fuzzsupport::Text(data, size));
  if (json.is_discarded()) return 0;
  (void)SystemConfig::Parse(json);
  (void)CardConfig::Parse(json);
  (void)LevelConfig::Parse(json);
  (void)LevelReward::Parse(json, json);
  (void)TruntableConfig::Parse(json);
  (void)ShopConfig::Parse(json);
  return 0;
}
