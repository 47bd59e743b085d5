// The reward games through the real program against mox-devserver: the online box's first
// stage waited out on the main view, the lucky cards opening by themselves, a card turned and
// its reward landing once, the next stage started; then the lucky slot opened by its script
// command, spun once and its rewards claimed.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::BalanceLines;
using e2e::Balances;

bool Grew(const Balances& before, const Balances& after) {
  return after.coin >= before.coin && after.cash >= before.cash - 1e-9 && after.ticket >= before.ticket &&
         (after.coin > before.coin || after.cash > before.cash + 1e-9 || after.ticket > before.ticket);
}

}  // namespace

TEST(RewardGamesFlowTest, TheOnlineBoxOpensTheLuckyCardsAndACardIsWonThenTheSlotSpins) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.Run(e2e::GameRun::Script("online_box.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<Balances> b = BalanceLines(r.output);
  ASSERT_EQ(b.size(), 3u) << r.output;
  EXPECT_TRUE(Grew(b[0], b[1])) << "the won card paid\n" << r.output;
  EXPECT_TRUE(Grew(b[1], b[2])) << "the slot paid\n" << r.output;

  const std::string key = "pref OnlineBoxModel = ";
  const size_t pref = r.output.find(key);
  ASSERT_NE(pref, std::string::npos) << r.output;
  const size_t start = pref + key.size();
  const auto stored = nlohmann::json::parse(r.output.substr(start, r.output.find('\n', start) - start), nullptr, false);
  EXPECT_EQ(stored.value("gears", -1), 1) << stored.dump();
  EXPECT_EQ(stored.value("gameTimes", -1), 1) << stored.dump();
  ASSERT_TRUE(stored.contains("record")) << stored.dump();
  int wins = 0;
  for (const auto& [id, times] : stored["record"].items()) wins += times.get<int>();
  EXPECT_EQ(wins, 1) << stored.dump();
  EXPECT_NE(r.output.find("open-lucky-slot: open"), std::string::npos) << r.output;
}
