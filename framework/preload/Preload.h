// What the preloader loads: asset kinds and the game's fixed list of sounds and configuration
// texts to warm before the main view (PreloadConfig::configs). Depends on the standard library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Mox {

// The asset kinds the preloader knows.
enum class ResType : int {
  ObjectTemplate = 0,
  AudioClip = 1,
  SpriteAtlas = 2,
  TextAsset = 3,
};

std::string_view ResTypeName(ResType type);

// One entry of a preload list: paths of one kind, loaded in order.
struct Preload {
  std::vector<std::string> paths;
  ResType type = ResType::TextAsset;
};

struct PreloadConfig {
  // The game's list: the sounds and music first, then the configuration tables.
  static const std::vector<Preload> configs;
};

}  // namespace Mox
