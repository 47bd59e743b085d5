// Audio clips and their loading shortcuts.
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

// Builds clip records and forwards loading to the current audio system. A length that is negative
// or not a number is stored as 0, so code that computes positions can count on a length of at
// least 0.
AudioClip::AudioClip(std::string assetPath, double length, int sampleRate, int channels,
                     std::shared_ptr<void> backendData)
    : path_(std::move(assetPath)),
      length_(length > 0 ? length : 0),
      sampleRate_(sampleRate),
      channels_(channels),
      backendData_(std::move(backendData)) {
  const size_t slash = path_.rfind('/');
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

AudioClipPtr AudioClip::Load(std::string_view assetPath) {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) {
    Log::Errorf("Audio: no application is running; cannot load '{}'", assetPath);
    return nullptr;
  }
  return audio->LoadClip(assetPath);
}

AudioClipPtr AudioClip::Find(std::string_view assetPath) {
  AudioSystem* audio = AudioSystem::Current();
  // With no application running this gives null quietly, where Load logs an error.
  return audio ? audio->FindClip(assetPath) : nullptr;
}

}  // namespace engine
