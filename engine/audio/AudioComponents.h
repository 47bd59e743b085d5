// Registers the audio components under their class names for object templates:
// "AudioSource", "AudioListener". Safe to call more than once.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
