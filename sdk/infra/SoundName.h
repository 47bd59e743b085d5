// The names by which SDK code asks for its sounds, and the kinds of sound files. A sound is
// requested by the text of its name ("click", "slotappear", ...); the SDK resource rows name
// their clips the same way. Standard library only.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Mox::SDK {

enum class SoundName {
  add = 0,
  BingoStar = 1,
  click = 2,
  urgeWord = 3,
  victory = 4,
  bigwin = 5,
  changecard = 6,
  goodjob = 7,
  guagua = 8,
  jackpot = 9,
  slotreward = 10,
  win = 11,
  slot_machine = 12,
  shutdown = 13,
  slotappear = 14,
  appear = 15,
};

enum class SoundType { mp3 = 0, ogg = 1 };

inline constexpr std::array<std::string_view, 16> kSoundNames = {
    "add",    "BingoStar", "click",      "urgeWord", "victory",      "bigwin",   "changecard", "goodjob",
    "guagua", "jackpot",   "slotreward", "win",      "slot_machine", "shutdown", "slotappear", "appear"};

// The name's text ("click" for click); empty for a value outside the enumeration.
constexpr std::string_view ToString(SoundName name) {
  const auto i = static_cast<int>(name);
  return i >= 0 && i < static_cast<int>(kSoundNames.size()) ? kSoundNames[static_cast<size_t>(i)] : std::string_view{};
}

// The sound a text names (exactly), or none.
constexpr std::optional<SoundName> ParseSoundName(std::string_view text) {
  for (size_t i = 0; i < kSoundNames.size(); ++i)
    if (kSoundNames[i] == text) return static_cast<SoundName>(i);
  return std::nullopt;
}

}  // namespace Mox::SDK
