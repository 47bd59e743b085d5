// The comfort settings through the real program against mox-devserver, over two launches in
// one data folder: the first sets large text, reduced motion and the marks off in the settings
// view and plays a one-card level to its settlement with them; the second finds them again
// (stored, logged at launch, shown by the view) and switches them back.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The stored settings records the run printed (`pref SettingsModel = {...}`), in order.
std::vector<nlohmann::json> SettingsRecords(const std::string& output) {
  std::vector<nlohmann::json> out;
  const std::string key = "pref SettingsModel = ";
  for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1)) {
    const size_t start = at + key.size();
    out.push_back(nlohmann::json::parse(output.substr(start, output.find('\n', start) - start), nullptr, false));
  }
  return out;
}

}  // namespace

TEST(ComfortSettingsFlowTest, SetInTheSettingsPlayedWithAndFoundAgainAtTheNextLaunch) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const nlohmann::json changed = {{"textSize", 1}, {"reducedMotion", true}, {"clearMarks", false}};
  const nlohmann::json defaults = {{"textSize", 0}, {"reducedMotion", false}, {"clearMarks", true}};

  const e2e::GameResult first = world.Run(e2e::GameRun::Script("comfort_run1.txt"));
  ASSERT_EQ(first.exitCode, 0) << first.output.substr(first.output.size() > 6000 ? first.output.size() - 6000 : 0);
  EXPECT_NE(first.output.find("Settings: text size normal, reduced motion off, clear marks on"), std::string::npos)
      << "a new player starts from the defaults";
  const std::vector<nlohmann::json> stored = SettingsRecords(first.output);
  ASSERT_EQ(stored.size(), 1u) << first.output;
  EXPECT_EQ(stored[0], changed);
  const std::vector<e2e::Balances> b = e2e::BalanceLines(first.output);
  ASSERT_EQ(b.size(), 2u) << first.output;
  EXPECT_GT(b[1].cash + b[1].coin, b[0].cash + b[0].coin) << "the level paid with reduced motion";
  EXPECT_EQ(first.output.find("LevelView: settle"), first.output.rfind("LevelView: settle")) << "settled once";

  const e2e::GameResult second = world.Run(e2e::GameRun::Script("comfort_run2.txt"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("Settings: text size large, reduced motion on, clear marks off"), std::string::npos)
      << second.output;
  const std::vector<nlohmann::json> again = SettingsRecords(second.output);
  ASSERT_EQ(again.size(), 2u) << second.output;
  EXPECT_EQ(again[0], changed) << "kept across runs";
  EXPECT_EQ(again[1], defaults) << "switched back";
}
