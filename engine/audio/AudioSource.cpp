// Audio sources: play state on the unscaled clock, settings pushed to the backend voice.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Tracks a source's position by arithmetic on the unscaled clock; the backend is told of changes
// but not asked for the time. played_ holds the clip seconds banked so far and since_ the start of
// the current stretch, which Played adds at the current pitch. A pitch change or pause must
// therefore call Fold first, to bank that stretch. Play takes a new voice, and stopping,
// restarting, changing the clip and reaching the end all go through Halt. kSlack absorbs rounding
// when a position is compared with the clip's end.
constexpr double kSlack = 1e-9;
}

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------
void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  if (playing_) Halt(StopReason::Stopped);
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  settings_.volume = std::clamp(volume, 0.0f, 1.0f);
  PushSettings();
}

void AudioSource::SetPitch(float pitch) {
  // Banks the time so far at the old pitch: 2 s at pitch 1 and then 1 s at pitch 2 make 4 s.
  // Without this all 3 s would count double.
  Fold();
  settings_.pitch = std::clamp(pitch, 0.0f, 3.0f);
  PushSettings();
}

void AudioSource::SetLoop(bool loop) {
  if (loop == settings_.loop) return;
  // Leaving a loop keeps the place within the current cycle.
  if (!loop && playing_ && clip_ && clip_->Length() > 0) {
    Fold();
    // A 3 s clip looped up to 7.5 s goes on from 1.5 s; left at 7.5 it would count as finished at
    // once.
    played_ = std::fmod(played_, clip_->Length());
  }
  settings_.loop = loop;
  PushSettings();
}

void AudioSource::SetMute(bool mute) {
  settings_.mute = mute;
  PushSettings();
}

void AudioSource::SetPriority(int priority) {
  settings_.priority = std::clamp(priority, 0, 256);
  PushSettings();
}

void AudioSource::SetSpatialBlend(float blend) {
  settings_.spatialBlend = std::clamp(blend, 0.0f, 1.0f);
  PushSettings();
}

void AudioSource::PushSettings() {
  // Without a voice there is nothing to update; the stored settings reach the backend through
  // Start in Play.
  if (!playing_) return;
  if (AudioSystem* audio = AudioSystem::Find()) audio->Backend().Update(voice_, settings_);
}

// ---------------------------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------------------------
double AudioSource::Now() const { return Time::unscaledTime(); }

double AudioSource::Played() const {
  if (!playing_) return 0;
  return played_ + (paused_ ? 0.0 : (Now() - since_) * settings_.pitch);
}

void AudioSource::Fold() {
  if (!playing_) return;
  played_ = Played();
  since_ = Now();
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!IsActiveAndEnabled()) {
    Log::Warningf("AudioSource: '{}' is disabled or inactive; it does not play", Owner() ? Owner()->Path() : "?");
    return;
  }
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) {
    Log::Error("AudioSource: no application is running; nothing plays");
    return;
  }
  // Ends the old voice first, paused or not, so a source holds one voice at a time.
  if (playing_) Halt(StopReason::Stopped);
  playing_ = true;
  paused_ = false;
  played_ = 0;
  since_ = Now();
  voice_ = audio->NewVoice();
  audio->Add(*this);
  audio->Backend().Start(voice_, clip_, settings_, 0);
}

void AudioSource::Pause() {
  if (!IsPlaying()) return;
  Fold();
  paused_ = true;
  if (AudioSystem* audio = AudioSystem::Find()) audio->Backend().Pause(voice_);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  // Starts a new stretch, so the time spent paused is not counted; Pause has banked what came
  // before.
  since_ = Now();
  paused_ = false;
  if (AudioSystem* audio = AudioSystem::Find()) audio->Backend().Resume(voice_);
}

void AudioSource::Stop() {
  if (playing_) Halt(StopReason::Stopped);
}

void AudioSource::Halt(StopReason reason) {
  playing_ = false;
  paused_ = false;
  played_ = 0;
  // Needs the old id, so voice_ is cleared only afterwards.
  if (AudioSystem* audio = AudioSystem::Find()) audio->Backend().Stop(voice_, reason);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || paused_ || !clip_) return false;
  return settings_.loop || Played() < clip_->Length() - kSlack;
}

double AudioSource::GetTime() const {
  if (!playing_ || !clip_) return 0;
  const double length = clip_->Length();
  const double t = Played();
  if (settings_.loop) return length > 0 ? std::fmod(t, length) : 0;
  return std::min(t, length);
}

void AudioSource::SetTime(double seconds) {
  if (!clip_) return;
  seconds = std::clamp(seconds, 0.0, clip_->Length());
  if (!playing_) return;  // the next Play starts from the start
  played_ = seconds;
  since_ = Now();
  if (AudioSystem* audio = AudioSystem::Find()) audio->Backend().Seek(voice_, seconds);
}

void AudioSource::Tick() {
  if (!playing_ || paused_ || !clip_ || settings_.loop) return;
  if (Played() >= clip_->Length() - kSlack) Halt(StopReason::Ended);
}

std::optional<double> AudioSource::NextDue() const {
  // At pitch 0 the end is never reached, and the division below would be by zero.
  if (!playing_ || paused_ || !clip_ || settings_.loop || settings_.pitch <= 0) return std::nullopt;
  // The result is in clock seconds, not clip seconds: 3 s left at pitch 2 is due in 1.5 s. The max
  // covers an end that has passed before Tick noticed it.
  return std::max(0.0, (clip_->Length() - Played()) / settings_.pitch);
}

// ---------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------
void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* audio = AudioSystem::Find()) audio->Remove(*this);
}

void AudioSource::ReadProperties(PropertyReader& props) {
  std::string path;
  if (props.Read("clip", path)) {
    // A failed load is reported and keeps the present clip, and the remaining properties are still
    // read.
    if (AudioClipPtr clip = AudioClip::Load(path))
      SetClip(std::move(clip));
    else
      props.Error(fmt::format("no audio clip at '{}'", path));
  }
  float f = 0;
  if (props.Read("volume", f)) SetVolume(f);
  if (props.Read("pitch", f)) SetPitch(f);
  if (props.Read("spatialBlend", f)) SetSpatialBlend(f);
  bool b = false;
  if (props.Read("loop", b)) SetLoop(b);
  if (props.Read("mute", b)) SetMute(b);
  if (props.Read("playOnAwake", b)) SetPlayOnAwake(b);
  int priority = 0;
  if (props.Read("priority", priority)) SetPriority(priority);
}

}  // namespace engine
