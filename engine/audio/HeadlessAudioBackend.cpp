// Headless audio: clip lengths from file headers, and a record of every play.
#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

// Stands in for a sound device by keeping a list of play records. Start appends a record, and the
// later calls find it by voice and change it only while it is not stopped, so a stopped record
// keeps its final state. Calls for an unknown voice do nothing.
AudioClipPtr HeadlessAudioBackend::LoadClip(std::string_view assetPath) {
  const auto file = ResolveClipFile(assetPath);
  return file ? ClipFromHeader(assetPath, *file) : nullptr;
}

AudioPlayRecord* HeadlessAudioBackend::Find(VoiceId voice) {
  // Searches from the newest record back. The pointer holds only until plays_ grows or is cleared.
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
    if (it->voice == voice) return &*it;
  return nullptr;
}

void HeadlessAudioBackend::Start(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings,
                                 double offsetSeconds) {
  AudioPlayRecord r;
  r.voice = voice;
  // A play without a clip is still recorded, under an empty path.
  r.clip = clip ? clip->Path() : std::string();
  r.settings = settings;
  r.startTime = Time::unscaledTime();
  r.offset = offsetSeconds;
  plays_.push_back(std::move(r));
}

void HeadlessAudioBackend::Pause(VoiceId voice) {
  // Only a change to paused counts: pause, pause, resume, pause gives 2.
  if (auto* r = Find(voice); r && !r->stopped && !r->paused) {
    r->paused = true;
    ++r->pauses;
  }
}

void HeadlessAudioBackend::Resume(VoiceId voice) {
  if (auto* r = Find(voice); r && !r->stopped) r->paused = false;
}

void HeadlessAudioBackend::Stop(VoiceId voice, StopReason reason) {
  // The first stop wins; a later one changes neither time nor reason.
  if (auto* r = Find(voice); r && !r->stopped) {
    r->stopped = true;
    r->paused = false;
    r->stopTime = Time::unscaledTime();
    r->stopReason = reason;
  }
}

void HeadlessAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
  if (auto* r = Find(voice); r && !r->stopped) r->settings = settings;
}

void HeadlessAudioBackend::Seek(VoiceId, double) {}

std::vector<const AudioPlayRecord*> HeadlessAudioBackend::PlaysOf(std::string_view clipPath) const {
  // These point into plays_, so use them before the next Start or ClearRecords.
  std::vector<const AudioPlayRecord*> out;
  for (const auto& r : plays_)
    if (r.clip == clipPath) out.push_back(&r);
  return out;
}

int HeadlessAudioBackend::ActiveCount() const {
  return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [](const auto& r) { return !r.stopped; }));
}

}  // namespace engine
