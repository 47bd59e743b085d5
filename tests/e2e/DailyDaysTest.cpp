// Three simulated days of the real program, each a new launch in the same data folder with
// the wall clock set forward (--wall-clock-offset, each run at local noon of its day): day 1
// claims the first sign-in card, takes a fly box, plays three levels (the third settlement
// asks for a rating: five stars, the store link) and claims a task; day 2 starts with the
// tasks reset and leaves its card unclaimed; day 3 makes day 2 up through the rewarded video,
// claims day 3, and three more levels never bring the rating prompt back.
#include "engine/time/WallClock.h"

#include "GameRun.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

// The JSON of the last "pref KEY = {...}" line of a run's output; null when absent.
Json Pref(const std::string& output, const std::string& key) {
  const std::string tag = "pref " + key + " = ";
  const size_t at = output.rfind(tag);
  if (at == std::string::npos) return nullptr;
  const size_t start = at + tag.size();
  return Json::parse(output.substr(start, output.find('\n', start) - start), nullptr, false);
}

// Seconds from now to local noon `days` calendar days from today.
std::string NoonOffset(int days) {
  const int64_t now = engine::WallClock::NowMs();
  engine::LocalDate date = engine::WallClock::LocalDateOf(now);
  for (int i = 0; i < days; ++i)
    date = engine::WallClock::LocalDateOf(engine::WallClock::FromLocal(date, 12) + 86'400'000);
  return std::to_string((engine::WallClock::FromLocal(date, 12) - now) / 1000);
}

TEST(DailyDaysTest, SignInTasksFlyBoxAndRatingOverThreeDays) {
  e2e::GameRun world;
  // The device clock runs days ahead of the server's: widen the server's time window.
  ASSERT_TRUE(world.StartServer({"--time-window", "345600"})) << world.Error();

  // ---- day 1 ----
  const e2e::GameResult d1 = world.Run(e2e::GameRun::Script("daily_day1.txt"), {"--wall-clock-offset", NoonOffset(0)});
  ASSERT_EQ(d1.exitCode, 0) << d1.output;
  EXPECT_NE(d1.output.find("----- 应该签到天数: 0"), std::string::npos);
  EXPECT_EQ(Pref(d1.output, "SigninModel")["record"], Json::parse("[0]"));
  EXPECT_EQ(Pref(d1.output, "UserModel")["flybox"], 1) << "one fly box taken through its video";
  const Json rate = Pref(d1.output, "mox_sdk_rateus_data");
  EXPECT_EQ(rate["junpAppShop"], true) << rate.dump();
  EXPECT_NE(d1.output.find("编辑器不支持此跳转GooglePlay"), std::string::npos) << "five stars open the store link";
  const Json task1 = Pref(d1.output, "TaskModel");
  EXPECT_EQ(task1["finshTimes"], 3);
  EXPECT_EQ(task1["record"]["1"], 1) << task1.dump();

  // ---- day 2: a new day resets the tasks; the card is left unclaimed ----
  const e2e::GameResult d2 = world.Run(e2e::GameRun::Script("daily_day2.txt"), {"--wall-clock-offset", NoonOffset(1)});
  ASSERT_EQ(d2.exitCode, 0) << d2.output;
  EXPECT_NE(d2.output.find("----- 应该签到天数: 1"), std::string::npos);
  const Json task2 = Pref(d2.output, "TaskModel");
  EXPECT_EQ(task2["finshTimes"], 0);
  EXPECT_TRUE(task2["record"].empty()) << task2.dump();

  // ---- day 3: day 2 made up through the video, day 3 claimed, no rating prompt ----
  const e2e::GameResult d3 = world.Run(e2e::GameRun::Script("daily_day3.txt"), {"--wall-clock-offset", NoonOffset(2)});
  ASSERT_EQ(d3.exitCode, 0) << d3.output;
  EXPECT_NE(d3.output.find("----- 应该签到天数: 2"), std::string::npos);
  EXPECT_EQ(Pref(d3.output, "SigninModel")["record"], Json::parse("[0,1,2]"));
  EXPECT_NE(d3.output.find("签到-补签"), std::string::npos) << "the make-up went through the rewarded video";
  EXPECT_NE(d3.output.find("跳过评分页展示"), std::string::npos) << "the third settlement asked and was refused";
  EXPECT_EQ(d3.output.find("编辑器不支持此跳转GooglePlay"), std::string::npos);
  EXPECT_EQ(Pref(d3.output, "mox_sdk_rateus_data"), rate) << "the rating record is as day 1 left it";
}

}  // namespace
