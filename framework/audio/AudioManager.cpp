// The audio player's channels, pool, world sources and settings.
#include "framework/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace Mox {

namespace {
// Volumes closer than this count as equal.
constexpr float kVolumeTolerance = 1e-5f;

// Inclusive comparison with an absolute tolerance: 0.6 and 0.600005 differ by 0.000005 and count
// as equal, while 0.6 and 0.61 do not. The volume setters use it to skip changes too small to
// matter.
bool SameVolume(float a, float b) { return std::abs(a - b) <= kVolumeTolerance; }

void Refuse(const char* operation) {
  engine::Log::Warningf("AudioManager: {} without a clip; nothing plays", operation);
}
}  // namespace

// ============================================================================================
// Creation
// ============================================================================================

void AudioManager::Awake() {
  // A second player removes itself and returns before announcing or making channel sources, so the
  // first one stays the instance.
  if (AudioManager* first = Instance(); first && first != this) {
    Destroy(this);
    return;
  }
  engine::Announce(this);
  // The source is built from the current fields, so a priority or volume set before this point is
  // already applied. Keeping a handle rather than a pointer lets later calls find out that the
  // source is gone.
  bgm_ = MakeChannelSource("BgmAudio", backgroundPriority_, backgroundVolume_)->GetHandleAs<engine::AudioSource>();
  single_ = MakeChannelSource("SingleAudio", singlePriority_, singleVolume_)->GetHandleAs<engine::AudioSource>();
}

void AudioManager::OnDestroy() { engine::Withdraw(this); }

// Puts the source on its own child object under the player. Play-on-awake is turned off so that
// sound starts only through the Play methods, and a blend of 0 makes it 2D.
engine::AudioSource* AudioManager::MakeChannelSource(const char* name, int priority, float volume) {
  engine::SceneObject* child = engine::SceneObject::Create(name, Owner());
  auto* source = child->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetPriority(priority);
  source->SetVolume(volume);
  source->SetMute(_isMute);
  source->SetSpatialBlend(0);
  return source;
}

// Sets what changes from one play to the next. Volume, priority and mute are left alone, so they
// keep the values from the source's creation or from the channel setters. The blend is 0 for the
// 2D channels and 1 for world sound.
void AudioManager::Configure(engine::AudioSource* source, engine::AudioClipPtr clip, bool loop, float speed,
                             float spatialBlend) {
  source->SetClip(std::move(clip));
  source->SetLoop(loop);
  source->SetPitch(speed);
  source->SetSpatialBlend(spatialBlend);
}

// Call this before looping over either list: the loops below dereference the handles without
// checking them. A world entry needs both its target and its source, so losing either one drops
// it.
void AudioManager::Prune() {
  std::erase_if(_multipleAudio, [](const auto& h) { return !h || h->IsDestroying(); });
  std::erase_if(_worldAudio, [](const WorldEntry& e) { return !e.target || !e.source || e.source->IsDestroying(); });
}

// ============================================================================================
// Background and single channels
// ============================================================================================

void AudioManager::PlayBGM(engine::AudioClipPtr clip, bool isLoop, float volume, float speed) {
  engine::AudioSource* source = bgm_.Get();
  if (!source) return;
  // Tested before the stop below, so a call without a clip leaves the current music playing.
  if (!clip) return Refuse("PlayBGM");
  if (source->IsPlaying()) source->Stop();
  Configure(source, std::move(clip), isLoop, speed, 0);
  source->SetVolume(volume);
  source->Play();
}

void AudioManager::PauseBGM() {
  if (engine::AudioSource* s = bgm_.Get(); s && s->IsPlaying()) s->Pause();
}

void AudioManager::UnPauseBGM() {
  if (engine::AudioSource* s = bgm_.Get(); s && !s->IsPlaying()) s->UnPause();
}

void AudioManager::StopBGM() {
  // A paused source does not count as playing here, so both states are tested; otherwise paused
  // music would be left unstopped.
  if (engine::AudioSource* s = bgm_.Get(); s && (s->IsPlaying() || s->IsPaused())) s->Stop();
}

void AudioManager::PlaySingleSound(engine::AudioClipPtr clip, bool isLoop, float speed) {
  engine::AudioSource* source = single_.Get();
  if (!source) return;
  if (!clip) return Refuse("PlaySingleSound");
  if (source->IsPlaying()) source->Stop();
  Configure(source, std::move(clip), isLoop, speed, 0);
  // No volume is passed in: the source keeps the single channel's volume, given at creation and
  // updated by SetSingleVolume.
  source->Play();
}

void AudioManager::PauseSingleSound() {
  if (engine::AudioSource* s = single_.Get(); s && s->IsPlaying()) s->Pause();
}

void AudioManager::UnPauseSingleSound(bool /*isGradual*/) {
  if (engine::AudioSource* s = single_.Get(); s && !s->IsPlaying()) s->UnPause();
}

void AudioManager::StopSingleSound() {
  if (engine::AudioSource* s = single_.Get(); s && (s->IsPlaying() || s->IsPaused())) s->Stop();
}

// ============================================================================================
// Pool of overlapping effects
// ============================================================================================

engine::AudioSource* AudioManager::IdleMultipleSource() {
  Prune();
  // Paused sources count as busy, so their place is not lost to a new sound. With one source
  // playing, one paused and one idle, the idle one is returned; without it, a third is made. The
  // returned source is not reserved, so the caller must start it before asking for another.
  for (const auto& handle : _multipleAudio)
    if (!handle->IsPlaying() && !handle->IsPaused()) return handle.Get();
  engine::SceneObject* child = engine::SceneObject::Create("MultipleAudio", Owner());
  auto* source = child->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetPriority(multiplePriority_);
  source->SetVolume(multipleVolume_);
  source->SetMute(_isMute);
  _multipleAudio.push_back(source->GetHandleAs<engine::AudioSource>());
  return source;
}

void AudioManager::PlayMultipleSound(engine::AudioClipPtr clip, bool isLoop, float speed) {
  if (!clip) return Refuse("PlayMultipleSound");
  engine::AudioSource* source = IdleMultipleSource();
  Configure(source, std::move(clip), isLoop, speed, 0);
  source->Play();
}

// Several sources may be playing the same clip, and all of them stop. They stay in the pool for
// reuse.
void AudioManager::StopMultipleSound(const engine::AudioClipPtr& clip) {
  Prune();
  for (const auto& handle : _multipleAudio)
    if (handle->IsPlaying() && handle->Clip() == clip) handle->Stop();
}

void AudioManager::StopAllMultipleSound() {
  Prune();
  for (const auto& handle : _multipleAudio)
    if (handle->IsPlaying() || handle->IsPaused()) handle->Stop();
}

void AudioManager::ClearIdleMultipleAudioSource() {
  Prune();
  // The predicate does two jobs: it destroys an idle source and, by returning true, drops its
  // handle in the same pass. The whole child object goes, because the pool created it just to hold
  // that source.
  std::erase_if(_multipleAudio, [](const auto& handle) {
    if (handle->IsPlaying() || handle->IsPaused()) return false;
    handle->Owner()->Destroy();
    return true;
  });
}

// ============================================================================================
// World sources
// ============================================================================================

engine::AudioSource* AudioManager::WorldSource(const engine::SceneObject* target) const {
  // This lookup does not prune, so it checks each entry itself. The test on `target` keeps a null
  // argument from matching an entry whose own target is gone.
  for (const WorldEntry& e : _worldAudio)
    if (e.target.Get() == target && target && e.source && !e.source->IsDestroying()) return e.source.Get();
  return nullptr;
}

void AudioManager::PlayWorldSound(engine::SceneObject* target, engine::AudioClipPtr clip, bool isLoop, float speed) {
  if (!target || target->IsDestroying()) return;
  if (!clip) return Refuse("PlayWorldSound");
  Prune();
  engine::AudioSource* source = WorldSource(target);
  if (!source) {
    source = target->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetPriority(worldPriority_);
    source->SetVolume(worldVolume_);
    source->SetMute(_isMute);
    _worldAudio.push_back({target->GetHandle(), source->GetHandleAs<engine::AudioSource>()});
  } else if (source->IsPlaying()) {
    source->Stop();
  }
  // Ends a fade left from an earlier pause or resume, which would otherwise go on changing the
  // volume of the new sound.
  engine::Tween::KillTweensOf(static_cast<engine::Component*>(source));
  Configure(source, std::move(clip), isLoop, speed, 1);
  source->Play();
}

// Only the volume drops: the clip keeps running silently and still counts as playing, which is
// what UnPauseWorldSound requires. A clip that ends while silent cannot be brought back by it.
void AudioManager::PauseWorldSound(engine::SceneObject* target, bool isGradual) {
  engine::AudioSource* source = WorldSource(target);
  if (!source || !source->IsPlaying()) return;
  // The previous fade goes first so that two fades never drive one volume. If a resume had reached
  // 0.4, the gradual pause runs from 0.4 down to 0.
  engine::Tween::KillTweensOf(static_cast<engine::Component*>(source));
  if (isGradual)
    engine::Tween::Fill(
        source, [source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); }, 0,
        kWorldFadeSeconds);
  else
    source->SetVolume(0);
}

void AudioManager::UnPauseWorldSound(engine::SceneObject* target, bool isGradual) {
  engine::AudioSource* source = WorldSource(target);
  if (!source || !source->IsPlaying()) return;
  engine::Tween::KillTweensOf(static_cast<engine::Component*>(source));
  if (isGradual)
    engine::Tween::Fill(
        source, [source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); }, worldVolume_,
        kWorldFadeSeconds);
  else
    source->SetVolume(worldVolume_);
}

void AudioManager::StopAllWorldSound() {
  Prune();
  for (const WorldEntry& e : _worldAudio)
    if (e.source->IsPlaying() || e.source->IsPaused()) e.source->Stop();
}

void AudioManager::ClearIdleWorldAudioSource() {
  Prune();
  std::erase_if(_worldAudio, [](const WorldEntry& e) {
    if (e.source->IsPlaying() || e.source->IsPaused()) return false;
    // The fade callbacks hold a raw pointer to the source, so they must end before it is
    // destroyed. Only the component is destroyed, since the object belongs to the caller.
    engine::Tween::KillTweensOf(static_cast<engine::Component*>(e.source.Get()));
    Destroy(e.source.Get());
    return true;
  });
}

// Stops playback but keeps the sources and lists, so the player can be used again afterwards.
void AudioManager::DoDispose() {
  StopBGM();
  StopSingleSound();
  StopAllMultipleSound();
  StopAllWorldSound();
}

// ============================================================================================
// Channel settings and muting
// ============================================================================================

void AudioManager::SetBackgroundPriority(int priority) {
  // The field outlives the source: it is stored even when no source exists yet, and sources made
  // later start from it. The other priority and volume setters follow the same pattern.
  if (priority == backgroundPriority_) return;
  backgroundPriority_ = priority;
  if (engine::AudioSource* s = bgm_.Get()) s->SetPriority(priority);
}

void AudioManager::SetSinglePriority(int priority) {
  if (priority == singlePriority_) return;
  singlePriority_ = priority;
  if (engine::AudioSource* s = single_.Get()) s->SetPriority(priority);
}

void AudioManager::SetMultiplePriority(int priority) {
  if (priority == multiplePriority_) return;
  multiplePriority_ = priority;
  Prune();
  for (const auto& h : _multipleAudio) h->SetPriority(priority);
}

void AudioManager::SetWorldPriority(int priority) {
  if (priority == worldPriority_) return;
  worldPriority_ = priority;
  Prune();
  for (const WorldEntry& e : _worldAudio) e.source->SetPriority(priority);
}

void AudioManager::SetBackgroundVolume(float volume) {
  if (SameVolume(volume, backgroundVolume_)) return;
  backgroundVolume_ = volume;
  if (engine::AudioSource* s = bgm_.Get()) s->SetVolume(volume);
}

void AudioManager::SetSingleVolume(float volume) {
  if (SameVolume(volume, singleVolume_)) return;
  singleVolume_ = volume;
  if (engine::AudioSource* s = single_.Get()) s->SetVolume(volume);
}

void AudioManager::SetMultipleVolume(float volume) {
  if (SameVolume(volume, multipleVolume_)) return;
  multipleVolume_ = volume;
  Prune();
  for (const auto& h : _multipleAudio) h->SetVolume(volume);
}

void AudioManager::SetWorldVolume(float volume) {
  if (SameVolume(volume, worldVolume_)) return;
  worldVolume_ = volume;
  Prune();
  for (const WorldEntry& e : _worldAudio) {
    // A running fade would overwrite the new volume on its next step, so it is ended first.
    engine::Tween::KillTweensOf(static_cast<engine::Component*>(e.source.Get()));
    e.source->SetVolume(volume);
  }
}

void AudioManager::SetMute(bool mute) {
  // Stored for sources made later. The calls below also replace whatever MuteMusic or MuteSingle
  // set on their channels.
  _isMute = mute;
  Prune();
  if (engine::AudioSource* s = bgm_.Get()) s->SetMute(mute);
  if (engine::AudioSource* s = single_.Get()) s->SetMute(mute);
  for (const auto& h : _multipleAudio) h->SetMute(mute);
  for (const WorldEntry& e : _worldAudio) e.source->SetMute(mute);
}

// Leaves `_isMute` unchanged, so Mute() does not reflect this call and the next SetMute overrides
// it.
void AudioManager::MuteMusic(bool mute) {
  if (engine::AudioSource* s = bgm_.Get()) s->SetMute(mute);
}

void AudioManager::MuteSingle(bool mute) {
  if (engine::AudioSource* s = single_.Get()) s->SetMute(mute);
}

}  // namespace Mox
