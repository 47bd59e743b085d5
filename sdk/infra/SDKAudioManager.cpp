// SDK sounds on reused audio sources.
#include "sdk/infra/SDKAudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneObject.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKTimerManager.h"

#include <algorithm>

namespace Mox::SDK {

namespace {
// The current game's SDK audio.
struct TheAudio {
  engine::Handle<SDKAudioManager> audio;
};
}  // namespace

SDKAudioManager* SDKAudioManager::Instance() {
  const TheAudio* one = engine::FindCurrent<TheAudio>();
  return one ? one->audio.Get() : nullptr;
}

void SDKAudioManager::Awake() {
  // The first instance wins. The flag is needed because this component still gets its own
  // OnDestroy, which must leave the registered player alone.
  if (SDKAudioManager* first = Instance(); first && first != this) {
    duplicate_ = true;
    Owner()->Destroy();
    return;
  }
  engine::Current<TheAudio>().audio = GetHandleAs<SDKAudioManager>();
}

void SDKAudioManager::OnDestroy() {
  if (duplicate_) return;
  audioTimeDic_.clear();  // deletes their timers
  // Cleared only while the entry still points to this component.
  if (TheAudio* one = engine::FindCurrent<TheAudio>(); one && one->audio.Is(this)) one->audio.Reset();
}

// ---------------------------------------------------------------------------------------------
// Clips
// ---------------------------------------------------------------------------------------------

engine::AudioClipPtr SDKAudioManager::GetAudioClip(std::string_view audioname) {
  // The cache is keyed by the requested name and holds only clips that loaded, so a hit is never
  // null.
  if (auto it = audioClipDic_.find(audioname); it != audioClipDic_.end()) return it->second;
  const SDKResources* resources = SDKResources::Instance();
  if (!resources) return nullptr;
  for (const SDKAudioConfig& row : resources->audioConfig) {
    // Rows are named by SoundName; a row whose name is none never answers a request.
    if (row.name != audioname || !ParseSoundName(row.name)) continue;
    // The first matching row settles the request, even if its clip fails to load. A failure is not
    // cached, so the next request tries again.
    engine::AudioClipPtr clip = engine::AudioClip::Load(row.clip);
    if (clip) audioClipDic_.emplace(std::string(audioname), clip);
    return clip;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------

std::vector<engine::AudioSource*> SDKAudioManager::Sources() const {
  std::vector<engine::AudioSource*> out;
  Owner()->GetComponentsInChildren<engine::AudioSource>(out, true);
  // A destroyed object can still be listed among the children while it is being torn down; without
  // this filter SoundStop could pick a source it has already removed.
  std::erase_if(out, [](engine::AudioSource* s) { return s->Owner()->IsDestroying(); });
  return out;
}

int SDKAudioManager::IdleCount() {
  std::erase_if(audioSourceArr_,
                [](const engine::Handle<engine::AudioSource>& h) { return !h || h->Owner()->IsDestroying(); });
  return static_cast<int>(audioSourceArr_.size());
}

engine::AudioSource* SDKAudioManager::TakeSource() {
  // Takes the most recently released source first and discards dead handles on the way. A new
  // child object is made only when the list runs out.
  while (!audioSourceArr_.empty()) {
    engine::Handle<engine::AudioSource> last = audioSourceArr_.back();
    audioSourceArr_.pop_back();
    if (engine::AudioSource* source = last.Get(); source && !source->Owner()->IsDestroying()) return source;
  }
  engine::SceneObject* child = engine::SceneObject::Create("AudioSource", Owner());
  return child->AddComponent<engine::AudioSource>();
}

void SDKAudioManager::Release(engine::AudioSource* source) {
  // Moves the source from the timed map to the idle list, so it counts in PlayingCount or
  // IdleCount but not in both.
  audioTimeDic_.erase(source);
  audioSourceArr_.push_back(source->GetHandleAs<engine::AudioSource>());
}

void SDKAudioManager::Forget(engine::AudioSource* source) {
  // Called before a source is destroyed. The map is keyed by raw pointer, so an entry left behind
  // would outlive its source and could later be mistaken for a new one at the same address.
  audioTimeDic_.erase(source);  // deletes its timer
  std::erase_if(audioSourceArr_, [source](const engine::Handle<engine::AudioSource>& h) { return h.Is(source); });
}

// ---------------------------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------------------------

void SDKAudioManager::SoundPlay(std::string_view audioname, float volume, bool loop) {
  engine::Log::Debugf("audioname = {}", audioname);
  engine::AudioClipPtr clip = GetAudioClip(audioname);
  // Checked before TakeSource, so an unknown sound neither uses up an idle source nor creates one.
  if (!clip) return;
  engine::AudioSource* source = TakeSource();
  engine::Handle<engine::AudioSource> handle = source->GetHandleAs<engine::AudioSource>();
  // The timer gets the clip's length and returns the source to the idle list. It captures a handle
  // because SoundStop or others may destroy the source first, and then there is nothing to
  // release.
  SDKTimer timer = SDKTimerManager::Instance().CallActionDelta(
      [this, handle] {
        if (engine::AudioSource* s = handle.Get()) Release(s);
      },
      1, 1, static_cast<float>(clip->Length()));
  audioTimeDic_[source] = std::move(timer);
  // The object's name is how SoundStop finds the source and how SoundClear recognises "LoopSound".
  source->Owner()->SetName(std::string(audioname));
  // A reused source still carries the settings of its previous sound, so pitch, volume, clip and
  // loop are all set again before Play.
  source->SetPitch(1);
  source->SetVolume(volume);
  source->SetClip(clip);
  source->SetLoop(loop);
  source->Play();
  lastAudioSource_ = handle;
}

void SDKAudioManager::SoundStop(std::string_view audioname) {
  for (engine::AudioSource* source : Sources()) {
    if (source->Owner()->Name() != audioname) continue;
    // Clears the idle list as well as the timer, since an idle source keeps the name of its last
    // sound and can be the one matched here.
    Forget(source);
    source->Stop();
    source->Owner()->Destroy();
    return;
  }
}

void SDKAudioManager::SoundClear() {
  for (engine::AudioSource* source : Sources()) {
    // Runs before the name check, so "LoopSound" loses its timer too. It keeps playing and is not
    // in the idle list, so a later SoundPlay cannot take it over.
    Forget(source);
    if (source->Owner()->Name() == LoopAudioPlayerName) continue;
    source->Stop();
    source->Owner()->Destroy();
  }
  // Dropping the cache makes the next request for each name go through the resource settings
  // again.
  audioClipDic_.clear();
  audioSourceArr_.clear();
}

}  // namespace Mox::SDK
