// A whole round as a player plays it, through the real program against mox-devserver:
// launch, the main view, two cards chosen, the level played to its settlement by tapping every
// drawn number, the reward taken, and back on the main view with the tickets and balances moved.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::BalanceLines;
using e2e::Balances;

std::string TwoCardRoundScript() {
  const std::string main = "GameRoot/GUI/UIRoot/ViewLayer/MainView";
  std::string s;
  s += "wait-view MainView 60\n";
  s += "wait 1\n";
  s += "close-view SigninView\n";  // a new player's calendar opens over the main view
  s += "wait 1\n";
  s += "balances\n";
  s += "tap " + main + "/Play/Choice/Toggle1\n";  // two cards
  s += "wait 1\n";
  s += "tap " + main + "/Play/BtnPlay\n";
  s += "wait-view LevelView 15\n";
  s += "balances\n";  // the tickets are paid when the level starts
  s += "wait 3\n";    // opening and the start animation
  // Every ball: tap its number wherever it stands, take a prize wheel's reward if one shows.
  for (int i = 0; i < 150; ++i) s += "tap-drawn\ntake-prize\nwait 2\n";
  s += "wait-view SettleView 60\n";
  s += "wait 1\n";
  s += "tap GameRoot/GUI/UIRoot/ViewLayer/SettleView/Panel/BtnReceive\n";
  s += "wait 4\n";  // the reward flight lands and the level closes
  s += "expect-object " + main + "\n";
  s += "balances\n";
  s += "pref UserModel\n";
  s += "quit\n";
  return s;
}

}  // namespace

TEST(LevelFlowTest, TwoCardsFromTheMainViewToTheSettlementAndBack) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.RunText(TwoCardRoundScript());
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0);
  const std::vector<Balances> b = BalanceLines(r.output);
  ASSERT_EQ(b.size(), 3u) << r.output;
  EXPECT_EQ(b[1].ticket, b[0].ticket - 2) << "two cards cost two tickets";
  EXPECT_GE(b[2].ticket, b[1].ticket) << "a prize wheel may give tickets back, nothing takes more";
  EXPECT_GT(b[2].cash + b[2].coin, b[0].cash + b[0].coin) << "the level paid its cell rewards and settlement";
  EXPECT_GE(b[2].cash, b[0].cash);
  EXPECT_GE(b[2].coin, b[0].coin);
  EXPECT_NE(r.output.find("tap-drawn"), std::string::npos);
  EXPECT_EQ(r.output.find("LevelView: settle"), r.output.rfind("LevelView: settle")) << "settled at most once";
}
