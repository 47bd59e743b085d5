// The audio service of an application: it owns the backend (headless unless another is
// installed), loads and caches clips through it, and once a frame (Animate stage) stops the
// sources whose clips have ended. For the stepped clock it reports the next clip end.
// Get it with AudioSystem::Current() or app.Service<AudioSystem>().
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioBackend.h"
#include "engine/scene/Handle.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;
class Component;
class HeadlessAudioBackend;

using AudioClipRequest = AssetRequest<AudioClipPtr>;

class AudioSystem final : public FrameSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // The system of the running application (made on first use); nullptr when there is none.
  static AudioSystem* Current();
  // The same, without making one (nothing plays when it was never made).
  static AudioSystem* Find();

  // ---- backend ----------------------------------------------------------------------------
  AudioBackend& Backend() { return *backend_; }
  // Replaces the backend: playing sources stop, the clip cache empties (clips belong to
  // the backend that loaded them).
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The backend when it is the headless one (tests read its records), else nullptr.
  HeadlessAudioBackend* Headless() const;

  // ---- clips ------------------------------------------------------------------------------
  // Cached by asset path. Missing: empty and a log line.
  [[nodiscard]] AudioClipPtr LoadClip(std::string_view assetPath);
  // The same without a log line when no file exists (unreadable files still log).
  [[nodiscard]] AudioClipPtr FindClip(std::string_view assetPath);
  // Completes on a later frame, on the main thread; the result is empty when loading failed.
  std::shared_ptr<AudioClipRequest> LoadClipAsync(std::string assetPath);
  void ClearClipCache() { clips_.clear(); }

  // ---- listener ---------------------------------------------------------------------------
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }
  int ListenerCount() const { return listeners_; }

  // ---- frame system -----------------------------------------------------------------------
  void RunStage(FrameStage stage) override;
  unsigned Stages() const override { return StageBit(FrameStage::Animate); }
  std::optional<double> NextDue() const override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  VoiceId NewVoice() { return nextVoice_++; }
  void Add(AudioSource& source);
  void Remove(const AudioSource& source);

  struct Entry {
    Handle<Component> owner;
    AudioSource* source = nullptr;
  };
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::vector<Entry> sources_;
  VoiceId nextVoice_ = 1;
  float masterVolume_ = 1;
  int listeners_ = 0;
  int walking_ = 0;
};

}  // namespace engine
