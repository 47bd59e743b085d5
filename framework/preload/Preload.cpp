// The game's preload list.
#include "framework/preload/Preload.h"

namespace Mox {

// Gives asset kinds their names and holds the fixed preload list, grouped into one entry per kind.
std::string_view ResTypeName(ResType type) {
  switch (type) {
    case ResType::ObjectTemplate: return "ObjectTemplate";
    case ResType::AudioClip: return "AudioClip";
    case ResType::SpriteAtlas: return "SpriteAtlas";
    case ResType::TextAsset: return "TextAsset";
  }
  // Reached only by a number cast to ResType that matches no enumerator; with no default case
  // above, compilers can warn when a new kind lacks a name.
  return {};
}

// Each entry pairs its paths with the kind that applies to all of them, so an asset of another
// kind needs an entry of its own. The vector is built during static initialisation, so
// initialisers of statics in other source files must not rely on it.
const std::vector<Preload> PreloadConfig::configs{
    {{"Audio/Music/bgm",        "Audio/Sound/add",        "Audio/Sound/add2",       "Audio/Sound/appear_1",
      "Audio/Sound/Bingo",      "Audio/Sound/BingoStar",  "Audio/Sound/click",      "Audio/Sound/click_2",
      "Audio/Sound/DiskTurn",   "Audio/Sound/fail",       "Audio/Sound/get_coin",   "Audio/Sound/jump_1",
      "Audio/Sound/jump_2",     "Audio/Sound/shutdown",   "Audio/Sound/slot_machine", "Audio/Sound/transform_1",
      "Audio/Sound/urgeWord",   "Audio/Sound/victory",    "Audio/Sound/viewopen",   "Audio/Sound/viewclose",
      "Audio/Sound/turnreward", "Audio/Sound/fuse"},
     ResType::AudioClip},
    {{"Config/CardConfig", "Config/LevelConfig", "Config/LevelReward", "Config/ShopConfig", "Config/SystemConfig",
      "Config/TaskConfig", "Config/TurntableConfig", "Config/OnlineConfig", "Config/OnlineReward", "Config/FlyBox",
      "Config/SigninConfig", "Config/SlotConfig", "Config/SlotReward"},
     ResType::TextAsset},
};

}  // namespace Mox
