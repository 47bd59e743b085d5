// Scratch cards as a player gets them, through the real program against mox-devserver: a
// level on four cards wins scratch cards, the main view's scratch-card entrance opens the
// scratch-card view, one card is scratched to its prize, and the balances grow by it.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kMain = "GameRoot/GUI/UIRoot/ViewLayer/MainView";
constexpr const char* kCover = "MoxSDK/Views/ScratchCardView/Game/Card/Cover";

// The stored scratch-card records the script printed, in order.
std::vector<nlohmann::json> CardRecords(const std::string& output) {
  std::vector<nlohmann::json> out;
  std::istringstream lines(output);
  const std::string prefix = "pref mox_sdk_scratchcard_data = ";
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(nlohmann::json::parse(line.substr(prefix.size()), nullptr, false));
  return out;
}

// Coins plus cash of each balances line.
std::vector<double> BalanceSums(const std::string& output) {
  std::vector<double> out;
  for (const e2e::Balances& b : e2e::BalanceLines(output)) out.push_back(static_cast<double>(b.coin) + b.cash);
  return out;
}

std::string Script() {
  const std::string main = kMain;
  std::string s;
  s += "wait-view MainView 60\nwait 1\n";
  s += "close-view SigninView\nwait 1\n";  // a new player's calendar opens over the main view
  s += "pref mox_sdk_scratchcard_data\n";
  s += "tap " + main + "/Play/Choice/Toggle2\nwait 1\n";  // four cards
  s += "tap " + main + "/Play/BtnPlay\nwait-view LevelView 15\nwait 3\n";
  for (int i = 0; i < 150; ++i) s += "tap-drawn\ntake-prize\nwait 2\n";
  s += "wait-view SettleView 60\nwait 1\n";
  s += "tap GameRoot/GUI/UIRoot/ViewLayer/SettleView/Panel/BtnReceive\nwait 4\n";
  s += "close-view LuckCardView\nwait 1\n";  // the online box's cards may open over the main view
  s += "expect-object " + main + "\n";
  s += "pref mox_sdk_scratchcard_data\n";  // the cards the level won
  s += "balances\n";
  s += "tap " + main + "/BtnScratch\n";
  s += "wait-object MoxSDK/Views/ScratchCardView 10\nwait 1\n";
  s += "scratch " + std::string(kCover) + " 1\n";
  s += "wait 4\n";  // pop-up, flight, counters, the next card
  s += "balances\n";
  s += "pref mox_sdk_scratchcard_data\n";
  s += "quit\n";
  return s;
}

}  // namespace

TEST(ScratchCardFlowTest, CardsWonInALevelAreScratchedFromTheMainViewToAPrize) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.RunText(Script());
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0);
  const std::vector<nlohmann::json> records = CardRecords(r.output);
  ASSERT_EQ(records.size(), 3u) << r.output;
  const int start = records[0]["cardAmount"], won = records[1]["cardAmount"], left = records[2]["cardAmount"];
  EXPECT_GT(won, start) << "the level's scratch cards reached the scratch-card record";
  EXPECT_EQ(left, won - 1) << "one card scratched";
  EXPECT_EQ(records[2]["totalTimes"], 1);
  EXPECT_NE(r.output.find(std::string("scratch ") + kCover + ": 1.00 (finished)"), std::string::npos);
  const std::vector<double> sums = BalanceSums(r.output);
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_GT(sums[1], sums[0]) << "the card's prize reached the balances";
}
