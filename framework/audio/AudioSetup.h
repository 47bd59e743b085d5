// Wiring of the audio into the application: the template names of the sound components, and
// the start-up steps that put the audio listener (when the settings ask for it) and the audio
// player on "GameRoot/Manager/Audio" and read the sound switches.
// Depends on Startup, BaseConfig, AudioManager, SoundManager and the engine's audio.
#pragma once

namespace Mox {

class Startup;

// Registers "ButtonSounds" and "PlaySounds" (and the engine's audio components) for object
// templates. Safe to call again.
void RegisterSoundComponents();
// Adds the audio player to the start's audio stage and SoundManager::Initialize to its sound
// stage.
void AddAudioStartupSteps(Startup& startup);

}  // namespace Mox
