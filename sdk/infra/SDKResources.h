// The SDK's resource settings (asset "SDKResources"): for each view type its object template
// and canvas sorting, the SDK's sound clips, the icons by id, and the scratch-card settings
// record (kept as JSON for the scratch-card part). Loaded on first use. Depends on: engine
// assets and log, SDK enumerations.
#pragma once

#include "engine/core/Math.h"
#include "sdk/core/SDKEnums.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Mox::SDK {

struct SDKUIConfig {
  MoxSdkUIType type = MoxSdkUIType::None;
  std::string view;  // object template asset path
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};

struct SDKAudioConfig {
  std::string name;    // the sound's name, as the SDK audio player knows it ("click", ...)
  std::string format;  // "mp3" or "ogg"
  std::string clip;    // audio clip asset path
};

struct SDKIconConfig {
  int id = 0;
  std::string icon;  // sprite asset path
  engine::Vec3 scale{1, 1, 1};
};

class SDKResources {
 public:
  static constexpr const char* kAssetPath = "SDKResources";

  // The loaded settings; none (with an error line) when the asset is missing.
  static SDKResources* Instance();
  // Parses settings from JSON; rows that are malformed are logged and left out.
  [[nodiscard]] static std::optional<SDKResources> FromJson(const nlohmann::ordered_json& doc, std::string_view where);
  // Drops the loaded settings so that the next Instance() reads the asset again (tests).
  static void Reload();

  // The first row of that type / id, or none.
  const SDKUIConfig* GetUIConfig(MoxSdkUIType type) const;
  const SDKIconConfig* GetIcon(int id) const;

  std::vector<SDKUIConfig> uiConfig;
  std::vector<SDKAudioConfig> audioConfig;
  std::vector<SDKIconConfig> iconConfig;
  nlohmann::ordered_json scratchCardExtend = nlohmann::ordered_json::object();
};

}  // namespace Mox::SDK
