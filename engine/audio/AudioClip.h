// An audio clip: a sound loaded from an asset path ("Audio/Sound/click", file .ogg, .wav or
// .mp3 under resources/), with its length. Clips are shared and immutable; the backend that
// loaded one may keep its decoded samples in it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  AudioClip(std::string assetPath, double length, int sampleRate = 0, int channels = 0,
            std::shared_ptr<void> backendData = nullptr);

  // ---- identity ---------------------------------------------------------------------------
  const std::string& Path() const { return path_; }
  // The last part of the path ("click" for "Audio/Sound/click").
  const std::string& Name() const { return name_; }

  // ---- sound ------------------------------------------------------------------------------
  double Length() const { return length_; }  // seconds
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  // What the backend that loaded it keeps (decoded samples); null for the headless one.
  const std::shared_ptr<void>& BackendData() const { return backendData_; }

  // ---- loading ----------------------------------------------------------------------------
  // Through the running application's audio system (cached). Missing: empty and a log line.
  [[nodiscard]] static AudioClipPtr Load(std::string_view assetPath);
  // The same, without a log line when there is no such clip (callers for whom that is normal).
  [[nodiscard]] static AudioClipPtr Find(std::string_view assetPath);

 private:
  std::string path_;
  std::string name_;
  double length_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::shared_ptr<void> backendData_;
};

}  // namespace engine
