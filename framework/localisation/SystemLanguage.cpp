// Locale codes to the platform's names of system languages.
#include "framework/localisation/SystemLanguage.h"

#include "engine/core/Services.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Mox {

namespace {

// The current game's device language, when set.
struct DeviceLanguage {
  // None means no override, and Name() then reads the environment.
  std::optional<std::string> name;
};

// ISO 639-1 codes of the platform's system languages.
constexpr std::array<std::pair<std::string_view, std::string_view>, 42> kCodes{{
    {"zh", "Chinese"},    {"af", "Afrikaans"},     {"ar", "Arabic"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},    {"de", "German"},     {"el", "Greek"},
    {"en", "English"},    {"es", "Spanish"},       {"et", "Estonian"},  {"eu", "Basque"},     {"fi", "Finnish"},
    {"fo", "Faroese"},    {"fr", "French"},        {"he", "Hebrew"},    {"hu", "Hungarian"},  {"id", "Indonesian"},
    {"in", "Indonesian"}, {"is", "Icelandic"},     {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"},       {"nb", "Norwegian"}, {"nl", "Dutch"},      {"no", "Norwegian"},
    {"pl", "Polish"},     {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a non-ASCII char can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Cuts the locale at its first separator and looks up the lowercased rest, so "zh-Hans" gives "zh"
// and then "Chinese"; without a separator the whole text is the code.
std::string SystemLanguage::FromLocale(std::string_view locale) {
  // "pt_BR.UTF-8@euro" -> "pt". Every Chinese script and region reads the one Chinese table.
  const std::string language = Lower(locale.substr(0, locale.find_first_of("_-.@")));
  for (const auto& [code, name] : kCodes)
    if (code == language) return std::string(name);
  return "Unknown";
}

std::string SystemLanguage::Name() {
  // An override wins over the environment and is returned as it stands, without a check against
  // kCodes.
  if (const DeviceLanguage* set = engine::FindCurrent<DeviceLanguage>(); set && set->name) return *set->name;
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string_view text(value);
    // "th:en" becomes "th"; without a colon, find gives npos and the whole text stays.
    if (std::string_view(variable) == "LANGUAGE") text = text.substr(0, text.find(':'));  // a priority list
    // These values name no language, so the search moves on: LC_ALL=C.UTF-8 with LANG=th_TH.UTF-8
    // still gives "Thai". An empty first entry, as in ":en", is skipped the same way.
    if (text.empty() || text == "C" || text == "POSIX" || text.starts_with("C.")) continue;
    // The first usable variable decides, even when its code is not in the table and the result is
    // "Unknown".
    return FromLocale(text);
  }
  return "Unknown";
}

void SystemLanguage::SetOverride(std::optional<std::string> name) {
  // Passing none clears the name, so the next Name() call reads the environment again.
  engine::Current<DeviceLanguage>().name = std::move(name);
}

}  // namespace Mox
