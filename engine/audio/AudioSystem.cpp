// The audio service: backend, clip cache, source bookkeeping and clip ends.
#include "engine/audio/AudioSystem.h"

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

// Keeps a list of registered sources next to one backend and a cache of clips keyed by asset path.
// A clip request looks in the cache first, then asks the backend, and a successful load is kept.
// Each frame's Animate stage ticks the sources and then gives the backend its turn, while NextDue
// scans the same list for the soonest clip end. A tick may add or remove sources, so walking_
// holds back the shrinking of the list until the walk is over.
AudioSystem::AudioSystem() : backend_(std::make_unique<HeadlessAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
  Application* app = Application::Current();
  return app ? &app->Service<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::Find() {
  Application* app = Application::Current();
  return app ? app->FindService<AudioSystem>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Backend
// ---------------------------------------------------------------------------------------------
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // The other methods use backend_ unchecked, so a null one must not get in.
  if (!backend) {
    Log::Error("Audio: SetBackend needs a backend; keeping the current one");
    return;
  }
  // Sources stop while the old backend is still installed, and the cache empties before the swap,
  // so no later LoadClip returns a clip of the old one.
  for (auto& e : sources_)
    if (e.source && e.owner) e.source->Stop();
  clips_.clear();
  backend_ = std::move(backend);
  backend_->SetMasterVolume(masterVolume_);
  Log::Infof("Audio: using the {} backend", backend_->Name());
}

HeadlessAudioBackend* AudioSystem::Headless() const { return dynamic_cast<HeadlessAudioBackend*>(backend_.get()); }

// ---------------------------------------------------------------------------------------------
// Clips
// ---------------------------------------------------------------------------------------------
AudioClipPtr AudioSystem::LoadClip(std::string_view assetPath) {
  if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
  AudioClipPtr clip = backend_->LoadClip(assetPath);
  // Failures are not cached, so the next call for the same path asks the backend again.
  if (clip) clips_.emplace(std::string(assetPath), clip);
  return clip;
}

AudioClipPtr AudioSystem::FindClip(std::string_view assetPath) {
  if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
  // A path that resolves to no file ends here, before LoadClip can reach the backend and log.
  if (!Assets::IsSafePath(assetPath) || !Assets::Resolve(assetPath, kAudioExtensions)) return nullptr;
  return LoadClip(assetPath);
}

std::shared_ptr<AudioClipRequest> AudioSystem::LoadClipAsync(std::string assetPath) {
  auto request = std::make_shared<AudioClipRequest>(assetPath);
  Application* app = Application::Current();
  if (!app) {
    request->Complete(std::nullopt);
    return request;
  }
  // The job holds its own path and a share of the request, so both last until it runs. The system
  // is looked up only then.
  app->Service<AssetLoader>().Enqueue([request, path = std::move(assetPath)] {
    AudioSystem* audio = AudioSystem::Current();
    AudioClipPtr clip = audio ? audio->LoadClip(path) : nullptr;
    request->Complete(clip ? std::optional<AudioClipPtr>(clip) : std::nullopt);
  });
  return request;
}

// ---------------------------------------------------------------------------------------------
// Listener and sources
// ---------------------------------------------------------------------------------------------
void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::Add(AudioSource& source) {
  // A second entry would tick the source twice a frame.
  for (const Entry& e : sources_)
    if (e.source == &source) return;
  sources_.push_back({source.GetHandle(), &source});
}

void AudioSystem::Remove(const AudioSource& source) {
  // The entry is only blanked here. Erasing the first of A, B, C during its own tick would move B
  // to index 0 while the walk goes on to index 1, skipping B.
  for (Entry& e : sources_)
    if (e.source == &source) e.source = nullptr;
  if (walking_ == 0)
    sources_.erase(
        std::remove_if(sources_.begin(), sources_.end(), [](const Entry& e) { return !e.source || !e.owner; }),
        sources_.end());
}

// ---------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------
void AudioSystem::RunStage(FrameStage stage) {
  if (stage != FrameStage::Animate) return;
  ++walking_;
  // An index and a fresh size are used because a tick may append to sources_ and reallocate it,
  // which would break iterators.
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* source = sources_[i].source;
    if (source && sources_[i].owner) source->Tick();
  }
  --walking_;
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Entry& e) { return !e.source || !e.owner; }),
                 sources_.end());
  backend_->Frame();
}

std::optional<double> AudioSystem::NextDue() const {
  std::optional<double> best;
  for (const Entry& e : sources_) {
    if (!e.source || !e.owner) continue;
    // Sources with nothing due are passed over: none, 2.5 and 0.8 give 0.8.
    if (const auto d = e.source->NextDue(); d && (!best || *d < *best)) best = d;
  }
  return best;
}

}  // namespace engine
