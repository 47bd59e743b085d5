// The shipped language table: every text in all five languages, the same placeholders in every
// translation, and the ids and formats that the game's code asks for.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/localisation/CompositeFormat.h"
#include "framework/localisation/LanguageType.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

// The fields of a format ("{0}", "{1,4}"); escaped braces "{{" are not fields.
std::multiset<std::string> Placeholders(const std::string& text) {
  // A multiset because a translation may put its fields in another order but must use each one
  // equally often: "{1} {0}" equals "{0} {1}", while "{0} {0}" differs from "{0}".
  std::multiset<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    // Both braces of the pair are skipped, one here and one by the loop. In "{{{0}" the scan
    // therefore goes on at the third brace and still finds "{0}".
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    const size_t close = text.find('}', i);
    // An unclosed brace ends the scan and adds no field.
    if (close == std::string::npos) break;
    out.insert(text.substr(i, close - i + 1));
    i = close;
  }
  return out;
}

constexpr Mox::LanguageType kLanguages[] = {Mox::LanguageType::Chinese, Mox::LanguageType::English,
                                            Mox::LanguageType::Indonesian, Mox::LanguageType::Portuguese,
                                            Mox::LanguageType::Thai};

}  // namespace

TEST(ShippedLanguageTableTest, EveryTextIsTranslatedWithTheSamePlaceholders) {
  std::optional<nlohmann::ordered_json> table = engine::Assets::LoadJson("Language/Language");
  ASSERT_TRUE(table && table->is_object());
  ASSERT_FALSE(table->empty());
  for (const auto& [id, entry] : table->items()) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(entry.is_object());
    // Together with the contains() check for each language below, the count also rules out a
    // sixth, unknown member.
    EXPECT_EQ(entry.size(), 5u) << "exactly the five languages";
    ASSERT_TRUE(entry.contains("English"));
    const std::string english = entry["English"].get<std::string>();
    for (Mox::LanguageType language : kLanguages) {
      const std::string name(Mox::LanguageName(language));
      SCOPED_TRACE(name);
      ASSERT_TRUE(entry.contains(name) && entry[name].is_string());
      const std::string text = entry[name].get<std::string>();
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(Placeholders(text), Placeholders(english));
      // A text equal to the English one passes if it has no lowercase vowel, as "OK" or "{0}/{1}"
      // can be the same in every language.
      if (language != Mox::LanguageType::English && text == english &&
          english.find_first_of("aeiou") != std::string::npos)
        ADD_FAILURE() << "\"" << text << "\" looks untranslated";
      // A new capture for each text, so a record can only come from formatting this one. The three
      // arguments fill the fields {0} to {2}.
      engine::LogCapture log;
      (void)Mox::FormatComposite(text, {1, 2, 3});
      EXPECT_TRUE(log.Records().empty()) << "a format that does not format: " << text;
    }
  }
}

TEST(ShippedLanguageTableTest, TheGameFindsItsFormats) {
  std::optional<nlohmann::ordered_json> table = engine::Assets::LoadJson("Language/Language");
  ASSERT_TRUE(table);
  // Ticket countdown, card count, video offer caption, day title.
  for (const char* id : {"10002", "10003", "10015"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(table->contains(id));
    // The comparison includes the whole field, so "{0:00}" would fail here as much as a missing or
    // second field.
    EXPECT_EQ(Placeholders((*table)[id]["English"].get<std::string>()), std::multiset<std::string>{"{0}"});
  }
  ASSERT_TRUE(table->contains("10013"));
  EXPECT_TRUE(Placeholders((*table)["10013"]["English"].get<std::string>()).empty());
}
