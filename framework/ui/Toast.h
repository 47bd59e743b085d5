// Floating text toasts: a small template ("Mox/Tips": a background image with a text label)
// shown on the toast layer, rising from 150 to 420 units above the centre over 2 seconds, then
// fading out (text in 0.5 s, background in 0.6 s) and removing itself. Each toast runs by itself,
// so several may be on screen at once. Depends on the engine's templates, UI and tweens.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace Mox {

class Toast {
 public:
  Toast() = delete;

  static constexpr const char* kTemplatePath = "Mox/Tips";
  static constexpr engine::Vec2 kStart{0, 150};
  static constexpr engine::Vec2 kEnd{0, 420};
  static constexpr float kRiseSeconds = 2.0f;
  static constexpr float kTextFadeSeconds = 0.5f;
  static constexpr float kBackgroundFadeSeconds = 0.6f;

  // Shows `content` on `layer`; returns the toast (it destroys itself), or none with a log
  // line when there is no layer or the template cannot be built.
  static engine::SceneObject* Show(engine::SceneObject* layer, const std::string& content);
};

}  // namespace Mox
