// The device's language as the platform names its system languages ("English", "Thai",
// "Chinese" ...). Off the device it comes from the user's locale settings
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order; "th_TH.UTF-8" is "Thai"); tests and tools
// may set it outright. Depends on the standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Mox {

class SystemLanguage {
 public:
  SystemLanguage() = delete;

  // The platform's name of the device language; "Unknown" when it cannot be told.
  static std::string Name();
  // Sets the device language for the current game (none: back to the locale settings).
  static void SetOverride(std::optional<std::string> name);

  // The platform's name for a locale ("pt_BR.UTF-8", "zh-Hans", "en"); "Unknown" when it has
  // none.
  static std::string FromLocale(std::string_view locale);
};

}  // namespace Mox
