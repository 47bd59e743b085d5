// The backend without a sound device: clips come from their files' headers (length only),
// and every play is recorded with its clip, settings, start time (unscaled clock), pauses and
// how it stopped, so that tests and headless runs can see what played.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace engine {

struct AudioPlayRecord {
  VoiceId voice = 0;
  std::string clip;        // asset path
  VoiceSettings settings;  // as last updated
  double startTime = 0;    // unscaled time when it started
  double offset = 0;       // seconds into the clip it started at
  int pauses = 0;
  bool paused = false;
  bool stopped = false;
  double stopTime = 0;  // unscaled time of the frame in which it stopped
  StopReason stopReason = StopReason::Stopped;
};

class HeadlessAudioBackend final : public AudioBackend {
 public:
  std::string_view Name() const override { return "headless"; }
  [[nodiscard]] AudioClipPtr LoadClip(std::string_view assetPath) override;

  void Start(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings, double offsetSeconds) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice, StopReason reason) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void Seek(VoiceId voice, double seconds) override;
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }

  // ---- what played ------------------------------------------------------------------------
  const std::vector<AudioPlayRecord>& Plays() const { return plays_; }
  // Plays of one clip (by asset path), oldest first.
  std::vector<const AudioPlayRecord*> PlaysOf(std::string_view clipPath) const;
  // Voices started and not stopped.
  int ActiveCount() const;
  float MasterVolume() const { return masterVolume_; }
  void ClearRecords() { plays_.clear(); }

 private:
  AudioPlayRecord* Find(VoiceId voice);
  std::vector<AudioPlayRecord> plays_;
  float masterVolume_ = 1;
};

}  // namespace engine
