// The slot model: weighted draws, the guarantee counter that forces a special combination,
// the first matching special record, the video and cooldown gating by spin number (with the
// cooldown surviving a restart), the stored record, and unpaid results paid exactly once.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "sdk/slot/MoxSlotModel.h"
#include "tests/sdk/SdkTestFixture.h"
#include "tests/sdk/slot/SlotTables.h"
#include "tests/support/NextRun.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine::money_literals;

using namespace Mox::SDK;
using slottest::Special;

namespace {

// Exercises the slot model without its view: tests load a small hand-made table, drive the model
// singleton and check what it returns, what it holds in memory and, in places, what it wrote to
// its stored record. The table has to load before the model is initialised, and initialising again
// is how a test makes the model re-read a stored record. The random source is seeded so that the
// statistical test repeats exactly. Where spins would reach a state slowly, tests write into the
// model's public data instead.
class MoxSlotModelTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Random::Shared().Seed(1234);
  }
  // The table goes in as text through the config's own loader. A failed ASSERT leaves only this
  // helper and the test goes on, so read the first failure.
  void Load(const slottest::Json& table) {
    ASSERT_TRUE(MoxSlotConfig::Instance().LoadFromText(table.dump())) << MoxSlotConfig::Instance().unavailableReason();
    MoxSlotModel::Instance().Initialize();
  }
  static std::vector<int> Ids(const std::vector<SlotStripEntry>& result) {
    std::vector<int> ids;
    for (const auto& e : result) ids.push_back(e[0]);
    return ids;
  }
  // Reads the record without asking the model, so a change made only in memory shows as a
  // mismatch. Parsing throws if the key holds no valid JSON.
  static slottest::Json Stored() {
    return slottest::Json::parse(engine::Preferences::GetString(MoxSlotModel::kDataKey));
  }
};

}  // namespace

TEST_F(MoxSlotModelTest, NormalSpinsDrawEachReelByWeight) {
  // The seven weighs 0 everywhere, so the only special combination never comes up by itself.
  const std::array<slottest::Strip, 3> strips = {slottest::Strip{{201, 5}, {301, 3}, {202, 2}, {101, 0}},
                                                 slottest::Strip{{301, 1}, {201, 1}, {202, 2}, {101, 0}},
                                                 slottest::Strip{{202, 7}, {201, 1}, {301, 2}, {101, 0}}};
  // The threshold must stay out of reach, or forced sevens would upset the counts: at 30 points a
  // spin, 6000 spins gather 180000, far below 1 << 30, which is 1073741824.
  Load(slottest::Table(strips, {{.match = {101, 101, 101}}}, {.prizeProgress = 1 << 30}));
  constexpr int kSpins = 6000;
  std::array<std::map<int, int>, 3> seen;
  for (int i = 0; i < kSpins; ++i) {
    const auto result = MoxSlotModel::Instance().GetRandomResult();
    ASSERT_EQ(result.size(), 3u);
    for (int r = 0; r < 3; ++r) ++seen[static_cast<size_t>(r)][result[static_cast<size_t>(r)][0]];
  }
  // Compares each reel's counts with its weights. For the first reel 5, 3 and 2 add up to 10, so
  // 6000 spins should give about 3000, 1800 and 1200. Three symbols with a fixed total leave 2
  // degrees of freedom.
  for (int r = 0; r < 3; ++r) {
    const auto& strip = strips[static_cast<size_t>(r)];
    double total = 0, chi = 0;
    for (const auto& [id, w] : strip) total += w;
    for (const auto& [id, w] : strip) {
      // A weight of 0 must not be drawn at all, and its expected count of 0 would be a division by
      // zero below.
      if (w == 0) {
        EXPECT_EQ(seen[static_cast<size_t>(r)][id], 0) << "reel " << r << " drew a weight-0 entry";
        continue;
      }
      const double expected = kSpins * w / total;
      const double d = seen[static_cast<size_t>(r)][id] - expected;
      chi += d * d / expected;
    }
    EXPECT_LT(chi, 13.8) << "reel " << r << " (chi-square, 2 degrees of freedom, p = 0.001)";
  }
}

// The counter gains 30 per ordinary spin and acts on the next draw: after three spins it holds 90,
// so the fourth is still ordinary, and 120 makes the fifth a forced one. Of the two records only
// the one with a weight above 0 may be forced.
TEST_F(MoxSlotModelTest, GuaranteeForcesASpecialSpinAndStartsAgain) {
  // Nothing special can come up naturally: 4 spins x 3 symbols x 10 points = 120 >= 100.
  Load(slottest::Table(
      slottest::Fixed(201, 301, 202),
      {{.match = {101, 101, 101}, .weight = 1}, {.match = {302, 302, 302}, .obtainType = 0, .mode = 2, .weight = 0}},
      {.prizeProgress = 100}));
  MoxSlotModel& model = MoxSlotModel::Instance();
  for (int spin = 1; spin <= 4; ++spin) {
    EXPECT_EQ(Ids(model.GetRandomResult()), (std::vector<int>{201, 301, 202})) << spin;
    EXPECT_EQ(model.guarantee(), 30 * spin);
  }
  const auto forced = model.GetRandomResult();
  EXPECT_EQ(Ids(forced), (std::vector<int>{101, 101, 101})) << "the weight-0 big win is never forced";
  EXPECT_EQ(forced[0][2], 1) << "the first entry of the symbol on its strip, with its stop position";
  EXPECT_EQ(model.GetRewardMode(forced), SlotRewardMode::JACKPOT);
  EXPECT_EQ(model.guarantee(), 0);
  // If the reset were saved later, a stop between the draw and the save would force a prize again
  // in the next run.
  EXPECT_EQ(Stored()["guarantee"], 0) << "saved at the draw";
  EXPECT_EQ(Ids(model.GetRandomResult()), (std::vector<int>{201, 301, 202}));
  EXPECT_EQ(model.guarantee(), 30);
}

// The two records for three 302s differ in reward type and mode, so the checks on the match tell
// which one was picked. The order of records in the table therefore matters.
TEST_F(MoxSlotModelTest, NaturalSpecialHitResetsWithoutPointsAndTheFirstRecordDecides) {
  Load(slottest::Table(slottest::Fixed(302, 302, 302),
                       {{.match = {201, 201, 201}, .obtainType = 0, .mode = 3},
                        {.match = {302, 302, 302}, .obtainType = 0, .mode = 2},
                        {.match = {302, 302, 302}, .rewardType = 1, .obtainType = 0, .mode = 3}},
                       {.prizeProgress = 1000}));
  MoxSlotModel& model = MoxSlotModel::Instance();
  // Starts above 0 so that the reset can be seen, and below the 1000 threshold so that the special
  // result comes from the strips and isn't forced.
  model.data.guarantee = 50;
  const auto result = model.GetRandomResult();
  EXPECT_EQ(model.guarantee(), 0) << "no points for a special spin";
  const SpecialRewardItem* match = model.GetResultConfig(result);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->RewardMode, SlotRewardMode::BIGWIN) << "the first of two records with the same match";
  EXPECT_EQ(match->RewardType, MoxRewardType::Cash);
  // A combination no record matches.
  const std::vector<SlotStripEntry> plain = {{201, 1, 0}, {302, 1, 4}, {201, 1, 0}};
  EXPECT_EQ(model.GetResultConfig(plain), nullptr);
  EXPECT_EQ(model.GetRewardMode(plain), SlotRewardMode::ORDINARY);
}

// The stored number counts finished spins, while the gates look at the coming one: with a video
// interval of 3, a count of 2 means the 3rd spin is next, and 3 divides it. A count of 14 makes it
// the 15th, which both 3 and 5 divide.
TEST_F(MoxSlotModelTest, SpinNumbersThatNeedAVideoOrACooldown) {
  struct Case {
    int video, cd, spinTimes;
    bool needVideo;
    int spinCd;
  };
  const std::vector<Case> cases = {
      {3, 5, 2, true, 0},    // the 3rd spin needs a video
      {3, 5, 3, false, 0},   // the 4th doesn't
      {3, 5, 4, false, 60},  // the 5th waits a minute
      {3, 5, 5, true, 0},    // the 6th needs a video
      {3, 5, 14, true, 60},  // the 15th both
      {1, 1, 0, false, 0},   // a count of 0 never starts either
      {0, 0, 9, false, 0},   // intervals of 0 never trigger
  };
  for (const Case& c : cases) {
    engine::Services::Current().Drop<MoxSlotConfig>();
    engine::Preferences::Install(nullptr);
    Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}},
                         {.video = c.video, .cd = c.cd, .spinCd = 60}));
    MoxSlotModel& model = MoxSlotModel::Instance();
    // Clears both gates by hand, so what is read afterwards was set by SetSpinTimes alone.
    model.data.spinCd = 0;
    model.data.needWatchVideo = false;
    model.SetSpinTimes(c.spinTimes);
    EXPECT_EQ(model.needWatchVideo(), c.needVideo) << "spinTimes " << c.spinTimes << " video " << c.video;
    EXPECT_EQ(model.spinCd(), c.spinCd) << "spinTimes " << c.spinTimes << " cd " << c.cd;
    EXPECT_EQ(Stored()["spinTimes"], c.spinTimes);
    model.CheckCD();  // stop a countdown before the next case
    model.data.spinCd = 0;
    model.CheckCD();
  }
}

TEST_F(MoxSlotModelTest, CooldownCountsDownAndRestartsAfterAReload) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}}, {.cd = 5, .spinCd = 60}));
  MoxSlotModel::Instance().SetSpinTimes(4);
  ASSERT_EQ(MoxSlotModel::Instance().spinCd(), 60);
  app.RunFor(10.0, 0.02);
  EXPECT_NEAR(MoxSlotModel::Instance().spinCd(), 50, 1);
  const int stored = Stored()["spinCd"];
  EXPECT_EQ(stored, MoxSlotModel::Instance().spinCd()) << "every second is saved";

  // A new run of the program on the same store carries on from the stored seconds.
  testsupport::NextRun nextRun;
  // Brings up a second application and SDK root before touching the model, as a restarted program
  // would, so the seconds left have to come from the store.
  engine::Application next{std::make_unique<engine::SteppedClockSource>()};
  SDKStartup::CreateRoot(Settings());
  next.Step(0.02);
  MoxSlotModel& reloaded = MoxSlotModel::Instance();
  ASSERT_NE(&reloaded, nullptr);
  reloaded.Initialize();
  EXPECT_EQ(reloaded.spinCd(), stored);
  EXPECT_EQ(reloaded.spinTimes(), 4);
  next.RunFor(static_cast<double>(stored) + 2, 0.05);
  EXPECT_EQ(reloaded.spinCd(), 0);
  EXPECT_EQ(Stored()["spinCd"], 0);
  next.RunFor(5, 0.05);
  EXPECT_EQ(reloaded.spinCd(), 0) << "it stops at 0";
}

TEST_F(MoxSlotModelTest, UnpaidResultIsKeptAndPaidOnce) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}}));
  MoxUserModel::Instance().Initialize();
  MoxSlotModel& model = MoxSlotModel::Instance();
  // Each pair is a reward type and a symbol id, in step with the amounts: 40 goes with 201 and
  // 0.35 with 301.
  model.SetUnpaid({{1, 201}, {2, 301}}, {40_cash, 0.35_cash});
  EXPECT_TRUE(Stored()["unpaid"].get<bool>());

  // Read back as a new run would.
  model.data = {};
  model.Initialize();
  ASSERT_TRUE(model.HasUnpaid());
  EXPECT_EQ(model.data.unpaidRewards, (std::vector<engine::Money>{40_cash, 0.35_cash}));
  std::vector<MoxRewardType> told;
  model.rewardCallback = [&](MoxRewardType t) { told.push_back(t); };
  const double coin = MoxUserModel::Instance().coin();
  const engine::Money cash = MoxUserModel::Instance().cash();
  // One call adds the coins and the cash, reports each type in order, clears the unpaid mark and
  // counts the spin, so the spin count rises with the payment and not with the draw.
  model.PayRewards({MoxRewardType::Coin, MoxRewardType::Cash}, model.data.unpaidRewards);
  EXPECT_DOUBLE_EQ(MoxUserModel::Instance().coin(), coin + 40);
  EXPECT_EQ(MoxUserModel::Instance().cash(), cash + 0.35_cash) << "a 0.35 prize pays 0.35, not 0.34999...";
  EXPECT_EQ(told, (std::vector<MoxRewardType>{MoxRewardType::Coin, MoxRewardType::Cash}));
  EXPECT_FALSE(model.HasUnpaid());
  EXPECT_FALSE(Stored()["unpaid"].get<bool>());
  EXPECT_EQ(model.spinTimes(), 1);
}

TEST_F(MoxSlotModelTest, DamagedRecordsStartCleanOrDropOnlyTheBadPart) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}}));
  engine::Preferences::SetString(MoxSlotModel::kDataKey, "{broken");
  MoxSlotModel::Instance().Initialize();
  EXPECT_EQ(MoxSlotModel::Instance().spinTimes(), 0);
  EXPECT_EQ(Stored()["spinTimes"], 0) << "a fresh record is written";

  // Valid JSON with bad parts: 7 and 12 are kept, the negative cooldown becomes 0, and the unknown
  // type 9 drops the whole unpaid prize, the good first pair included.
  engine::Preferences::SetString(MoxSlotModel::kDataKey,
                                 R"({"spinTimes": 7, "spinCd": -4, "guarantee": 12, "unpaid": true,
                                     "unpaidTypes": [[1, 201], [9, 301]], "unpaidRewards": [10, 2]})");
  engine::LogCapture log;
  MoxSlotModel::Instance().Initialize();
  EXPECT_EQ(MoxSlotModel::Instance().spinTimes(), 7);
  EXPECT_EQ(MoxSlotModel::Instance().spinCd(), 0);
  EXPECT_EQ(MoxSlotModel::Instance().guarantee(), 12);
  EXPECT_FALSE(MoxSlotModel::Instance().HasUnpaid()) << "an unknown reward type is not paid";
  EXPECT_TRUE(log.Contains("Slot未领取奖励数据无效"));
}

TEST_F(MoxSlotModelTest, AStoredRecordThatIsNotTakenAsItIsIsKeptAsideFirst) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}}));
  struct Case {
    const char* stored;
    int spinTimes, spinCd;
  };
  // Unreadable text and a wrong type fall back to a fresh record. The numbers -7 and 2147483647
  // are out of range and read as 0, and the amount 1e30 costs the prize but not the count of 4.
  const Case cases[] = {
      {"{broken", 0, 0},
      {R"({"spinTimes": "seven"})", 0, 0},
      {R"({"spinTimes": -7, "spinCd": 2147483647})", 0, 0},
      {R"({"spinTimes": 4, "unpaid": true, "unpaidTypes": [[1, 201]], "unpaidRewards": [1e30]})", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Preferences::SetString(MoxSlotModel::kDataKey, c.stored);
    engine::LogCapture log;
    MoxSlotModel::Instance().Initialize();
    EXPECT_EQ(MoxSlotModel::Instance().spinTimes(), c.spinTimes);
    EXPECT_EQ(MoxSlotModel::Instance().spinCd(), c.spinCd);
    EXPECT_FALSE(MoxSlotModel::Instance().HasUnpaid());
    // The log line holds the marker, the backup's key and a comma, so the key is cut out between
    // the two. If several lines name a backup, the last one is used.
    std::string backup;
    for (const auto& r : log.Records())
      if (const size_t at = r.text.find("已备份到 "); at != std::string::npos)
        backup = r.text.substr(at + std::string("已备份到 ").size(),
                               r.text.find(',', at) - at - std::string("已备份到 ").size());
    ASSERT_FALSE(backup.empty()) << "an error line names the backup";
    EXPECT_EQ(engine::Preferences::GetString(backup), c.stored) << "the record as it was is kept whole";
  }
}
