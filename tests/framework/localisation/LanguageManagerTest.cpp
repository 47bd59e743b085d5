// The language table and the language choice: the fallback chain from the device language to
// the settings to "English", texts and missing translations, changes with their callback and
// stored name, refused language names, and tables that are missing or damaged.
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/framework/localisation/LanguageFixture.h"

#include <gtest/gtest.h>

#include <vector>

using Mox::LanguageManager;
using Mox::LanguageType;

namespace {

// Exercises LanguageManager through its public calls, with table files written into a temporary
// resources folder. A test typically writes a table, names a device language, calls Start() for a
// fresh manager, then checks the chosen name, the texts and what the preferences hold. The order
// matters: Start() initialises from the table, device and settings in place at that moment, so
// they must be set first. The preference store lasts for the whole test and outlives a manager,
// which lets one test play several launches in a row.
class LanguageManagerTest : public languagetest::LanguageFixture {};

struct ChoiceCase {
  const char* device;
  std::optional<LanguageType> fallback;  // none: no settings loaded
  const char* chosen;
};

}  // namespace

// The rows share one preference store, so the name stored by one row is still there when the next
// begins. "French" with an English fallback yields "English" although the row before stored
// "Thai": the name under LanguageStorageKey is a record of the result and does not steer the
// choice.
TEST_F(LanguageManagerTest, LanguageComesFromTheDeviceThenTheSettingsThenEnglish) {
  WriteTable(languagetest::kSmallTable);
  const std::vector<ChoiceCase> cases = {
      {"Portuguese", LanguageType::English, "Portuguese"},
      {"Thai", LanguageType::English, "Thai"},  // present in some entries only
      {"French", LanguageType::English, "English"},
      {"French", LanguageType::Chinese, "Chinese"},
      {"Unknown", LanguageType::Portuguese, "Portuguese"},
      {"French", LanguageType::Indonesian, "English"},  // the fallback is not in the table either
      {"French", std::nullopt, "English"},
      {"english", LanguageType::Chinese, "Chinese"},  // names match exactly
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.device);
    UseDevice(c.device);
    // Settings also carry over from row to row. A row without a fallback has to clear the
    // instance, or it would run with the Indonesian fallback of the row before and not reach the
    // case without settings.
    if (c.fallback)
      UseFallback(*c.fallback);
    else
      Mox::BaseConfig::SetInstance(std::nullopt);
    LanguageManager& m = Start();
    EXPECT_EQ(m.languageType(), c.chosen);
    // Start() by itself stores the chosen name; no ChangeLanguage call is needed.
    EXPECT_EQ(engine::Preferences::GetString(LanguageManager::LanguageStorageKey), c.chosen);
  }
}

TEST_F(LanguageManagerTest, TextsComeInTheCurrentLanguageAndMissingOnesAreEmpty) {
  WriteTable(languagetest::kSmallTable);
  UseDevice("Thai");
  LanguageManager& m = Start();
  // Names are listed once each, in the order the table first shows them; the first entry already
  // has all four, so the later ones add nothing.
  EXPECT_EQ(m.category(), (std::vector<std::string>{"English", "Portuguese", "Thai", "Chinese"}));
  // Capturing starts after Start(), so the empty log below speaks for the lookups and not for the
  // loading of the table.
  engine::LogCapture log;
  EXPECT_EQ(m.GetText("10001"), "เล่น");
  EXPECT_EQ(m.GetText("10003"), "") << "an entry without a Thai text";
  EXPECT_EQ(m.GetText("99999"), "");
  EXPECT_EQ(m.GetFormatText("10015", {7}), "วันที่ 7");
  EXPECT_TRUE(log.Records().empty()) << "missing ids and translations are not logged";
  // Entry "20000" has an English value and no Thai one, so the language must change before its
  // number can be read.
  m.ChangeLanguage(LanguageType::English);
  EXPECT_EQ(m.GetText("20000"), "42") << "a number in the table reads as text";
}

TEST_F(LanguageManagerTest, ChangeLanguageRefreshesListenersAndStoresTheNameOrRefusesAnUnknownName) {
  WriteTable(languagetest::kSmallTable);
  LanguageManager& m = Start();
  ASSERT_EQ(m.languageType(), "English");
  std::vector<std::string> seen;
  // The listener reads the name back from the manager, so what it records also proves that the new
  // language is in place before the callback is sent.
  auto connection = m.changeCallback.Connect([&] { seen.push_back(m.languageType()); });

  m.ChangeLanguage(LanguageType::Portuguese);
  EXPECT_EQ(m.languageType(), "Portuguese");
  EXPECT_EQ(m.GetText("10001"), "Jogar");
  EXPECT_EQ(engine::Preferences::GetString(LanguageManager::LanguageStorageKey), "Portuguese");

  engine::LogCapture log;
  for (const char* bad : {"Klingon", "Indonesian", "../Thai", ""}) m.ChangeLanguage(bad);
  m.ChangeLanguage(LanguageType::Indonesian);  // named by the enum, but not in this table
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The language was not found - Klingon"));
  // Refused once by name in the loop and once through the enum: both overloads end in the same
  // check against the table.
  EXPECT_EQ(log.Count("The language was not found - Indonesian"), 2);
  EXPECT_EQ(m.languageType(), "Portuguese");
  EXPECT_EQ(engine::Preferences::GetString(LanguageManager::LanguageStorageKey), "Portuguese");
  // One entry, from the Portuguese change: a refused name leaves the language and the stored name
  // alone and does not call the listeners.
  EXPECT_EQ(seen, (std::vector<std::string>{"Portuguese"}));

  connection.Disconnect();
  m.ChangeLanguage("Chinese");
  EXPECT_EQ(seen.size(), 1u) << "a disconnected listener is not called";
}

TEST_F(LanguageManagerTest, ListenersMayLeaveOrJoinWhileTheChangeIsSent) {
  WriteTable(languagetest::kSmallTable);
  LanguageManager& m = Start();
  std::vector<std::string> calls;
  // Declared ahead of the lambdas because the first listener captures them by reference and uses
  // them before the code below has connected the second one.
  LanguageManager::ChangeEvent::Connection second, late;
  auto first = m.changeCallback.Connect([&] {
    calls.push_back("first");
    second.Disconnect();
    // The check lets the late listener join on the first change and keeps the second change from
    // connecting it again.
    if (!late.Connected()) late = m.changeCallback.Connect([&] { calls.push_back("late"); });
  });
  second = m.changeCallback.Connect([&] { calls.push_back("second"); });
  // The connection object is created before Connect returns, so the lambda has something to refer
  // to when it disconnects itself.
  auto self = std::make_unique<LanguageManager::ChangeEvent::Connection>();
  *self = m.changeCallback.Connect([&] {
    calls.push_back("self");
    self->Disconnect();  // leaving from inside its own call
  });
  m.ChangeLanguage("Thai");
  // The first listener removes the second before its turn comes, and the late one, joined during
  // this sending, has to wait for the next change.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
  m.ChangeLanguage("Chinese");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first", "late"}));
  // The first and late listeners remain; the second and the self-removing one have left.
  EXPECT_EQ(m.changeCallback.ListenerCount(), 2);
  // Destroys the manager and its event while two connections are still held. The reference m is
  // dangling from here on, so the remaining lines touch the connections alone.
  engine::Services::Current().Drop<Mox::LanguageManager>();
  first.Disconnect();  // the event is gone: leaving is still safe
  EXPECT_FALSE(late.Connected());
}

TEST_F(LanguageManagerTest, LanguageNamesThatCouldChangeAnAssetPathAreRefused) {
  WriteTable(R"({
    "10001": { "English": "Play", "../Thai": "x", "Thai/../..": "y", "Por tuguese": "z", "Thai": "เล่น" },
    "10002": { "": "empty name", "Thai": "{0} วิ" }
  })");
  UseDevice("../Thai");
  engine::LogCapture log;
  LanguageManager& m = Start();
  EXPECT_EQ(m.category(), (std::vector<std::string>{"English", "Thai"}));
  EXPECT_EQ(m.languageType(), "English") << "a device name outside the table falls back";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"../Thai\" is not a usable language name"));
  // One warning for each refused name in the table: "../Thai", "Thai/../..", "Por tuguese" and the
  // empty name. The usable "Thai" beside them is kept.
  EXPECT_EQ(log.Count("is not a usable language name"), 4);
  m.ChangeLanguage("../Thai");
  EXPECT_EQ(m.languageType(), "English");
  for (const char* name : {"English", "ChineseSimplified", "pt-BR", "Thai_2"})
    EXPECT_TRUE(LanguageManager::IsValidLanguageName(name)) << name;
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "a b", "a.b", "%2e%2e"})
    EXPECT_FALSE(LanguageManager::IsValidLanguageName(name)) << name;
  // Each character is allowed here, so the length of 65 is what gets the name refused.
  EXPECT_FALSE(LanguageManager::IsValidLanguageName(std::string(65, 'a')));
}

TEST_F(LanguageManagerTest, AMissingOrDamagedTableLeavesEmptyTextsInEnglish) {
  // No file, broken JSON, and two texts that are valid JSON but not an object.
  const std::vector<const char*> tables = {nullptr, "{ not json", "[1, 2]", "\"text\""};
  for (const char* table : tables) {
    SCOPED_TRACE(table ? table : "(no file)");
    WriteTable(table);
    UseDevice("Thai");
    engine::LogCapture log;
    LanguageManager& m = Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Language/Language"));
    EXPECT_TRUE(m.category().empty());
    // The device asks for Thai, but no table lists it. English is taken even though category() is
    // empty, so the last resort does not depend on the table.
    EXPECT_EQ(m.languageType(), "English");
    EXPECT_EQ(m.GetText("10001"), "");
  }
}

TEST_F(LanguageManagerTest, DamagedEntriesAreSkippedAndTheRestIsKept) {
  WriteTable(R"({
    "10001": "not an object",
    "10002": { "English": ["a"], "Thai": "{0} วิ" },
    "10003": { "English": "Shop" }
  })");
  engine::LogCapture log;
  LanguageManager& m = Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "text id \"10001\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "text id \"10002\" has no text for \"English\""));
  EXPECT_EQ(m.GetText("10003"), "Shop");
  // The English value of "10002" is an array and is dropped, while the Thai text of the same entry
  // survives and turns "{0}" with 30 into "30 วิ" below.
  EXPECT_EQ(m.GetText("10002"), "");
  m.ChangeLanguage("Thai");
  EXPECT_EQ(m.GetFormatText("10002", {30}), "30 วิ");
}

TEST_F(LanguageManagerTest, APlayersChoiceBeatsTheDeviceOnLaterStartsUntilItLeavesTheTable) {
  WriteTable(languagetest::kSmallTable);
  UseFallback(LanguageType::English);
  UseDevice("Thai");
  LanguageManager& m = Start();
  EXPECT_FALSE(m.ChooseLanguage("French")) << "a language the table lacks is refused";
  // Start() has stored the name it picked, but under the other key. Were it written here too, the
  // device language would count as a player's choice and later device changes would have no
  // effect.
  EXPECT_FALSE(engine::Preferences::HasKey(LanguageManager::LanguageChoiceKey));
  EXPECT_EQ(m.languageType(), "Thai");
  EXPECT_TRUE(m.ChooseLanguage("Portuguese"));
  EXPECT_EQ(m.languageType(), "Portuguese");

  UseDevice("Chinese");
  // Start() drops the old manager, so the choice can reach the new one through the preferences
  // alone; m must not be used after this.
  EXPECT_EQ(Start().languageType(), "Portuguese") << "kept across starts";
  // A stored choice the table no longer has falls back to the usual rules.
  engine::Preferences::SetString(LanguageManager::LanguageChoiceKey, "Klingon");
  // "Klingon" is not in the table, so the device's "Chinese" decides again.
  EXPECT_EQ(Start().languageType(), "Chinese");
}
