// The device language: locale codes to the platform's language names, the locale variables in
// their order, and the override that tests and tools use.
#include "framework/localisation/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

using Mox::SystemLanguage;

TEST(SystemLanguageTest, LocalesMapToThePlatformNames) {
  // The cases cover both separators, either letter case, an encoding or "@" suffix, a script
  // subtag and "in", the old code for Indonesian. French shows that the result is a platform name,
  // not limited to the languages of the game's table.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"th_TH.UTF-8", "Thai"}, {"pt_BR", "Portuguese"},    {"pt-PT", "Portuguese"},   {"id_ID.utf8", "Indonesian"},
      {"in_ID", "Indonesian"}, {"zh_CN.UTF-8", "Chinese"}, {"zh-Hant-TW", "Chinese"}, {"EN_us", "English"},
      {"en", "English"},       {"fr_FR@euro", "French"},   {"xx_YY", "Unknown"},      {"", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(SystemLanguage::FromLocale(locale), name) << locale;
}

TEST(SystemLanguageTest, LocaleVariablesAreReadInOrderAndTheOverrideWins) {
  // The machine's own locale must not leak in. Below, each variable outranks those set before it,
  // which stay set: LANG, then LC_ALL, then LANGUAGE, then the override.
  for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
  EXPECT_EQ(SystemLanguage::Name(), "Unknown");
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::Name(), "Unknown") << "the C locale names no language";
  setenv("LANG", "pt_BR.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::Name(), "Portuguese");
  setenv("LC_ALL", "id_ID.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::Name(), "Indonesian");
  setenv("LANGUAGE", "th:en", 1);
  EXPECT_EQ(SystemLanguage::Name(), "Thai") << "the first of the priority list";
  SystemLanguage::SetOverride("Chinese");
  EXPECT_EQ(SystemLanguage::Name(), "Chinese");
  // Clearing the override brings back the environment's answer, as LANGUAGE is still "th:en".
  SystemLanguage::SetOverride(std::nullopt);
  EXPECT_EQ(SystemLanguage::Name(), "Thai");
  for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
}
