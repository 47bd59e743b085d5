// Runs of the application with a small withdraw table of its own: the table is loaded after
// the SDK root has read the shipped one and before login, so the record is built from it.
// The views the model opens are recorded instead of shown unless a test keeps them.
#pragma once

#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/WithdrawViews.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/SDKModules.h"
#include "tests/sdk/core/SdkRunFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cashouttest {

// Gear 1: no conditions. Gear 2: watch 3 videos, then play 2 bingo games. Gear 3: 2 bingo
// games within 2 hours. Gear 4: cash above its amount. Gear 5: queued for at most 1 hour.
inline const char* kTable = R"({
  "Withdraws": [
    {"Id": 1, "Amount": 10, "Cash": 10, "TimeLimit": 0, "Conditions": []},
    {"Id": 2, "Amount": 20, "Cash": 5, "TimeLimit": 0, "Conditions": [1, 2]},
    {"Id": 3, "Amount": 0.1, "Cash": 0.1, "TimeLimit": 0, "Conditions": [3]},
    {"Id": 4, "Amount": 1, "Cash": 3},
    {"Id": 5, "Amount": 1, "Cash": 1, "TimeLimit": 1, "Conditions": []}
  ],
  "Conditions": {
    "1": {"Id": 1, "Type": 2, "Condition": 3, "TimeLimit": 0, "Icon": 3, "TipsTextId": 10064, "UnlockTitle": 10071,
          "UnlockContent": 10084, "ReportPage": "video_page", "ReportClose": "video_ok"},
    "2": {"Id": 2, "Type": 0, "Condition": 2, "TimeLimit": 0, "Icon": 1, "TipsTextId": 10060, "UnlockTitle": 10070,
          "UnlockContent": 10080, "ReportPage": "bingo_page", "ReportClose": "bingo_ok"},
    "3": {"Id": 3, "Type": 0, "Condition": 2, "TimeLimit": 2, "Icon": 1, "TipsTextId": 10061, "UnlockTitle": 10070,
          "UnlockContent": 10081, "ReportPage": "bingo2_page", "ReportClose": "bingo2_ok"}
  },
  "Daily": [
    {"MinRank": 0, "MaxRank": 499, "Min": -100, "Max": -99},
    {"MinRank": 500, "MaxRank": 100000, "Min": -300, "Max": -299}
  ],
  "Game": [
    {"MinRank": 0, "MaxRank": 199, "Rank": 2},
    {"MinRank": 1000, "MaxRank": 4999, "Rank": 50}
  ],
  "Constant": {
    "firstRange": {"Key": "firstRange", "Value": [1000, 1001]},
    "otherRange": {"Key": "otherRange", "Value": [5000, 5001]}
  }
})";

class WithdrawFixture : public sdktest::SdkRunFixture {
 protected:
  // A run at `wallMs` with the test table, logged in; the views the rules open are recorded
  // unless the test keeps the real ones.
  void Begin(int64_t wallMs, const std::string& table = kTable) {
    StartRun(wallMs);
    if (keepViews) {
      Mox::SDK::RegisterWithdrawViews();  // the run's model opens the real views
    } else {
      Mox::SDK::MoxWithdrawModel::Instance().openConditionTips = [this](int id) { conditionTips.push_back(id); };
      Mox::SDK::MoxWithdrawModel::Instance().openPeopleTips = [this](int id) { peopleTips.push_back(id); };
    }
    ASSERT_TRUE(Mox::SDK::MoxWithdrawConfig::Instance().LoadFromText(table));
    ASSERT_TRUE(Login());
  }
  // Ends this run and starts the next one at `wallMs`, as a kill and a restart would.
  void Restart(int64_t wallMs, const std::string& table = kTable) {
    EndRun();
    Begin(wallMs, table);
  }

  static Mox::SDK::MoxWithdrawModel& Model() { return Mox::SDK::MoxWithdrawModel::Instance(); }
  static Mox::SDK::MoxUserModel& User() { return Mox::SDK::MoxUserModel::Instance(); }
  static Mox::SDK::GearsInfo Gear(int id) { return Model().GetGearsData(id).value_or(Mox::SDK::GearsInfo{}); }
  static nlohmann::json Stored() {
    return nlohmann::json::parse(engine::Preferences::GetString(Mox::SDK::MoxWithdrawModel::kDataKey));
  }
  static nlohmann::json StoredGear(int id) { return Stored()["gears"][std::to_string(id)]; }
  // Reports completions as the rest of the game does, through the SDK's seam.
  static void Report(Mox::SDK::WithdrawTaskType type, int times = 1) {
    auto& hook = Mox::SDK::SDKModules::Get().completionConditions;
    ASSERT_TRUE(hook) << "the completion seam is installed";
    for (int i = 0; i < times; ++i) hook(static_cast<int>(type));
  }

  bool keepViews = false;
  std::vector<int> conditionTips;
  std::vector<int> peopleTips;
};

}  // namespace cashouttest
