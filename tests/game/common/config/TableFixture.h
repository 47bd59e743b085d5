// Test helper: a private copy of the shipped game tables in a unique temporary folder, used
// as the asset root, so that a test can replace one table and load them all through
// ConfigManager exactly as the game does.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "game/common/config/ConfigManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TableFixture {
 public:
  TableFixture() {
    root_ = testsupport::MakeTempDir("bingo-tables");
    std::filesystem::create_directories(root_ / "Config");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" / "Config"))
      std::filesystem::copy_file(entry.path(), root_ / "Config" / entry.path().filename());
    previousRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(root_);
  }
  ~TableFixture() {
    engine::Assets::SetRoot(previousRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TableFixture(const TableFixture&) = delete;
  TableFixture& operator=(const TableFixture&) = delete;

  // The shipped table "Config/<name>" as JSON (member order kept).
  nlohmann::ordered_json Read(const std::string& name) const {
    std::ifstream in(root_ / "Config" / (name + ".json"));
    return nlohmann::ordered_json::parse(in);
  }
  void Write(const std::string& name, const nlohmann::ordered_json& json) const { WriteText(name, json.dump(2)); }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "Config" / (name + ".json")) << text;
  }
  void Remove(const std::string& name) const { std::filesystem::remove(root_ / "Config" / (name + ".json")); }

  // Loads every table afresh.
  [[nodiscard]] bool Load() const {
    engine::Services::Current().Drop<ConfigManager>();
    return ConfigManager::Instance().Initialize();
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path previousRoot_;
};
