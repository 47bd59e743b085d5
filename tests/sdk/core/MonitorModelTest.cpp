// Day rollover on a stepped clock with a time zone: first run, the next day's login,
// midnight while running (also after 23- and 25-hour days), the clock set back or forward,
// a second start, and the order in which models hear of a new day.
#include "sdk/core/MoxMonitorModel.h"
#include "tests/sdk/core/SdkRunFixture.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace Mox::SDK;

namespace {

// Which model heard which hook, at what wall time.
struct Heard {
  std::string model;
  std::string hook;
  // Wall time in milliseconds, read inside the hook, so it can be compared with Local() and with
  // the stored login time.
  int64_t at;
};

class CountingModel : public MoxMonitorModel {
 public:
  // All models append to the same vector, which keeps the order between them visible. It is held
  // by reference and must outlive the model.
  CountingModel(std::string name, std::vector<Heard>& heard) : name_(std::move(name)), heard_(heard) {}

 protected:
  void OnNewDayFromLogin() override { heard_.push_back({name_, "login", engine::WallClock::NowMs()}); }
  void OnNewDayFromDynamic() override { heard_.push_back({name_, "dynamic", engine::WallClock::NowMs()}); }

 private:
  std::string name_;
  std::vector<Heard>& heard_;
};

class MonitorTest : public sdktest::SdkRunFixture {
 protected:
  // One run: the models register when made (before login), then the login starts the monitor.
  void StartRunWithModels(int64_t wallMs) {
    // The order matters: the login may already call the new-day hooks, so both models have to be
    // registered before it. A and B are registered in that order, which the tests rely on. On a
    // second run the assignments destroy the previous models, which thereby leave the registry, so
    // each hook is still heard once per letter.
    StartRun(wallMs);
    a_ = std::make_unique<CountingModel>("A", heard);
    b_ = std::make_unique<CountingModel>("B", heard);
    MoxMonitorModel::Register(a_.get());
    MoxMonitorModel::Register(b_.get());
    ASSERT_TRUE(Login());
  }
  void TearDown() override {
    // The run ends before its models are destroyed. A test may already have ended its run, so this
    // can be the second EndRun in a row.
    EndRun();
    a_.reset();
    b_.reset();
    SdkRunFixture::TearDown();
  }
  int Count(const std::string& hook) const {
    int n = 0;
    for (const Heard& h : heard) n += h.hook == hook;
    return n;
  }
  // Reads the stored record and not data(), so it proves what the next run will find. It throws if
  // the record is not JSON or the member is not a number.
  int64_t StoredLastLoginTime() const {
    return nlohmann::json::parse(engine::Preferences::GetString(MoxMonitorModel::kMonitorKey))["lastLoginTime"]
        .get<int64_t>();
  }

  // Declared before the models so that it is destroyed after them, since they hold a reference to
  // it.
  std::vector<Heard> heard;
  std::unique_ptr<CountingModel> a_, b_;
};

TEST_F(MonitorTest, FirstRunCreatesTheRecordAndFindsTheSameDay) {
  const int64_t start = Local(2025, 6, 10, 15, 0, 0);
  engine::LogCapture log;
  StartRunWithModels(start);
  EXPECT_TRUE(MoxMonitorModel::isStart());
  EXPECT_TRUE(log.Contains("<color=#00FF00>[SDK]--监控开启成功</color>"));
  EXPECT_TRUE(log.Contains("<color=#00FF00>[SDK]--切天条件未满足</color>"));
  EXPECT_FALSE(log.Contains("<color=#00FF00>[SDK]--触发登录切天</color>"));
  ASSERT_TRUE(engine::Preferences::HasKey(MoxMonitorModel::kMonitorKey));
  const int64_t created = StoredLastLoginTime();
  EXPECT_GE(created, start);
  // The clock moves on during the login, so the time is checked against a range of one second and
  // not for equality.
  EXPECT_LT(created, start + 1000);
  EXPECT_EQ(MoxMonitorModel::data().bornTime, created);
  EXPECT_EQ(MoxMonitorModel::data().bornDay, 1);
  Run(5);
  EXPECT_TRUE(heard.empty());
}

TEST_F(MonitorTest, LoginOnTheNextDayTellsEveryModelOnceInRegistrationOrder) {
  StartRunWithModels(Local(2025, 6, 10, 22, 0, 0));
  EndRun();
  engine::LogCapture log;
  // The first run only created the record and told no one, so the two entries checked next come
  // from this login alone.
  StartRunWithModels(Local(2025, 6, 11, 8, 0, 0));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].model, "A");
  EXPECT_EQ(heard[1].model, "B");
  EXPECT_EQ(Count("login"), 2);
  EXPECT_TRUE(log.Contains("<color=#00FF00>[SDK]--触发登录切天</color>"));
  EXPECT_GE(StoredLastLoginTime(), Local(2025, 6, 11, 8, 0, 0)) << "the switch is recorded";
  Run(5);
  EXPECT_EQ(heard.size(), 2u) << "no second switch while online on the same day";
  EndRun();
  StartRunWithModels(Local(2025, 6, 11, 20, 0, 0));
  // The total stays at 2 because the second run stored its own login time; against the record of
  // 10 June this start would have been a new day too.
  EXPECT_EQ(heard.size(), 2u) << "a later start on the same day finds no new day";
}

TEST_F(MonitorTest, RunningThroughMidnightSwitchesOnceJustAfterIt) {
  StartRunWithModels(Local(2025, 6, 10, 23, 59, 55));
  // From 23:59:55 this runs to about 00:00:25, long enough for a wrongly repeated switch to show
  // up in the count.
  Run(30);
  ASSERT_EQ(Count("dynamic"), 2) << "once per model";
  EXPECT_EQ(Count("login"), 0);
  const int64_t midnight = Local(2025, 6, 11);
  EXPECT_GE(heard[0].at, midnight);
  // A switch at 00:00:01.050 passes this bound and one at 00:00:01.200 fails it.
  EXPECT_LE(heard[0].at, midnight + 1100) << "within the second after midnight";
  EXPECT_EQ(heard[0].model, "A");
  EXPECT_EQ(heard[1].model, "B");
  // Equality to the millisecond works because the stepped clock stands still between the hook and
  // the storing of the time.
  EXPECT_EQ(StoredLastLoginTime(), heard[0].at);
}

// Around clock changes the days are 23 or 25 hours long; each still switches exactly once.
TEST_F(MonitorTest, DaysOfTwentyThreeAndTwentyFiveHoursSwitchOnceEach) {
  struct Case {
    int month, day;  // the short or long day, in New York
  } cases[] = {{3, 9}, {11, 2}};
  for (const Case& c : cases) {
    heard.clear();
    // The second case must not find the first one's record: with a login stored in March, noon on
    // 2 November would be a new day and heard would not be empty below.
    engine::Preferences::Install(nullptr);
    StartRunWithModels(Local(2025, c.month, c.day, 12, 0, 0));
    EndRun();
    StartRunWithModels(Local(2025, c.month, c.day, 23, 59, 50));
    EXPECT_TRUE(heard.empty()) << "same day " << c.month << "/" << c.day;
    // From 23:59:50 this passes midnight by about ten seconds.
    Run(20);
    EXPECT_EQ(Count("dynamic"), 2) << "midnight after " << c.month << "/" << c.day;
    EndRun();
    StartRunWithModels(Local(2025, c.month, c.day + 1, 9, 0, 0));
    // The switch at midnight stored a time on this new day, so the login at 09:00 finds the same
    // day and must not tell the models again.
    EXPECT_EQ(Count("login"), 0) << "the day after " << c.month << "/" << c.day << " was already switched";
    EndRun();
    StartRunWithModels(Local(2025, c.month, c.day + 2, 0, 30, 0));
    EXPECT_EQ(Count("login"), 2) << "two days after " << c.month << "/" << c.day;
  }
}

TEST_F(MonitorTest, LoginAfterAShortDayIsANewDay) {
  StartRunWithModels(Local(2025, 3, 9, 4, 0, 0));  // 23-hour day
  EndRun();
  // The short day starts at 00:00 and lasts 23 hours, so adding 24 hours to its start gives 01:00
  // on the 10th. A rollover computed that way would still count 00:05 as the old day; the calendar
  // date has to decide.
  StartRunWithModels(Local(2025, 3, 10, 0, 5, 0));
  EXPECT_EQ(Count("login"), 2);
}

TEST_F(MonitorTest, ClockSetBackCausesNoSwitchAndForwardADayCausesOne) {
  StartRunWithModels(Local(2025, 6, 10, 12, 0, 0));
  // 36 hours before noon on 10 June is 00:00 on 9 June, so the date is now earlier than the stored
  // login.
  ShiftWallClock(-36LL * 3600 * 1000);  // to the day before yesterday
  Run(5);
  EXPECT_TRUE(heard.empty()) << "an earlier day is no new day";
  // Undoes the 36 hours and adds a day: 60 hours from 00:00 on 9 June is noon on 11 June.
  ShiftWallClock(36LL * 3600 * 1000 + 24LL * 3600 * 1000);  // to tomorrow
  Run(5);
  EXPECT_EQ(Count("dynamic"), 2);
  Run(5);
  EXPECT_EQ(Count("dynamic"), 2) << "still once";
  EndRun();
  StartRunWithModels(Local(2025, 6, 10, 18, 0, 0));  // the clock put back to the real day
  // The record now holds a time on 11 June, so a start on the 10th lies before it and is no new
  // day.
  EXPECT_EQ(Count("login"), 0);
}

TEST_F(MonitorTest, SecondStartOnlyWarns) {
  StartRunWithModels(Local(2025, 6, 10, 12, 0, 0));
  // A copy, so that it keeps the old values whatever the second start does to the live data.
  const MoxMonitorModel::MonitorData before = MoxMonitorModel::data();
  // With the clock a day ahead, a repeated login check would find a new day. No frame is run, so
  // the running check can't be what fills heard.
  ShiftWallClock(24LL * 3600 * 1000);
  // Opened after the first start, whose success line would otherwise fail the check below.
  engine::LogCapture log;
  MoxMonitorModel::Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "<color=#FF0000>[SDK]--重复开启监控!</color>"));
  EXPECT_FALSE(log.Contains("监控开启成功"));
  EXPECT_TRUE(heard.empty()) << "no login check on a repeated start";
  EXPECT_EQ(MoxMonitorModel::data().lastLoginTime, before.lastLoginTime);
}

TEST_F(MonitorTest, ModelsRegisterOnceAndLeaveWhenGone) {
  StartRun(Local(2025, 6, 10, 12, 0, 0));
  auto a = std::make_unique<CountingModel>("A", heard);
  MoxMonitorModel::Register(a.get());
  MoxMonitorModel::Register(a.get());
  // The count is compared with itself later and not with 1, so other registered models do not
  // matter.
  const size_t count = MoxMonitorModel::models().size();
  EXPECT_EQ(std::count(MoxMonitorModel::models().begin(), MoxMonitorModel::models().end(), a.get()), 1);
  a.reset();
  EXPECT_EQ(MoxMonitorModel::models().size(), count - 1);
  EXPECT_EQ(MoxMonitorModel::gameDay(), 1);
}

TEST_F(MonitorTest, ARecordNotTakenAsItIsIsKeptAsideFirst) {
  struct Case {
    const char* stored;
    const char* line;
  };
  // The first record has a member of the wrong kind. The other two have readable integers with
  // values that are refused, which gives a different error line.
  const Case cases[] = {
      {R"({"lastLoginTime": "soon"})", "监控记录无法读取, 已备份到 "},
      {R"({"bornTime": -5, "bornDay": 1, "lastLoginTime": 1})", "监控记录字段无效, 已备份到 "},
      {R"({"bornTime": 1, "bornDay": -2147483648, "lastLoginTime": 1})", "监控记录字段无效, 已备份到 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Preferences::SetString(MoxMonitorModel::kMonitorKey, c.stored);
    engine::LogCapture log;
    StartRunWithModels(Local(2025, 6, 10, 12, 0, 0));
    std::string backup;
    // The backup key is the text between c.line and the next comma. Without a comma, substr takes
    // the rest of the line.
    for (const auto& r : log.Records())
      if (const size_t at = r.text.find(c.line); at != std::string::npos)
        backup = r.text.substr(at + std::string(c.line).size(),
                               r.text.find(',', at + std::string(c.line).size()) - at - std::string(c.line).size());
    ASSERT_FALSE(backup.empty()) << "an error line names the backup";
    EXPECT_EQ(engine::Preferences::GetString(backup), c.stored) << "the record as it was is kept whole";
    EXPECT_GE(StoredLastLoginTime(), 0);
    EndRun();
  }
}

TEST_F(MonitorTest, UnreadableRecordIsLoggedAndMadeAnew) {
  engine::Preferences::SetString(MoxMonitorModel::kMonitorKey, "{\"lastLoginTime\": \"soon\"}");
  engine::LogCapture log;
  StartRunWithModels(Local(2025, 6, 10, 12, 0, 0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "监控记录无法读取"));
  // The new record starts from the present time, and the models hear nothing: a lost record does
  // not count as a new day.
  EXPECT_GE(StoredLastLoginTime(), Local(2025, 6, 10, 12, 0, 0));
  EXPECT_TRUE(heard.empty());
}

}  // namespace
