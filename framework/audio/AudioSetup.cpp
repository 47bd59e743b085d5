// Audio wiring: component names and the start-up steps.
#include "framework/audio/AudioSetup.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/ButtonSounds.h"
#include "framework/audio/PlaySounds.h"
#include "framework/audio/SoundManager.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/bootstrap/Startup.h"

namespace Mox {

// Connects the audio code to the application in two separate parts: one makes component types
// known to the registry by name, the other queues start-up actions. The queued actions run later,
// in stage order, so the audio object gets its player before the sound switches are read.
void RegisterSoundComponents() {
  engine::RegisterAudioComponents();
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<ButtonSounds>("ButtonSounds");
  registry.Register<PlaySounds>("PlaySounds");
}

void AddAudioStartupSteps(Startup& startup) {
  startup.AddInitAction(StartupStage::Audio, "AudioManager", [](Startup& s) {
    engine::SceneObject* audio = s.AudioObject();
    if (!audio) {
      s.Fail("there is no \"Audio\" object for the audio player");
      return;
    }
    const BaseConfig* config = BaseConfig::Instance();
    // Settings that are not there count as a wish for the listener; only a loaded false leaves it
    // out.
    if (!config || config->isBuiltinAudioListener) audio->AddComponent<engine::AudioListener>();
    audio->AddComponent<AudioManager>();
  });
  startup.AddInitAction(StartupStage::Sound, "SoundManager", [](Startup&) { SoundManager::Instance().Initialize(); });
}

}  // namespace Mox
