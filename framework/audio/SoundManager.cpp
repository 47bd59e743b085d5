// The sound facade: switches, their storage, and clips by asset path.
#include "framework/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/audio/AudioManager.h"

namespace Mox {

namespace {
// Music restarted by the music switch plays like the loading view asks for it.
constexpr bool kResumedMusicLoops = true;
constexpr float kResumedMusicVolume = 0.5f;
}  // namespace

void SoundManager::Initialize() {
  // Only a stored 1 counts as on; a missing key falls back to 1, so a first run has music.
  enableMusic_ = engine::Preferences::GetInt(MUSIC_KEY, 1) == 1;
  enableSound_ = engine::Preferences::GetInt(SOUND_KEY, 1) == 1;
}

void SoundManager::PlayMusic(std::string_view path, bool isLoop, float volume) {
  if (!enableMusic_) {
    // Only the path is kept: isLoop and volume are lost, and a second request while music is off
    // replaces the first.
    bgmPath_ = std::string(path);
    return;
  }
  engine::AudioClipPtr clip = engine::AudioClip::Find(path);
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(std::move(clip), isLoop, volume, 1);
}

void SoundManager::PlaySound(std::string_view path) {
  if (!enableSound_) return;
  engine::AudioClipPtr clip = engine::AudioClip::Find(path);
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMultipleSound(std::move(clip), false, 1);
}

void SoundManager::SetEnableMusic(bool enable) {
  enableMusic_ = enable;
  Store(MUSIC_KEY, enable);
  AudioManager* audio = AudioManager::Instance();
  if (!enable) {
    if (audio) audio->PauseBGM();
    return;
  }
  // A waiting path wins over the paused track, which is then not unpaused. PlayMusic("x", false,
  // 1.0f) while music is off later plays x looped at 0.5.
  if (bgmPath_) {
    // The local string keeps the string_view given to PlayMusic valid once bgmPath_ is reset.
    // enableMusic_ is already true here, so PlayMusic does not store the path again.
    const std::string path = std::move(*bgmPath_);
    bgmPath_.reset();
    PlayMusic(path, kResumedMusicLoops, kResumedMusicVolume);
  } else if (audio) {
    audio->UnPauseBGM();
  }
}

void SoundManager::SetEnableSound(bool enable) {
  enableSound_ = enable;
  Store(SOUND_KEY, enable);
  // Switching on has nothing to restart, since PlaySound keeps no record of what it skipped.
  if (enable) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAllMultipleSound();
}

void SoundManager::Store(const char* key, bool on) {
  engine::Preferences::SetInt(key, on ? 1 : 0);
  if (!engine::Preferences::Flush())
    engine::Log::Errorf("SoundManager: the switch \"{}\" could not be stored; it is kept for this run", key);
}

}  // namespace Mox
