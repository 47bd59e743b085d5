// Cash-out as a player reaches it, through the real program against mox-devserver: cash
// earned in a level, the Cash Out button, a gear started after the account form is filled,
// its bingo condition completed by the next level, the queue ranking announced, and the
// accelerate game played with spins from a video.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

const std::string kMain = "GameRoot/GUI/UIRoot/ViewLayer/MainView";
const std::string kSdk = "MoxSDK/Views";

// One level on one card to its settlement, taken plainly.
std::string PlayLevel() {
  std::string s = "play-level 1\nwait-view LevelView 15\nwait 3\n";
  for (int i = 0; i < 120; ++i) s += "tap-drawn\ntake-prize\nwait 2\n";
  s += "wait-view SettleView 60\nwait 1\n";
  s += "tap GameRoot/GUI/UIRoot/ViewLayer/SettleView/Panel/BtnReceive\nwait 4\n";
  s += "close-view LuckCardView\nwait 1\n";  // the online box's cards may open over the main view
  return s;
}

std::string CashOutScript() {
  const std::string w = kSdk + "/WithdrawView";
  const std::string gear = w + "/Container/Gear2";
  const std::string form = kSdk + "/InformationView/Panel";
  const std::string acc = kSdk + "/AccelerateRankingsView/Panel";
  std::string s = "wait-view MainView 60\nwait 1\n";
  s += "close-view SigninView\nwait 1\n";  // a new player's calendar opens over the main view
  s += PlayLevel();
  s += "balances\n";
  s += "tap " + kMain + "/Right/BtnCashOut\nwait 1\n";
  s += "expect-object " + w + "\n";
  s += "tap " + gear + "/PnlNotUnlock/BtnCashOut\nwait 1\n";  // no account yet: the form
  s += "tap " + form + "/EditorName\ntype \"Ann Lee\"\n";
  s += "tap " + form + "/EditorEmail\ntype ann.lee@example.org\n";
  s += "tap " + form + "/EditorAccount\ntype ann.lee@example.org\n";
  s += "tap " + form + "/BtnClaim\nwait 1\n";
  s += "expect-object " + gear + "/PnlCondition/PnlCountdown\n";
  s += "cashout-gears\nbalances\n";
  s += "tap " + w + "/Top/BtnClose\nwait 1\n";
  s += PlayLevel();  // one bingo game: the condition is complete
  s += "cashout-gears\n";
  s += "tap " + kMain + "/Right/BtnCashOut\nwait 1\n";
  s += "expect-object " + kSdk + "/PeopleTipsView/Panel/LblPeople\n";
  s += "tap " + kSdk + "/PeopleTipsView/Panel/BtnOk\nwait 1\n";
  s += "expect-object " + gear + "/PnlAccelerate/LblPeople\n";
  s += "cashout-gears\n";
  s += "tap " + gear + "/PnlAccelerate/BtnAccelerate\nwait 1\n";
  s += "tap " + acc + "/BtnStart\nwait 1\n";  // no spins: a video gives three
  s += "cashout-gears\n";
  s += "tap " + acc + "/BtnStart\nwait 8\n";  // one game, stopping by itself after 5 s
  s += "cashout-gears\n";
  s += "tap " + acc + "/BtnClose\nwait 1\n";
  s += "quit\n";
  return s;
}

struct GearLine {
  int state = -1, ranking = -1, minutes = -1, condition = -1, needed = -1;
};

// The lines "cashout gear 2 ..." and "cashout spins=..." in order.
void Lines(const std::string& output, std::vector<GearLine>& gear2, std::vector<int>& spins,
           std::vector<std::string>& account) {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    GearLine g;
    int n = 0;
    char acc[8] = {};
    if (std::sscanf(line.c_str(), "cashout gear 2 state=%d ranking=%d minutes=%d condition=%d/%d", &g.state, &g.ranking,
                    &g.minutes, &g.condition, &g.needed) == 5)
      gear2.push_back(g);
    else if (std::sscanf(line.c_str(), "cashout spins=%d account=%7s", &n, acc) == 2) {
      spins.push_back(n);
      account.emplace_back(acc);
    }
  }
}

}  // namespace

TEST(CashOutFlowTest, EarnStartAGearCompleteItsConditionAndSpeedUpTheQueue) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.RunText(CashOutScript());
  const std::string tail = r.output.substr(r.output.size() > 8000 ? r.output.size() - 8000 : 0);
  ASSERT_EQ(r.exitCode, 0) << tail;
  std::vector<GearLine> g;
  std::vector<int> spins;
  std::vector<std::string> account;
  Lines(r.output, g, spins, account);
  ASSERT_EQ(g.size(), 5u) << tail;
  EXPECT_EQ(g[0].state, 1) << "started into its condition";
  EXPECT_EQ(g[0].condition, 0);
  EXPECT_EQ(g[0].needed, 1);
  EXPECT_EQ(account[0], "yes");
  EXPECT_EQ(g[1].state, 1);
  EXPECT_EQ(g[1].condition, 1) << "the settlement counted one bingo game";
  EXPECT_EQ(g[2].state, 2) << "opening Cash Out moved it to the queue";
  EXPECT_GE(g[2].ranking, 3000);
  EXPECT_LT(g[2].ranking, 5000) << "the first gear ever started draws from the first range";
  EXPECT_EQ(spins[3], 3) << "the video gave three spins";
  EXPECT_EQ(spins[4], 2) << "one game took one";
  EXPECT_EQ(std::abs(g[4].ranking - g[3].ranking), 50) << "moved by the band's step";
  EXPECT_EQ(std::abs(g[4].minutes - g[3].minutes), 200);
  EXPECT_EQ(r.output.find("Ann Lee"), std::string::npos) << "the account is never printed or logged";
  EXPECT_EQ(r.output.find("ann.lee@"), std::string::npos);
}
