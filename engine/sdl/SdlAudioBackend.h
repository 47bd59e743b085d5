// The SDL2_mixer audio backend: clips decoded from WAV, Ogg (and MP3) files into mixer
// chunks, one mixer channel per playing voice, with volume, loop, pause, resume, seek and
// stop. Without an audio device (SDL_AUDIODRIVER=dummy, or the device cannot be opened)
// the game runs silent: clips still load with their lengths, voices are accepted and
// nothing sounds; this is logged once, at info level. Pitch other than 1 plays at 1.
// Depends on SDL2, SDL2_mixer and the engine's audio interfaces.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Application;

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default audio device (or runs silent without one; never fails). With
  // openDummy false, SDL's dummy driver is not opened at all: the game runs silent at once,
  // with no mixing thread, no decoded clips, and nothing to wait for at quit. A silent
  // backend leaves SDL's audio subsystem up for the process when it goes (one reference in
  // all), so that quitting never waits for the driver's device watcher.
  explicit SdlAudioBackend(bool openDummy = true);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Makes this backend the application's (its AudioSystem's) backend.
  static void Install(Application& app, bool openDummy = true);

  std::string_view Name() const override { return "sdl-mixer"; }
  [[nodiscard]] AudioClipPtr LoadClip(std::string_view assetPath) override;

  // ---- voices -----------------------------------------------------------------------------
  void Start(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings, double offsetSeconds) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice, StopReason reason) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void Seek(VoiceId voice, double seconds) override;
  void SetMasterVolume(float volume) override;
  void Frame() override;

  // ---- state (tests, diagnostics) -----------------------------------------------------------
  // False when running silent.
  bool Audible() const { return open_; }
  // Whether the voice has a mixer channel that is playing (paused counts) / paused.
  bool VoicePlaying(VoiceId voice) const;
  bool VoicePaused(VoiceId voice) const;
  // The mixer volume (0..128) of the voice's channel; -1 without one.
  int VoiceMixerVolume(VoiceId voice) const;
  int ActiveVoices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    AudioClipPtr clip;
    VoiceSettings settings;
    int channel = -1;
    std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> part{nullptr, nullptr};  // tail of the clip when started part way
    bool loopAfterPart = false;  // looping voice started part way: the whole clip loops after the tail
    bool paused = false;
  };
  bool PlayOn(Voice& voice, VoiceId id, double offsetSeconds);
  void ApplyVolume(const Voice& voice) const;
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void Release(std::map<VoiceId, Voice>::iterator it);

  bool audioInit_ = false;
  bool open_ = false;
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  float master_ = 1;
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;  // mixer channel -> the voice on it (0: none)
};

}  // namespace engine
