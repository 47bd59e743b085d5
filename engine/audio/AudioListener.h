// The audio listener: the "ears" of the scene. Its static volume is the master volume over
// every source. One should be active at a time; a second one logs a warning.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // The master volume of the running application's audio (0..1).
  static float Volume();
  static void SetVolume(float volume);
  // Listeners enabled now.
  static int ActiveCount();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
