// The SDK slot machine through the real program against mox-devserver: the main view's Slots
// button opens it, one spin ends in the reward view, its button pays the reward into the SDK
// balances and stores the spin, and the machine closes back to the main view.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

}  // namespace

TEST(SlotScriptTest, SpinFromTheMainViewUntilARewardAndClaimIt) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.Run(e2e::GameRun::Script("slot_spin.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const auto stored = LinesStartingWith(r.output, "pref mox_sdk_slot_data = ");
  ASSERT_EQ(stored.size(), 2u) << r.output;
  const auto before = nlohmann::json::parse(stored[0], nullptr, false);
  const auto after = nlohmann::json::parse(stored[1], nullptr, false);
  EXPECT_EQ(before.value("spinTimes", -1), 0) << stored[0];
  EXPECT_EQ(after.value("spinTimes", -1), 1) << stored[1];
  EXPECT_FALSE(after.value("unpaid", true)) << "the reward was paid";

  const auto balances = LinesStartingWith(r.output, "balances ");
  ASSERT_EQ(balances.size(), 2u) << r.output;
  long coin0 = 0, coin1 = 0;
  double cash0 = 0, cash1 = 0;
  ASSERT_EQ(std::sscanf(balances[0].c_str(), "coin=%ld cash=%lf", &coin0, &cash0), 2);
  ASSERT_EQ(std::sscanf(balances[1].c_str(), "coin=%ld cash=%lf", &coin1, &cash1), 2);
  EXPECT_TRUE(coin1 > coin0 || cash1 > cash0) << balances[0] << " -> " << balances[1];
  EXPECT_EQ(r.output.find("Slot: the slot machine can't open"), std::string::npos);
}
