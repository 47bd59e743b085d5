// ButtonSounds: a click sound on the button of the same scene object. When it is created with a
// sound path (default "Audio/Sound/click") it adds a click listener that plays the path through
// SoundManager; an empty path adds none. Template type name "ButtonSounds", property
// "soundPath". Depends on SoundManager and the engine's Button.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class Button;
}

namespace Mox {

class ButtonSounds : public engine::Component {
 public:
  static constexpr const char* kDefaultSound = "Audio/Sound/click";

  // The sound a click plays (read when the component is created).
  std::string soundPath = kDefaultSound;

  // True once the click listener is on the button.
  bool Listening() const { return listener_.Connected(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Button> button_;
  engine::Connection listener_;
};

}  // namespace Mox
