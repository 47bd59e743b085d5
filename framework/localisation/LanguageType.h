// The languages of the game's language table; the numbers follow the platform's list of system
// languages. A language is named by its enumerator's text ("English") in tables and settings.
// Depends on the standard library only.
#pragma once

#include <optional>
#include <string_view>

namespace Mox {

enum class LanguageType : int {
  Chinese = 6,
  English = 10,
  Indonesian = 20,
  Portuguese = 28,
  Thai = 36,
};

// The enumerator's name ("English"); empty for a value that names no language.
std::string_view LanguageName(LanguageType type);
// The language of a name ("English") or none.
std::optional<LanguageType> LanguageFromName(std::string_view name);
// The language of a number (10) or none.
std::optional<LanguageType> LanguageFromNumber(int value);

}  // namespace Mox
