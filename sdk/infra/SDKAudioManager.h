// The SDK's own sound effects, apart from the game's audio and its sound switch. Sounds are
// asked for by the text of their SoundName; their clips come from the SDK resource settings'
// audio rows. Each sound plays on an audio source taken from a reuse list, which gets the
// source back when the clip has had time to finish (an SDK timer on the game clock). The
// component lives on the SDK root's "Audio" object; the first one is the Instance and a later
// one removes its own object. Depends on SDKResources, SDKTimerManager, engine audio.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "sdk/infra/SDKTimer.h"
#include "sdk/infra/SoundName.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK {

class SDKAudioManager : public engine::Component {
 public:
  // The object name of a looping background sound, spared by SoundClear.
  static constexpr std::string_view LoopAudioPlayerName = "LoopSound";

  // The audio player of the running SDK root; null when there is none.
  static SDKAudioManager* Instance();

  // ---- sounds ---------------------------------------------------------------------------------
  // Plays the named sound ("click", "slotappear", ...) once; an unknown name plays nothing.
  void SoundPlay(std::string_view audioname, float volume = 1, bool loop = false);
  void SoundPlay(SoundName name, float volume = 1, bool loop = false) { SoundPlay(ToString(name), volume, loop); }
  // Stops and removes the first source now carrying that name; nothing when none does.
  void SoundStop(std::string_view audioname);
  // Stops and removes every source (except "LoopSound") and forgets the clips found so far.
  void SoundClear();
  // The clip of a sound name from the SDK resource settings (cached), or none.
  engine::AudioClipPtr GetAudioClip(std::string_view audioname);

  // ---- state (for the views and tests) ----------------------------------------------------
  engine::AudioSource* lastAudioSource() const { return lastAudioSource_.Get(); }
  // Idle sources waiting to be reused.
  int IdleCount();
  // Sources playing with a release timer.
  int PlayingCount() const { return static_cast<int>(audioTimeDic_.size()); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* TakeSource();
  void Release(engine::AudioSource* source);
  void Forget(engine::AudioSource* source);
  std::vector<engine::AudioSource*> Sources() const;

  std::map<std::string, engine::AudioClipPtr, std::less<>> audioClipDic_;
  std::vector<engine::Handle<engine::AudioSource>> audioSourceArr_;
  std::map<const engine::AudioSource*, SDKTimer> audioTimeDic_;  // each playing sound's end
  engine::Handle<engine::AudioSource> lastAudioSource_;
  bool duplicate_ = false;
};

}  // namespace Mox::SDK
