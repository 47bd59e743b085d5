// The game's audio player: the one component (on "GameRoot/Manager/Audio", made by the start)
// that owns the audio sources. Four channels, each with its priority and volume:
//   background  the child "BgmAudio"           priority 0,  volume 0.6, 2D   (music)
//   single      the child "SingleAudio"        priority 10, volume 1,   2D   (one sound at a time)
//   multiple    a pool of "MultipleAudio"      priority 20, volume 1,   2D   (overlapping effects)
//   world       one source on each target      priority 30, volume 1,   3D   (positional sound)
// The pool grows when every source is busy and never shrinks by itself. Lower priority numbers
// matter more to the mixer. Game code normally goes through SoundManager, which holds the
// player's switches. Depends on the engine's audio sources, scene and tweens.
//
//   Mox::AudioManager::Instance()->PlayMultipleSound(clip, false, 1);
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Services.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace Mox {

class AudioManager : public engine::Component {
 public:
  static constexpr int kBackgroundPriority = 0;
  static constexpr int kSinglePriority = 10;
  static constexpr int kMultiplePriority = 20;
  static constexpr int kWorldPriority = 30;
  static constexpr float kBackgroundVolume = 0.6f;
  // Seconds of a gradual world pause or resume.
  static constexpr float kWorldFadeSeconds = 2;

  // The one player, or none before the start made it (or after it was destroyed).
  static AudioManager* Instance() { return engine::Announced<AudioManager>(); }

  // ---- background music ---------------------------------------------------------------------
  // Starts `clip` from its beginning (whatever played stops) at `volume` and `speed`.
  void PlayBGM(engine::AudioClipPtr clip, bool isLoop, float volume, float speed);
  // Pauses playing music, keeping its place.
  void PauseBGM();
  // Resumes paused music from its place.
  void UnPauseBGM();
  void StopBGM();

  // ---- single channel ---------------------------------------------------------------------
  // Plays `clip` on the one single source (whatever played there stops); the channel's volume.
  void PlaySingleSound(engine::AudioClipPtr clip, bool isLoop, float speed);
  void PauseSingleSound();
  // `isGradual` is accepted for symmetry with the world channel; it has no effect here.
  void UnPauseSingleSound(bool isGradual = false);
  void StopSingleSound();

  // ---- overlapping effects ----------------------------------------------------------------
  // Plays `clip` on an idle pool source, making one when all are busy.
  void PlayMultipleSound(engine::AudioClipPtr clip, bool isLoop, float speed);
  // Stops every playing pool source that plays `clip`.
  void StopMultipleSound(const engine::AudioClipPtr& clip);
  void StopAllMultipleSound();
  // Destroys the pool sources that are not playing.
  void ClearIdleMultipleAudioSource();
  // Pool sources now (idle ones included).
  int MultipleSourceCount() const { return static_cast<int>(_multipleAudio.size()); }

  // ---- positional sound -------------------------------------------------------------------
  // Plays `clip` on `target`'s own source (made on first use; restarted when playing).
  void PlayWorldSound(engine::SceneObject* target, engine::AudioClipPtr clip, bool isLoop, float speed);
  // Silences `target`'s playing sound: a fade to 0 over 2 s when gradual, else at once.
  void PauseWorldSound(engine::SceneObject* target, bool isGradual);
  // Brings `target`'s playing sound back to the world volume, faded over 2 s when gradual.
  void UnPauseWorldSound(engine::SceneObject* target, bool isGradual);
  void StopAllWorldSound();
  // Removes the world sources that are not playing and forgets their targets.
  void ClearIdleWorldAudioSource();
  // `target`'s source, or none.
  engine::AudioSource* WorldSource(const engine::SceneObject* target) const;

  // Stops every channel.
  void DoDispose();

  // ---- channel settings (a new value applies to every source of the channel) --------------
  int BackgroundPriority() const { return backgroundPriority_; }
  void SetBackgroundPriority(int priority);
  int SinglePriority() const { return singlePriority_; }
  void SetSinglePriority(int priority);
  int MultiplePriority() const { return multiplePriority_; }
  void SetMultiplePriority(int priority);
  int WorldPriority() const { return worldPriority_; }
  void SetWorldPriority(int priority);
  float BackgroundVolume() const { return backgroundVolume_; }
  void SetBackgroundVolume(float volume);
  float SingleVolume() const { return singleVolume_; }
  void SetSingleVolume(float volume);
  float MultipleVolume() const { return multipleVolume_; }
  void SetMultipleVolume(float volume);
  float WorldVolume() const { return worldVolume_; }
  void SetWorldVolume(float volume);

  // ---- muting -------------------------------------------------------------------------------
  bool Mute() const { return _isMute; }
  // Mutes or unmutes every source; sources made later take the same state.
  void SetMute(bool mute);
  // Mutes or unmutes the background source only.
  void MuteMusic(bool mute);
  // Mutes or unmutes the single source only.
  void MuteSingle(bool mute);

  // ---- the channel sources (for tests and tools) --------------------------------------------
  engine::AudioSource* BgmSource() const { return bgm_.Get(); }
  engine::AudioSource* SingleSource() const { return single_.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct WorldEntry {
    engine::Handle<engine::SceneObject> target;
    engine::Handle<engine::AudioSource> source;
  };
  engine::AudioSource* MakeChannelSource(const char* name, int priority, float volume);
  engine::AudioSource* IdleMultipleSource();
  // Drops pool and world entries whose source or target is gone.
  void Prune();
  static void Configure(engine::AudioSource* source, engine::AudioClipPtr clip, bool loop, float speed,
                        float spatialBlend);

  engine::Handle<engine::AudioSource> bgm_;
  engine::Handle<engine::AudioSource> single_;
  std::vector<engine::Handle<engine::AudioSource>> _multipleAudio;
  std::vector<WorldEntry> _worldAudio;
  int backgroundPriority_ = kBackgroundPriority;
  int singlePriority_ = kSinglePriority;
  int multiplePriority_ = kMultiplePriority;
  int worldPriority_ = kWorldPriority;
  float backgroundVolume_ = kBackgroundVolume;
  float singleVolume_ = 1;
  float multipleVolume_ = 1;
  float worldVolume_ = 1;
  bool _isMute = false;
};

}  // namespace Mox
