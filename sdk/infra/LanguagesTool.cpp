// The SDK text table, the SDK language choice and composite formats.
#include "sdk/infra/LanguagesTool.h"

#include "engine/assets/Assets.h"
#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/cashout/WithdrawConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace Mox::SDK {

namespace {

// The current game's device-language source, when one is set.
struct LanguageSource {
  // May be empty: SystemLanguageName tests it before calling, so an unset source and one reset to
  // nullptr both fall through to the locale variables.
  std::function<std::string()> source;
};

// "th_TH.UTF-8" -> "Thai"; the SDK's languages only.
std::string LanguageOfLocale(std::string_view locale) {
  // Keeps only the part before the first separator, lowered by ASCII arithmetic so the result
  // doesn't depend on the process locale. "pt_BR.UTF-8" stops at '_' with "pt" and gives
  // "Portuguese"; "C.UTF-8" gives "c", which matches nothing and ends as "Unknown".
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (code == "en") return "English";
  if (code == "zh") return "Chinese";
  // "in" is the older ISO 639 code for Indonesian, which some systems still report instead of
  // "id".
  if (code == "id" || code == "in") return "Indonesian";
  if (code == "pt") return "Portuguese";
  if (code == "th") return "Thai";
  return "Unknown";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Composite formats
// ---------------------------------------------------------------------------------------------

std::string FormatComposite(std::string_view format, std::span<const FormatValue> args) {
  std::vector<engine::FormatArg> values;
  values.reserve(args.size());
  // Each variant is unpacked to its real type, so the engine's argument is built from an int64_t,
  // a double or a string. The order is kept because "{0}" refers to the first element.
  for (const FormatValue& a : args) std::visit([&values](const auto& v) { values.emplace_back(v); }, a);
  engine::CompositeResult result = engine::TryFormatComposite(format, values);
  if (result.ok()) return std::move(result.text);
  engine::Log::Errorf("<color=#FF0000>[SDK]--文本格式错误: {} ({})</color>", format, result.error);
  return std::string(format);
}

// ---------------------------------------------------------------------------------------------
// Instance and set-up
// ---------------------------------------------------------------------------------------------

LanguagesTool& LanguagesTool::Instance() { return engine::Current<LanguagesTool>(); }

void LanguagesTool::Initialize() {
  // The table must be loaded first: InitLanguageProperty derives the list of known languages from
  // configs_, and an empty list would reject the device language.
  LoadLanguageConfig();
  InitLanguageProperty();
}

void LanguagesTool::LoadLanguageConfig() {
  // Cleared before the load, so a failed reload leaves an empty table and not the texts of the
  // previous one.
  configs_.clear();
  const auto json = engine::Assets::LoadJson(kTablePath);
  if (!json) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--加载SDK多语言配置错误: {}</color>", kTablePath);
    return;
  }
  if (!json->is_object()) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--SDK多语言配置不是JSON对象: {}</color>", kTablePath);
    return;
  }
  for (auto entry = json->begin(); entry != json->end(); ++entry) {
    if (!entry->is_object()) {
      engine::Log::Errorf("<color=#FF0000>[SDK]--SDK多语言配置 {} 不是对象, 已跳过</color>", entry.key());
      continue;
    }
    auto& texts = configs_[entry.key()];
    // Values that are not strings are kept as their JSON text, so a number 5 becomes "5" and a
    // null becomes "null"; calling get<std::string>() on them would throw.
    for (auto t = entry->begin(); t != entry->end(); ++t)
      texts[t.key()] = t->is_string() ? t->get<std::string>() : t->dump();
  }
}

void LanguagesTool::InitLanguageProperty() {
  // Both map levels are sorted, so the order follows text ids and then language names, not the
  // layout of the JSON file. With "a" holding Thai and "b" holding English and Thai, the list is
  // Thai, English.
  category_.clear();
  for (const auto& [id, texts] : configs_)
    for (const auto& [language, text] : texts)
      if (std::find(category_.begin(), category_.end(), language) == category_.end()) category_.push_back(language);

  // A stored choice ends the selection here; the device language and the cash-out default are
  // consulted only while the key is absent.
  if (engine::Preferences::HasKey(kLanguageKey)) {
    languageType_ = engine::Preferences::GetString(kLanguageKey);
    return;
  }
  std::string language = SystemLanguageName();
  // A device language without any text in the table, which normally includes "Unknown", is
  // replaced by the default of the cash-out settings.
  if (std::find(category_.begin(), category_.end(), language) == category_.end())
    language = std::string(ToString(WithdrawConfig::Instance().languageType));
  languageType_ = language;
  // Storing the automatic choice pins it: a later change of the device language no longer affects
  // the SDK.
  engine::Preferences::SetString(kLanguageKey, languageType_);
  engine::Preferences::Flush();
}

// ---------------------------------------------------------------------------------------------
// Texts and language
// ---------------------------------------------------------------------------------------------

std::string LanguagesTool::GetText(std::string_view textID) const {
  // std::less<> lets find take the string_view without building a string. Using find on both
  // levels also means that asking for a missing id never adds an entry.
  auto entry = configs_.find(textID);
  if (entry == configs_.end()) return {};
  auto text = entry->second.find(languageType_);
  return text == entry->second.end() ? std::string() : text->second;
}

void LanguagesTool::ChangeLanguage(std::string_view type) {
  // An unknown name leaves the current language, the stored choice and the listeners untouched.
  if (std::find(category_.begin(), category_.end(), type) == category_.end()) {
    engine::Log::Errorf("The language was not found - {}", type);
    return;
  }
  // Set before the callbacks run, because listeners that call GetText or languageType() from there
  // must already see the new language. There is no check for an unchanged value, so choosing the
  // current language again notifies too.
  languageType_ = std::string(type);
  changeCallback_.Invoke();
  engine::Preferences::SetString(kLanguageKey, languageType_);
  engine::Preferences::Flush();
}

// ---------------------------------------------------------------------------------------------
// Device language
// ---------------------------------------------------------------------------------------------

std::string LanguagesTool::SystemLanguageName() {
  // The source's answer is returned unconverted, so it must deliver a language name such as "Thai"
  // and not a locale such as "th_TH".
  if (const LanguageSource* set = engine::FindCurrent<LanguageSource>(); set && set->source) return set->source();
  // POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. The first non-empty
  // variable decides even if its language is not supported: LC_ALL=C with LANG=th_TH gives
  // "Unknown".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return LanguageOfLocale(value);
  }
  return "Unknown";
}

void LanguagesTool::SetSystemLanguageSource(std::function<std::string()> source) {
  engine::Current<LanguageSource>().source = std::move(source);
}

}  // namespace Mox::SDK
