// The scratch cards' day: the day's counts and first-prize allowance start again at local
// midnight while the game runs and at the first login of a day, also across the 23-hour day
// of a clock change, and only once a day.
#include "engine/assets/Assets.h"
#include "scratch/MoxScratchCardConfig.h"
#include "scratch/MoxScratchCardModel.h"
#include "scratch/ScratchSetup.h"
#include "tests/sdk/core/SdkRunFixture.h"

#include <gtest/gtest.h>

using namespace Mox::SDK;

namespace {

class ScratchDayTest : public sdktest::SdkRunFixture {
 protected:
  void SetUp() override {
    SdkRunFixture::SetUp();
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    ScratchSetup::Install();
  }
  void TearDown() override { SdkRunFixture::TearDown(); }
  static MoxScratchCardModel& model() { return MoxScratchCardModel::Instance(); }
  static void Scratch(int cards) {
    for (int i = 0; i < cards; ++i) {
      ASSERT_TRUE(model().GetReward());
      model().CompleteCard();
    }
  }
  static int TodayFirsts(const char* kind) { return model().data().dayScratchCardData.at(kind).TodayCount; }
};

}  // namespace

TEST_F(ScratchDayTest, TheDayStartsAgainAtEachMidnightAcrossAClockChange) {
  UseZone("America/New_York");  // clocks go forward at 02:00 on 14 March 2027
  StartAndLogin(Local(2027, 3, 13, 23, 58));
  ASSERT_TRUE(MoxScratchCardConfig::Instance().IsLoaded());
  model().SetCardAmount(10);
  const int dayMax = MoxScratchCardConfig::Instance().GetScratchCardConfig("1")->DayMax;
  Scratch(1);  // the day's first card is a first prize
  EXPECT_EQ(model().todayTimes(), 1);
  const int free = model().data().freeTimes;
  Run(180, 1);  // past midnight
  EXPECT_EQ(model().todayTimes(), 0);
  EXPECT_EQ(model().data().freeTimes, free + 1);
  EXPECT_EQ(TodayFirsts("1"), dayMax);
  EXPECT_EQ(model().data().totalTimes, 1);
  Scratch(2);
  Run(22.5 * 3600, 30);  // the 23-hour day, not yet over
  EXPECT_EQ(model().todayTimes(), 2);
  Run(3600, 30);  // past the next midnight
  EXPECT_EQ(model().todayTimes(), 0);
  Run(20 * 3600, 30);
  EXPECT_EQ(model().data().totalTimes, 3);
  EXPECT_EQ(model().todayTimes(), 0);
}

TEST_F(ScratchDayTest, TheNextDaysFirstLoginStartsTheDayAgainKeepingTheCards) {
  UseZone("Asia/Jakarta");
  StartAndLogin(Local(2027, 6, 1, 20, 0));
  model().SetCardAmount(6);
  Scratch(3);
  EXPECT_EQ(model().cardAmount(), 3);
  StartAndLogin(Local(2027, 6, 1, 22, 0));
  EXPECT_EQ(model().todayTimes(), 3) << "a second run on the same day keeps the day";
  StartAndLogin(Local(2027, 6, 2, 9, 0));
  EXPECT_EQ(model().todayTimes(), 0);
  EXPECT_EQ(model().cardAmount(), 3);
}
