// The SDK's own localisation: the SDK text table "MoxSDK/Configs/SDKLanguage" (text id ->
// language name -> text), the current SDK language, kept in the preference store under
// "mox_sdk_language_key" and chosen once per installation (device language, else the
// cash-out settings' default language), and the change notification that localised labels
// follow. Depends on engine assets, preferences and log, and on the pay settings
// (WithdrawConfig) for the fallback language.
#pragma once

#include "sdk/infra/MoxSignal.h"
#include "sdk/infra/SDKLanguageType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Mox::SDK {

// One argument of a composite format ("{0}", "{1}", ...).
using FormatValue = std::variant<int64_t, double, std::string>;

// The composite format `format` with `args` in its places. A format the arguments do not fit
// ("{2}" with two arguments, an unclosed brace) is logged and returned as it stands.
std::string FormatComposite(std::string_view format, std::span<const FormatValue> args);

class LanguagesTool {
 public:
  static constexpr std::string_view kLanguageKey = "mox_sdk_language_key";
  static constexpr std::string_view kTablePath = "MoxSDK/Configs/SDKLanguage";

  // ---- the one instance ---------------------------------------------------------------------
  static LanguagesTool& Instance();

  // ---- set-up (the SDK root calls Initialize once, before any SDK view) ---------------------
  void Initialize();
  // Reads the SDK text table; a missing or malformed table leaves it empty, with a log line.
  void LoadLanguageConfig();
  // Collects the table's language names and settles the current language.
  void InitLanguageProperty();

  // ---- texts and language --------------------------------------------------------------------
  // The text of an id in the current language; empty when the id or its translation is missing.
  std::string GetText(std::string_view textID) const;
  // Switches to a language the table knows, tells the labels and stores the choice.
  void ChangeLanguage(std::string_view type);
  void ChangeLanguage(SDKLanguageType type) { ChangeLanguage(ToString(type)); }
  const std::string& languageType() const { return languageType_; }
  // Every language name found in the table, in first-seen order.
  const std::vector<std::string>& category() const { return category_; }
  const std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>& configs() const {
    return configs_;
  }
  // Called after every language change; keep the Connection while subscribed.
  MoxSignal<>& changeCallback() { return changeCallback_; }

  // ---- the device language -------------------------------------------------------------------
  // The device's system language as a language name ("Thai", "English", ...; "Unknown" when it
  // is none of the SDK's). Read from the locale environment unless a source is set.
  static std::string SystemLanguageName();
  // Replaces the current game's device-language source (tests, platform back ends); nullptr
  // restores it.
  static void SetSystemLanguageSource(std::function<std::string()> source);

 private:
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> configs_;
  std::vector<std::string> category_;
  std::string languageType_;
  MoxSignal<> changeCallback_;
};

}  // namespace Mox::SDK
