// The game's language table and current language. The table ("Language/Language") maps each
// text id to its text per language name; the language is chosen once at start: the player's
// own choice when one was made (ChooseLanguage, kept under "LanguageChoice"), else the device
// language, then the configured fallback (BaseConfig::language), then "English", and written
// to the preference store under "LanguageStorage". Localised labels subscribe to `changeCallback`
// and refresh when the language changes. Language names reach asset paths (the spoken numbers
// "Audio/Sound/{language}/{n}"), so the table only contributes names made of letters, digits,
// '_' and '-', and the current language is always one of them or "English".
// Depends on the services owner, BaseConfig, SystemLanguage, CompositeFormat and the engine's assets,
// log and preference store.
//
//   Mox::LanguageManager::Instance().Initialize();
//   label->SetText(Mox::LanguageManager::Instance().GetFormatText("10015", {day}));
#pragma once

#include "engine/core/Services.h"
#include "engine/core/Signal.h"
#include "framework/localisation/CompositeFormat.h"
#include "framework/localisation/LanguageType.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mox {

class LanguageManager {
 public:
  // The current game's one (engine/core/Services.h), made on first use.
  static LanguageManager& Instance() { return engine::Current<LanguageManager>(); }
  static bool HasInstance() { return engine::HasCurrent<LanguageManager>(); }
  LanguageManager() = default;
  LanguageManager(const LanguageManager&) = delete;
  LanguageManager& operator=(const LanguageManager&) = delete;

  // ---- types --------------------------------------------------------------------------------
  // A multicast callback without arguments (the program's one signal type). Listeners are
  // called in the order they joined; one that leaves during a call is not called after it
  // left, one that joins is called from the next call on. A Connection ends its listener's
  // subscription when it goes (or on Disconnect()) and may outlive the event.
  class ChangeEvent : public engine::Signal<> {
   public:
    using Connection = engine::Connection;
    int ListenerCount() const { return Count(); }
  };

  static constexpr const char* LanguageStorageKey = "LanguageStorage";
  static constexpr const char* LanguageChoiceKey = "LanguageChoice";
  static constexpr const char* kTablePath = "Language/Language";
  static constexpr const char* kDefaultLanguage = "English";

  // ---- start --------------------------------------------------------------------------------
  // Loads the table, then picks the language (the bootstrap calls it once).
  void Initialize();
  // Reads "Language/Language" into `configs`; false (with an error line) when it is missing or
  // not a JSON object, leaving the table empty.
  [[nodiscard]] bool LoadLanguageConfig();
  // Fills `category` and picks the language from the device, the settings or "English".
  void InitLanguageProperty();

  // ---- texts --------------------------------------------------------------------------------
  // The id's text in the current language; empty when the id or its translation is missing.
  std::string GetText(std::string_view textID) const;
  // The id's text used as a composite format with `args` (see CompositeFormat).
  std::string GetFormatText(std::string_view textID, std::span<const FormatArg> args) const;
  std::string GetFormatText(std::string_view textID, std::initializer_list<FormatArg> args) const {
    return GetFormatText(textID, std::span<const FormatArg>(args.begin(), args.size()));
  }

  // ---- language -----------------------------------------------------------------------------
  // Switches to a language of the table, refreshes the labels and stores the name; a name the
  // table lacks logs "The language was not found - NAME" and changes nothing.
  void ChangeLanguage(std::string_view type);
  void ChangeLanguage(LanguageType type);
  // The player's choice: changes the language as ChangeLanguage does and keeps the name under
  // "LanguageChoice", so that later starts use it whatever the device says. False (and the
  // same error line) for a name the table lacks.
  bool ChooseLanguage(std::string_view type);
  // The current language's name (safe to put in an asset path).
  const std::string& languageType() const { return languageType_; }
  // Every language name of the table, each once.
  const std::vector<std::string>& category() const { return category_; }
  bool HasLanguage(std::string_view name) const;
  // True for a name the table may contribute: letters, digits, '_' and '-', at most 64.
  static bool IsValidLanguageName(std::string_view name);

  // Called after every language change; the localised labels listen to it.
  ChangeEvent changeCallback;

 private:
  void SetLanguage(std::string name);

  // Text id -> (language name, text) in the table's order.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> configs_;
  std::vector<std::string> category_;
  std::string languageType_ = kDefaultLanguage;
};

}  // namespace Mox
