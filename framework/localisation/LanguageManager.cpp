// The language table and the language choice.
#include "framework/localisation/LanguageManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/localisation/SystemLanguage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace Mox {

// ============================================================================================
// Table
// ============================================================================================

namespace {
// A table value as text: texts as they are, numbers and truth values as JSON writes them.
std::optional<std::string> ValueText(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  // dump() gives the JSON spelling, so 5 becomes "5" and true becomes "true"; null, arrays and
  // objects yield nothing and the caller skips them.
  if (value.is_number() || value.is_boolean()) return value.dump();
  return std::nullopt;
}
}  // namespace

void LanguageManager::Initialize() {
  // A failed load does not stop the start: category_ then stays empty, no candidate passes
  // HasLanguage, and the language ends as kDefaultLanguage.
  if (!LoadLanguageConfig()) engine::Log::Error("LanguageManager: no language table; every text is empty");
  InitLanguageProperty();
}

bool LanguageManager::LoadLanguageConfig() {
  // Cleared before loading, so a failed reload leaves no texts of an earlier table.
  configs_.clear();
  const std::optional<std::string> text = engine::Assets::LoadText(kTablePath);
  if (!text) {
    engine::Log::Errorf("LanguageManager: the language table \"{}\" is missing", kTablePath);
    return false;
  }
  // The false turns exceptions off; malformed JSON comes back as a discarded value, tested next.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Errorf("LanguageManager: the language table \"{}\" is not a JSON object", kTablePath);
    return false;
  }
  // The same bad name can recur under many ids; the set limits it to one warning per load.
  std::set<std::string, std::less<>> refusedNames;
  for (const auto& [id, entry] : json.items()) {
    if (!entry.is_object()) {
      engine::Log::Warningf("LanguageManager: text id \"{}\" is not an object of translations; skipped", id);
      continue;
    }
    // The id is entered before its translations are checked, so one whose translations are all
    // refused stays with an empty list and GetText returns an empty text for it.
    auto& texts = configs_[id];
    for (const auto& [language, value] : entry.items()) {
      if (!IsValidLanguageName(language)) {
        if (refusedNames.insert(language).second)
          engine::Log::Warningf("LanguageManager: \"{}\" is not a usable language name; its texts are skipped",
                                language);
        continue;
      }
      if (std::optional<std::string> t = ValueText(value))
        texts.emplace_back(language, std::move(*t));
      else
        engine::Log::Warningf("LanguageManager: text id \"{}\" has no text for \"{}\"; skipped", id, language);
    }
  }
  return true;
}

void LanguageManager::InitLanguageProperty() {
  // Must be filled before a language is picked, because HasLanguage searches it. Names come in the
  // order first met over the sorted ids: "1" with English and Thai, then "2" with Thai and
  // Chinese, give English, Thai, Chinese.
  category_.clear();
  for (const auto& [id, texts] : configs_)
    for (const auto& [language, text] : texts)
      if (std::find(category_.begin(), category_.end(), language) == category_.end()) category_.push_back(language);

  // Only LanguageChoiceKey is read back; a language set through plain ChangeLanguage is stored
  // under the other key and does not decide the next start.
  std::string chosen = engine::Preferences::GetString(LanguageChoiceKey);
  if (!HasLanguage(chosen)) chosen = SystemLanguage::Name();
  if (!HasLanguage(chosen)) {
    const LanguageType fallback = BaseConfig::Instance() ? BaseConfig::Instance()->language : LanguageType::English;
    chosen = std::string(LanguageName(fallback));
    // Taken without a further test, so languageType_ has a name even when the table is empty.
    if (!HasLanguage(chosen)) chosen = kDefaultLanguage;
  }
  SetLanguage(std::move(chosen));
}

// ============================================================================================
// Texts and language
// ============================================================================================

std::string LanguageManager::GetText(std::string_view textID) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto entry = configs_.find(textID);
  if (entry == configs_.end()) return {};
  for (const auto& [language, text] : entry->second)
    if (language == languageType_) return text;
  return {};
}

std::string LanguageManager::GetFormatText(std::string_view textID, std::span<const FormatArg> args) const {
  return FormatComposite(GetText(textID), args);
}

void LanguageManager::ChangeLanguage(std::string_view type) {
  if (!HasLanguage(type)) {
    engine::Log::Errorf("The language was not found - {}", type);
    return;
  }
  // Set before the event, because the listeners read the texts of languageType_ while they
  // refresh.
  languageType_ = std::string(type);
  changeCallback.Invoke();
  engine::Preferences::SetString(LanguageStorageKey, languageType_);
}

// A value without an enumerator gives an empty name, which category_ never holds, so it ends in
// the error line and changes nothing.
void LanguageManager::ChangeLanguage(LanguageType type) { ChangeLanguage(LanguageName(type)); }

bool LanguageManager::ChooseLanguage(std::string_view type) {
  ChangeLanguage(type);
  // ChangeLanguage reports no result, so the name is tested again here to keep an unknown one out
  // of the stored choice.
  if (!HasLanguage(type)) return false;
  engine::Preferences::SetString(LanguageChoiceKey, type);
  engine::Preferences::Flush();
  return true;
}

bool LanguageManager::HasLanguage(std::string_view name) const {
  return std::find(category_.begin(), category_.end(), name) != category_.end();
}

bool LanguageManager::IsValidLanguageName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // Plain ASCII ranges keep the answer independent of the C locale: "zh-Hans" passes, while "a/b"
  // and "a.b" fail.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Stores the name without testing it or invoking changeCallback; the caller has to settle the name
// first.
void LanguageManager::SetLanguage(std::string name) {
  languageType_ = std::move(name);
  engine::Preferences::SetString(LanguageStorageKey, languageType_);
}

}  // namespace Mox
