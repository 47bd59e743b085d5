// Names and numbers of the languages.
#include "framework/localisation/LanguageType.h"

#include <array>
#include <utility>

namespace Mox {

namespace {
// Pairs each language with its name in one table, which the three lookups below scan by value, by
// name or by number. An enumerator added without a row here is unknown to all three.
constexpr std::array<std::pair<LanguageType, std::string_view>, 5> kLanguages{{
    {LanguageType::Chinese, "Chinese"},
    {LanguageType::English, "English"},
    {LanguageType::Indonesian, "Indonesian"},
    {LanguageType::Portuguese, "Portuguese"},
    {LanguageType::Thai, "Thai"},
}};
}  // namespace

std::string_view LanguageName(LanguageType type) {
  for (const auto& [value, name] : kLanguages)
    if (value == type) return name;
  return {};
}

// The match is exact, so "english" gives none.
std::optional<LanguageType> LanguageFromName(std::string_view name) {
  for (const auto& [value, text] : kLanguages)
    if (text == name) return value;
  return std::nullopt;
}

// Searching the table instead of casting keeps out numbers without an enumerator: 10 gives
// English, 11 gives none.
std::optional<LanguageType> LanguageFromNumber(int number) {
  for (const auto& [value, text] : kLanguages)
    if (static_cast<int>(value) == number) return value;
  return std::nullopt;
}

}  // namespace Mox
