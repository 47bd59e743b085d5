// An audio source: plays one clip at a time on its scene object, with volume, pitch, loop,
// mute, priority and 2D/3D blend. Its time runs on the unscaled clock (sound does not slow
// with the game's time scale, and stops while the application is suspended). A looping
// source never finishes; a non-looping one stops at its clip's length, on the first frame at
// or after it, and reads as not playing from that moment on.
//
// Template properties ("AudioSource"): {"clip": "Audio/Sound/click", "volume": 1, "pitch": 1,
//   "loop": false, "mute": false, "priority": 128, "spatialBlend": 0, "playOnAwake": false}
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine {

class AudioSource : public Component {
 public:
  // ---- settings ---------------------------------------------------------------------------
  // A new clip stops what is playing.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }
  float Volume() const { return settings_.volume; }
  void SetVolume(float volume);  // clamped to 0..1
  float Pitch() const { return settings_.pitch; }
  void SetPitch(float pitch);  // clamped to 0..3
  bool Loop() const { return settings_.loop; }
  void SetLoop(bool loop);
  bool Mute() const { return settings_.mute; }
  void SetMute(bool mute);
  int Priority() const { return settings_.priority; }
  void SetPriority(int priority);  // clamped to 0..256
  float SpatialBlend() const { return settings_.spatialBlend; }
  void SetSpatialBlend(float blend);  // clamped to 0..1
  bool PlayOnAwake() const { return playOnAwake_; }
  // Plays the clip whenever the source is enabled.
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // ---- playback ---------------------------------------------------------------------------
  // From the start (a playing source starts again). Does nothing without a clip, or (with a
  // log line) while the source is disabled or its object inactive.
  void Play();
  // Keeps the place; IsPlaying reads false until UnPause.
  void Pause();
  void UnPause();
  // Back to the start, silent.
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const { return playing_ && paused_; }
  // Seconds into the clip (0 when stopped).
  double GetTime() const;
  // Jumps to `seconds` into the clip (clamped to it).
  void SetTime(double seconds);
  // The backend voice of the current play (0 when none).
  VoiceId Voice() const { return playing_ ? voice_ : 0; }

  void ReadProperties(PropertyReader& props) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  // Once a frame: stops the voice whose clip has ended.
  void Tick();
  // Real seconds until the clip ends (playing, not looping); false otherwise.
  std::optional<double> NextDue() const;
  // Seconds played since the start of this play (pitch applied, loops not wrapped).
  double Played() const;
  double Now() const;
  void Fold();  // moves the running time into `played_` (before a pitch change or pause)
  void Halt(StopReason reason);
  void PushSettings();

  AudioClipPtr clip_;
  VoiceSettings settings_;
  bool playOnAwake_ = false;
  bool playing_ = false;
  bool paused_ = false;
  VoiceId voice_ = 0;
  double played_ = 0;  // seconds into the clip at `since_`
  double since_ = 0;   // unscaled time the running stretch began
};

}  // namespace engine
