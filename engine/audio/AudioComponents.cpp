// Template registration of the audio components.
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine {

// Adds the audio component types to the global registry. A name that is already taken, by an
// earlier call or by other code, keeps its registration.
void RegisterAudioComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  if (!r.Has("AudioSource")) r.Register<AudioSource>("AudioSource");
  if (!r.Has("AudioListener")) r.Register<AudioListener>("AudioListener");
}

}  // namespace engine
