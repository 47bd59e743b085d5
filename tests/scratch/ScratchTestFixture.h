// A stepped-clock application with the SDK root, the shipped resources, a scratch-card table
// (the shipped one or one built by the test) and freshly initialised SDK user and scratch-card
// models on an in-memory preference store; draws on a seeded random source.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/templates/Templates.h"
#include "scratch/MoxScratchCardConfig.h"
#include "scratch/MoxScratchCardModel.h"
#include "scratch/ScratchSetup.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/infra/SDKResources.h"
#include "tests/sdk/SdkTestFixture.h"

#include <nlohmann/json.hpp>

#include <string>

namespace scratchtest {

using Json = nlohmann::ordered_json;

// A table with two drawable kinds (a coin card and a cash card) and one locked kind; the
// rules' parameters come from `general` (name -> value) over plausible defaults.
inline Json TableJson(const Json& general = Json::object(), int totalMax = 100, int dayMax = 100) {
  Json reward = Json::object();
  auto add = [&](int id, int type, double amount) {
    reward[std::to_string(id)] = {{"RewardId", id}, {"RewardType", type}, {"Reward", amount}};
  };
  add(101, 1, 50000);
  add(102, 2, 10.5);
  add(201, 1, 5000);
  add(203, 2, 1.25);
  add(301, 1, 500);
  add(303, 2, 0.1);
  auto kind = [&](int id, int type, int unlock, int first) {
    return Json{{"ScratchCardId", id},       {"CardValue", type == 1 ? 50000 : 10},
                {"UnlockDay", unlock},       {"ScratchCardType", type},
                {"IsHaveFirstReward", 1},    {"TotalMax", totalMax},
                {"DayMax", dayMax},          {"FirstReward", first},
                {"SecondGoldReward", {201}}, {"SecondUSDReward", {203}},
                {"ThirdGoldReward", {301}},  {"ThirdUSDReward", {303}}};
  };
  Json config = {{"1", kind(1, 1, 1, 101)}, {"2", kind(2, 2, 1, 102)}, {"3", kind(3, 1, 5, 101)}};
  Json g = {{"VideoInterval", 100}, {"MaxScratchTimes", 100}, {"DefaultFreeTimes", 50}, {"FirstRewardInterval", 5},
            {"MaxThirdReward", 2},  {"CardGroupAmount", 4},   {"GroupCashAmount", 2},   {"GroupCoinAmount", 3},
            {"CashRate", 2},        {"CoinRate", 3}};
  for (auto it = general.begin(); it != general.end(); ++it) g[it.key()] = it.value();
  Json kv = Json::object();
  for (auto it = g.begin(); it != g.end(); ++it) kv[it.key()] = {{"Key", it.key()}, {"Value", it.value()}};
  return {{"Config", config}, {"Reward", reward}, {"General", kv}};
}

class ScratchTest : public sdktest::SdkTest {
 protected:
  ScratchTest() {
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    engine::Templates::ClearCache();
    Mox::SDK::SDKResources::Reload();
    engine::Random::Shared().Seed(7);
  }
  void SetUp() override {
    SdkTest::SetUp();
    Mox::SDK::ScratchSetup::Install();
  }
  // Loads a table and sets up the models as login does.
  void Start(const Json& table) {
    ASSERT_TRUE(Mox::SDK::MoxScratchCardConfig::Instance().LoadFromText(table.dump()));
    Mox::SDK::MoxUserModel::Instance().Initialize();
    model().Initialize();
  }
  void StartShipped() {
    Mox::SDK::MoxScratchCardConfig::Instance().Initialize();
    ASSERT_TRUE(Mox::SDK::MoxScratchCardConfig::Instance().IsLoaded());
    Mox::SDK::MoxUserModel::Instance().Initialize();
    model().Initialize();
  }
  static Mox::SDK::MoxScratchCardModel& model() { return Mox::SDK::MoxScratchCardModel::Instance(); }
  static Mox::SDK::MoxUserModel& user() { return Mox::SDK::MoxUserModel::Instance(); }
};

}  // namespace scratchtest
