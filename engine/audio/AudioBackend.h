// Where sound is made. The audio system drives one backend: the headless one (records what
// played, for tests and --headless runs) or a mixer (SDL2_mixer) added without touching the
// sources. Sources keep their own time on the clock, so a backend only renders: it starts,
// pauses, resumes, stops and updates voices as it is told, one voice per play.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

using VoiceId = uint64_t;

// How a voice sounds; sent at start and whenever the source changes it.
struct VoiceSettings {
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed
  bool loop = false;
  bool mute = false;       // silent but still playing
  int priority = 128;      // 0 most important .. 256 least
  float spatialBlend = 0;  // 0: 2D, 1: 3D
};

enum class StopReason {
  Stopped,  // the source was told to stop (or was disabled or destroyed)
  Ended,    // a non-looping clip reached its end
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;

  // The clip at an asset path (with one of kAudioExtensions). Missing or unreadable: empty,
  // and a log line naming the path.
  [[nodiscard]] virtual AudioClipPtr LoadClip(std::string_view assetPath) = 0;

  // ---- voices -----------------------------------------------------------------------------
  // Starts `clip` `offsetSeconds` into it.
  virtual void Start(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings, double offsetSeconds) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  // The voice is over; the id is not used again.
  virtual void Stop(VoiceId voice, StopReason reason) = 0;
  virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
  // Jumps a playing or paused voice to `seconds` into its clip.
  virtual void Seek(VoiceId voice, double seconds) = 0;

  // The listener's volume over every voice (0..1).
  virtual void SetMasterVolume(float volume) = 0;
  // Once a frame, after the sources have moved on (mixers pump their queues here).
  virtual void Frame() {}

 protected:
  // The file of a clip's asset path; none (with a log line naming a safe path) when missing.
  static std::optional<std::filesystem::path> ResolveClipFile(std::string_view assetPath);
  // A clip known from its file's header alone (length, rate, channels; no samples); none,
  // logged, when the header cannot be read.
  static AudioClipPtr ClipFromHeader(std::string_view assetPath, const std::filesystem::path& file);
};

}  // namespace engine
