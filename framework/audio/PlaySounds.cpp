// Sounds played by path from views.
#include "framework/audio/PlaySounds.h"

#include "framework/audio/SoundManager.h"

namespace Mox {

void PlaySounds::Play(std::string_view soundPath) { SoundManager::Instance().PlaySound(soundPath); }

}  // namespace Mox
