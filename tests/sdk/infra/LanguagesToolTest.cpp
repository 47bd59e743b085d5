// The SDK language: chosen once per installation, texts by id, changes and formats; and the
// shipped SDK text table.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/infra/LanguagesTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace Mox::SDK;
namespace fs = std::filesystem;

namespace {

// A resources folder of its own with a small SDK text table.
class LanguagesToolTest : public ::testing::Test {
 protected:
  // Every test needs a first start: its own table on disk, no stored language and default pay
  // settings. The old asset root is remembered before it is replaced, because later tests read the
  // shipped assets through it.
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("sdk-lang");
    previousRoot_ = engine::Assets::Root();
    fs::create_directories(dir_ / "MoxSDK/Configs");
    // The gaps are deliberate. Only English has all three ids, 2 has no Thai or Portuguese, 3
    // holds a number instead of text, and Chinese is in no entry at all.
    WriteTable(R"({
      "1": {"English": "Cash", "Thai": "เงินสด", "Portuguese": "Dinheiro"},
      "2": {"English": "Move up {0} places"},
      "3": {"English": 42}
    })");
    engine::Assets::SetRoot(dir_);
    // A stored language wins over the device's, so one left by an earlier test would decide the
    // result here.
    engine::Preferences::Install(nullptr);
    WithdrawConfig::SetInstance(WithdrawConfig{});
  }
  void TearDown() override {
    LanguagesTool::SetSystemLanguageSource(nullptr);
    // The root goes back before the folder is deleted, so that it never points at a folder that is
    // gone.
    engine::Assets::SetRoot(previousRoot_);
    fs::remove_all(dir_);
  }
  // The stream is a temporary: it truncates the old file, and it is flushed and closed at the end
  // of the statement, so a StartOn that follows reads the full text.
  void WriteTable(const std::string& text) { std::ofstream(dir_ / "MoxSDK/Configs/SDKLanguage.json") << text; }
  // A new run of the application on a device set to `device`.
  LanguagesTool& StartOn(std::string device) {
    // The device name is captured by value because the source stays installed after this call has
    // returned.
    LanguagesTool::SetSystemLanguageSource([device] { return device; });
    // Dropping the tool makes the next Instance() build a new one, as a restart would. The
    // preferences are left alone and so play the part of the installation that outlives a run.
    engine::Services::Current().Drop<LanguagesTool>();
    LanguagesTool::Instance().Initialize();
    return LanguagesTool::Instance();
  }

  fs::path dir_;
  fs::path previousRoot_;
};

TEST_F(LanguagesToolTest, LanguageIsChosenOncePerInstallation) {
  EXPECT_EQ(StartOn("Thai").languageType(), "Thai");
  EXPECT_EQ(engine::Preferences::GetString(LanguagesTool::kLanguageKey), "Thai");
  // The device now says English, but the first start stored Thai and that is what is read.
  EXPECT_EQ(StartOn("English").languageType(), "Thai") << "the stored choice wins on later starts";
  EXPECT_EQ(LanguagesTool::Instance().GetText("1"), "เงินสด");
}

TEST_F(LanguagesToolTest, DeviceLanguageOutsideTheTableFallsBackToThePaySettings) {
  WithdrawConfig settings;
  settings.languageType = SDKLanguageType::Portuguese;
  WithdrawConfig::SetInstance(settings);
  // No entry has a Chinese text, so the device language is passed over and the default of the pay
  // settings is taken.
  EXPECT_EQ(StartOn("Chinese").languageType(), "Portuguese");
  EXPECT_EQ(LanguagesTool::Instance().GetText("1"), "Dinheiro");
}

TEST_F(LanguagesToolTest, MissingIdsAndTranslationsGiveEmptyText) {
  LanguagesTool& tool = StartOn("Thai");
  EXPECT_EQ(tool.GetText("99"), "");
  // A missing translation does not borrow the English text, although id 2 has one.
  EXPECT_EQ(tool.GetText("2"), "") << "no Thai text for 2";
  tool.ChangeLanguage("English");
  EXPECT_EQ(tool.GetText("3"), "42") << "non-text values read as text";
  // The set makes the comparison independent of order but would also hide repeats. English occurs
  // in three entries, so the sizes are compared afterwards to show that it is listed once.
  const std::set<std::string> category(tool.category().begin(), tool.category().end());
  EXPECT_EQ(category, (std::set<std::string>{"English", "Thai", "Portuguese"}));
  EXPECT_EQ(category.size(), tool.category().size()) << "each name once";
}

TEST_F(LanguagesToolTest, UnknownStoredLanguageGivesEmptyTextsUntilChanged) {
  // Stored before the start, since the tool picks its language while initializing. The stored name
  // is not checked against the table, so every text is empty until ChangeLanguage sets a known
  // one.
  engine::Preferences::SetString(LanguagesTool::kLanguageKey, "French");
  LanguagesTool& tool = StartOn("English");
  EXPECT_EQ(tool.languageType(), "French");
  EXPECT_EQ(tool.GetText("1"), "");
  tool.ChangeLanguage("English");
  EXPECT_EQ(tool.GetText("1"), "Cash");
}

TEST_F(LanguagesToolTest, ChangeLanguageNotifiesAndStoresOrRefuses) {
  LanguagesTool& tool = StartOn("English");
  int calls = 0;
  // The callback gets no argument and has to ask the tool for the language, so the new one must be
  // in place before listeners run. The returned connection keeps the subscription alive until it
  // is reset.
  auto connection = tool.changeCallback().Connect([&] {
    ++calls;
    EXPECT_EQ(LanguagesTool::Instance().languageType(), "Portuguese") << "the new language is set before the call";
  });
  engine::LogCapture log;
  // A refused change leaves no trace but the log: no callback, and the old language stays.
  tool.ChangeLanguage("Klingon");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The language was not found - Klingon"));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tool.languageType(), "English");
  tool.ChangeLanguage(SDKLanguageType::Portuguese);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::Preferences::GetString(LanguagesTool::kLanguageKey), "Portuguese");
  connection.Reset();
  tool.ChangeLanguage("English");
  EXPECT_EQ(calls, 1) << "an ended subscription is not called";
}

TEST_F(LanguagesToolTest, MalformedTableIsLoggedAndLeftEmpty) {
  // Valid JSON, but an array where an object is expected. It is written before StartOn because the
  // table is read during Initialize, and the capture is opened early for the same reason.
  WriteTable("[1, 2]");
  engine::LogCapture log;
  LanguagesTool& tool = StartOn("English");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SDKLanguage"));
  EXPECT_TRUE(tool.configs().empty());
  EXPECT_EQ(tool.languageType(), "English") << "settings default";
  EXPECT_EQ(tool.GetText("1"), "");
}

TEST(FormatCompositeTest, FillsPlacesAndSurvivesBadFormats) {
  const FormatValue args[] = {int64_t{50}, std::string("x"), 0.5};
  // A place can be used more than once: {0} gives 50 at both ends.
  EXPECT_EQ(FormatComposite("+{0} {1} {2} {0}", args), "+50 x 0.5 50");
  engine::LogCapture log;
  // Three arguments fill places 0 to 2, so {3} is out of range. Like the unclosed brace below, it
  // returns the format unchanged and logs one error instead of throwing.
  EXPECT_EQ(FormatComposite("{3} left", args), "{3} left");
  EXPECT_EQ(FormatComposite("{0", args), "{0");
  EXPECT_EQ(log.Count("文本格式错误"), 2);
}

TEST(SystemLanguageTest, LocaleNamesMapToTheSdkLanguages) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the pointer that getenv returned. The pointer itself is
  // kept only to tell an unset variable from an empty one when restoring.
  const std::string keep = saved ? saved : "";
  const std::pair<const char*, const char*> cases[] = {
      {"th_TH.UTF-8", "Thai"},    {"pt_BR", "Portuguese"},    {"id_ID.UTF-8", "Indonesian"},
      {"zh_CN.UTF-8", "Chinese"}, {"en_US.UTF-8", "English"}, {"fr_FR.UTF-8", "Unknown"},
  };
  for (auto [locale, name] : cases) {
    // LC_ALL overrides the other locale variables, so the result does not depend on how the
    // machine running the test is set up.
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(LanguagesTool::SystemLanguageName(), name) << locale;
  }
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

// ---- the shipped table -------------------------------------------------------------------------

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> out;
  // The search resumes one character after the last opening brace, not after its closing one. In
  // "{{0}" the first brace gives "{0", which is rejected, and the second still finds 0.
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    const std::string inside = text.substr(open + 1, close - open - 1);
    // Only plain digits count, so "{}" and "{name}" are passed over. The result is a set: "{1} of
    // {0}, {1}" gives 0 and 1, whatever their order or number of uses.
    if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos) out.insert(inside);
  }
  return out;
}

TEST(ShippedSdkLanguageTest, EveryTextInAllFiveLanguagesWithTheSamePlaces) {
  const auto table = engine::Assets::LoadJson(LanguagesTool::kTablePath);
  ASSERT_TRUE(table && table->is_object());
  const char* languages[] = {"English", "Chinese", "Indonesian", "Portuguese", "Thai"};
  for (auto entry = table->begin(); entry != table->end(); ++entry) {
    // A missing English text reads as empty here and is reported by the loop, which begins with
    // English.
    const std::string english = entry->value("English", "");
    for (const char* language : languages) {
      // Must come before the indexing below: the table is const, and operator[] on a const JSON
      // object requires the key to exist.
      ASSERT_TRUE(entry->contains(language)) << entry.key() << " lacks " << language;
      const std::string text = (*entry)[language].get<std::string>();
      EXPECT_FALSE(text.empty()) << entry.key() << " " << language;
      // One argument list serves all languages. A place missing from a translation would hide a
      // value, and an extra one would make FormatComposite hand back the raw format. Word order
      // may differ, so only the sets are compared.
      EXPECT_EQ(Placeholders(text), Placeholders(english)) << entry.key() << " " << language;
    }
  }
  // Texts the SDK views ask for by id, with the number of arguments they pass.
  const std::pair<const char*, size_t> used[] = {
      {"10008", 0}, {"10009", 0}, {"10012", 0}, {"10013", 0}, {"10030", 1},
      {"10031", 1}, {"10033", 0}, {"10034", 0}, {"10035", 1}, {"10046", 0},
  };
  for (auto [id, places] : used) {
    ASSERT_TRUE(table->contains(id)) << id;
    // Counts distinct places, so a text that repeats {0} still takes one argument.
    EXPECT_EQ(Placeholders((*table)[id]["English"].get<std::string>()).size(), places) << id;
  }
}

TEST(ShippedSdkLanguageTest, WithdrawConditionTextsExistAndTakeTheirArguments) {
  const auto table = engine::Assets::LoadJson(LanguagesTool::kTablePath);
  ASSERT_TRUE(table);
  MoxWithdrawConfig& config = MoxWithdrawConfig::Instance();
  config.Initialize();
  ASSERT_TRUE(config.IsLoaded());
  for (const auto& [key, c] : config.config().Conditions) {
    // {0} is the count; {1} the hours, given only to conditions with a time limit.
    const std::set<std::string> expected =
        c.TimeLimit > 0 ? std::set<std::string>{"0", "1"} : std::set<std::string>{"0"};
    for (int id : {c.TipsTextId, c.UnlockContent}) {
      // The withdraw table holds text ids as numbers, while the text table is keyed by strings.
      const std::string sid = std::to_string(id);
      ASSERT_TRUE(table->contains(sid)) << "condition " << key << " text " << sid;
      EXPECT_EQ(Placeholders((*table)[sid]["English"].get<std::string>()), expected)
          << "condition " << key << " text " << sid;
    }
    // Only the title's existence is checked; unlike the two texts above, its places are not
    // compared.
    EXPECT_TRUE(table->contains(std::to_string(c.UnlockTitle))) << "condition " << key;
  }
}

}  // namespace
