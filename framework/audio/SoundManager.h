// The game's sound facade: game code plays music and effects by asset path through it. It holds
// the player's two switches, music and sound effects (stored as 1/0 under "MOX_MUSIC_KEY" and
// "MOX_SOUND_KEY", on when never stored), and flushes the preference store whenever one is
// written, so a switch survives a crash or kill right after it was changed. Music asked for
// while music is off is remembered and started when music is switched on; effects asked for
// while sound is off are dropped. Depends on the services owner, AudioManager and the engine's audio
// clips and preference store.
//
//   Mox::SoundManager::Instance().PlayMusic("Audio/Music/bgm", true, 0.5f);
//   Mox::SoundManager::Instance().PlaySound("Audio/Sound/click");
#pragma once

#include "engine/core/Services.h"

#include <optional>
#include <string>
#include <string_view>

namespace Mox {

class SoundManager {
 public:
  // The current game's one (engine/core/Services.h), made on first use.
  static SoundManager& Instance() { return engine::Current<SoundManager>(); }
  static bool HasInstance() { return engine::HasCurrent<SoundManager>(); }
  SoundManager() = default;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  static constexpr const char* MUSIC_KEY = "MOX_MUSIC_KEY";
  static constexpr const char* SOUND_KEY = "MOX_SOUND_KEY";

  // ---- start --------------------------------------------------------------------------------
  // Reads both switches from the preference store (the bootstrap calls it once).
  void Initialize();

  // ---- playing ------------------------------------------------------------------------------
  // Background music from an asset path; remembered for later while music is off.
  void PlayMusic(std::string_view path, bool isLoop, float volume);
  // A one-shot effect from an asset path, on the effect pool; nothing while sound is off.
  void PlaySound(std::string_view path);

  // ---- switches -----------------------------------------------------------------------------
  bool EnableMusic() const { return enableMusic_; }
  // Stores the switch (flushed); off pauses the music, on resumes it or starts the music that
  // was asked for while it was off.
  void SetEnableMusic(bool enable);
  bool EnableSound() const { return enableSound_; }
  // Stores the switch (flushed); off stops every running effect (music plays on).
  void SetEnableSound(bool enable);
  // The music asked for while music was off, if any.
  const std::optional<std::string>& bgmPath() const { return bgmPath_; }

 private:
  static void Store(const char* key, bool on);

  bool enableMusic_ = true;
  bool enableSound_ = true;
  std::optional<std::string> bgmPath_;
};

}  // namespace Mox
