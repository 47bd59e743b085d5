// A language test's world: a resources folder of its own holding a language table, an in-memory
// preference store, settings with a chosen fallback language, a chosen device language and a
// fresh LanguageManager; a stepped-clock application for the label components.
#pragma once

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/localisation/SystemLanguage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace languagetest {

// Two entries; "10003" has no Thai text. Formats in "10015".
inline constexpr const char* kSmallTable = R"({
  "10001": { "English": "Play", "Portuguese": "Jogar", "Thai": "เล่น", "Chinese": "开始游戏" },
  "10003": { "English": "Shop", "Portuguese": "Loja", "Chinese": "商店" },
  "10015": { "English": "Day {0}", "Portuguese": "Dia {0}", "Thai": "วันที่ {0}", "Chinese": "第{0}天" },
  "20000": { "English": 42 }
})";

class LanguageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Assets::Root();
    dir_ = testsupport::MakeTempDir("language-test");
    std::filesystem::create_directories(dir_ / "Language");
    engine::Assets::SetRoot(dir_);
    previousStore_ = engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    Mox::SystemLanguage::SetOverride("Unknown");
    UseFallback(Mox::LanguageType::English);
  }
  void TearDown() override {
    Mox::SystemLanguage::SetOverride(std::nullopt);
    engine::Preferences::Install(std::move(previousStore_));
    engine::Assets::SetRoot(previousRoot_);
    std::filesystem::remove_all(dir_);
  }

  // Writes the table file (none: no file).
  void WriteTable(const char* text) {
    std::filesystem::remove(dir_ / "Language" / "Language.json");
    if (text) std::ofstream(dir_ / "Language" / "Language.json") << text;
  }
  void UseFallback(Mox::LanguageType language) {
    Mox::BaseConfig config;
    config.language = language;
    Mox::BaseConfig::SetInstance(config);
  }
  void UseDevice(const char* name) { Mox::SystemLanguage::SetOverride(name); }
  // A fresh manager initialised from the current table, device and settings.
  Mox::LanguageManager& Start() {
    engine::Services::Current().Drop<Mox::LanguageManager>();
    Mox::LanguageManager& m = Mox::LanguageManager::Instance();
    m.Initialize();
    return m;
  }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};

 private:
  std::filesystem::path dir_;
  std::filesystem::path previousRoot_;
  std::unique_ptr<engine::PreferenceStore> previousStore_;
};

}  // namespace languagetest
