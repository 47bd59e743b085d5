// PlaySounds: lets a view's animation or event play a sound by asset path through
// SoundManager (so the sound switch applies). Template type name "PlaySounds".
// Depends on SoundManager.
#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace Mox {

class PlaySounds : public engine::Component {
 public:
  // Plays the effect at `soundPath`.
  void Play(std::string_view soundPath);
};

}  // namespace Mox
