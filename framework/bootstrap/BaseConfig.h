// The framework settings, loaded by Startup from the settings asset "Config/BaseConfig" and
// published in BaseConfig::Instance(): the root canvas scaling of the view manager, the colour
// of the mask behind modal views, the fallback language and whether the audio object carries an
// audio listener. Depends on JsonRecord (the asset is a JSON object with these members).
#pragma once

#include "engine/core/Math.h"
#include "framework/localisation/LanguageType.h"
#include "framework/registry/JsonRecord.h"

#include <optional>

namespace Mox {

// How the root canvas scales to the screen.
enum class CanvasScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

struct BaseConfig {
  // The values a freshly made asset carries.
  engine::Vec2 designResolution{1280, 720};  // reference resolution of the root canvas
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float match = 1;                                // 0 matches the width, 1 the height
  engine::Color maskColor{0, 0, 0, 0.5f};         // dimming behind modal views
  LanguageType language = LanguageType::English;  // fallback language
  bool isBuiltinAudioListener = true;             // the audio object gets an audio listener

  static constexpr const char* kAssetPath = "Config/BaseConfig";

  // The loaded settings; none until Startup has loaded them.
  static const BaseConfig* Instance();
  static void SetInstance(std::optional<BaseConfig> config);

  // The settings of an asset's JSON; none when it is not a JSON object. Members that are
  // missing, of the wrong type or out of range keep their defaults (the wrong ones are logged).
  [[nodiscard]] static std::optional<BaseConfig> FromJson(const Json& json);
  // The asset form (language by name).
  Json ToJson() const;
};

}  // namespace Mox
