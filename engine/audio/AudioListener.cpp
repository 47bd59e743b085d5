// The audio listener and the master volume.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

// Passes the master volume to and from the current audio system and keeps that system's count of
// enabled listeners. With no audio system, reads give full volume and a count of 0, and a new
// volume is dropped.
float AudioListener::Volume() {
  AudioSystem* audio = AudioSystem::Current();
  return audio ? audio->MasterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->SetMasterVolume(volume);
}

int AudioListener::ActiveCount() {
  AudioSystem* audio = AudioSystem::Current();
  return audio ? audio->ListenerCount() : 0;
}

void AudioListener::OnEnable() {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  if (++audio->listeners_ > 1)
    Log::Warningf("AudioListener: {} listeners are active ('{}' is one); there should be one", audio->listeners_,
                  Owner()->Path());
}

void AudioListener::OnDisable() {
  // A listener enabled without an audio system was not counted, so the check keeps the count from
  // going negative.
  if (AudioSystem* audio = AudioSystem::Find(); audio && audio->listeners_ > 0) --audio->listeners_;
}

}  // namespace engine
