// One slot reel with the shipped picture template: the strip's measures and picture
// positions, the scroll distance, a scroll that ends with the chosen picture on the centre
// line, the stopped picture, and the amount count-up of a picture.
#include "engine/assets/Assets.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiSetup.h"
#include "sdk/infra/SDKViewComponents.h"
#include "sdk/slot/MoxSlotReel.h"
#include "sdk/slot/MoxSlotSetup.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

using namespace engine::money_literals;

using namespace Mox::SDK;

namespace {

// Runs a reel of ten pictures and steps the application by hand to watch where they go. The reel
// knows its target by stopId: the distance, the result picture and the hiding of the others follow
// from it, so some tests set it without scrolling. Each picture also has an amount that counts up
// and a change to the seven, which are tested on single items.
class MoxSlotReelTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    engine::Templates::ClearCache();
    engine::InstallUi(app);
    RegisterSDKViewComponents();
    MoxSlotSetup::Install();
    engine::SceneObject* go = engine::SceneObject::Create("Reel");
    reel = go->AddComponent<MoxSlotReel>();
    for (int i = 0; i < 10; ++i) reel->randomSprites.push_back("MoxSDK/Atlas/Slot#sym_coin");
    reel->Layout(3);
    app.Step(0.02);
  }
  float Y(int i) const { return Item(i)->Owner()->Transform().anchoredPosition.y; }
  MoxSlotReelItem* Item(int i) const { return reel->machineItemList[static_cast<size_t>(i)].Get(); }
  MoxSlotReel* reel = nullptr;
};

}  // namespace

// The loop is 1090 long, ten steps of 109, and runs from 218 down to -872. Picture 0 starts at
// 109, picture 1 on the centre line at 0 and picture 9 at -872, the bottom end.
TEST_F(MoxSlotReelTest, TenPicturesLaidOutOneStepApart) {
  EXPECT_FLOAT_EQ(reel->itemHeightDis, 109);
  EXPECT_FLOAT_EQ(reel->topPos_y, 218);
  EXPECT_FLOAT_EQ(reel->bottomPos_y, -872);
  EXPECT_FLOAT_EQ(reel->frameDis, 1090);
  ASSERT_EQ(reel->machineItemList.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(Y(i), 109.0f - 109.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(Item(i)->Owner()->Name(), "scrollItem_" + std::to_string(i));
  }
}

// Pictures move down. One at or above the centre needs its own height on top of four strips of
// 1090. One below it first runs out at the bottom and comes in again at the top: picture 5 at -436
// has 436 left to -872, then 218 from the top to the centre, 654 in all.
TEST_F(MoxSlotReelTest, ScrollDistanceTravelsFourStripsPlusTheWayToTheCentre) {
  struct Case {
    int stop;
    float distance;
  };
  // Picture 1 is on the centre, picture 0 one step above it, picture 5 at -436.
  for (const Case c : {Case{1, 4360}, Case{0, 4360 + 109}, Case{5, 218 + 4360 + 436}, Case{9, 218 + 4360 + 0}}) {
    reel->stopId = c.stop;
    EXPECT_FLOAT_EQ(reel->GetTotalDis(), c.distance) << "stop " << c.stop;
  }
}

TEST_F(MoxSlotReelTest, ScrollEndsWithTheChosenPictureOnTheCentreLine) {
  // The layout isn't reset between stops, so each later scroll starts from where the last one
  // ended.
  for (int stop : {6, 1, 0, 9}) {
    int finished = 0;
    reel->StartScroll(stop, [&] { ++finished; });
    EXPECT_TRUE(reel->IsScrolling());
    bool stayedOnStrip = true;
    for (int frame = 0; frame < 300 && finished == 0; ++frame) {
      app.Step(1.0 / 60);
      for (int i = 0; i < 10; ++i) stayedOnStrip = stayedOnStrip && Y(i) <= 218.01f && Y(i) >= -872.01f;
    }
    ASSERT_EQ(finished, 1) << "stop " << stop;
    EXPECT_TRUE(stayedOnStrip) << "pictures wrap from the bottom to the top";
    EXPECT_NEAR(Y(stop), 0, 0.01) << "stop " << stop;
    EXPECT_EQ(reel->GetAwardItem(), Item(stop));
    // The pictures must keep their spacing around the loop. Adding 10 * 1090 keeps the input of
    // fmod positive: for stop 6, picture 0 has wrapped to -436, and 10464 leaves 654, the same as
    // 6 * 109.
    for (int i = 0; i < 10; ++i)
      EXPECT_NEAR(std::fmod(Y(i) - Y(stop) + 10 * 1090, 1090), std::fmod((stop - i) * 109.0 + 10 * 1090, 1090), 0.05);
    app.RunFor(1);
    EXPECT_EQ(finished, 1) << "the callback runs once";
  }
  reel->stopId = 10;
  EXPECT_EQ(reel->GetAwardItem(), nullptr);
  reel->stopId = -1;
  EXPECT_EQ(reel->GetAwardItem(), nullptr);
}

TEST_F(MoxSlotReelTest, OnlyTheResultShowsThenAll) {
  reel->stopId = 4;
  reel->OnlyShowResult();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Item(i)->Owner()->ActiveSelf(), i == 4);
  reel->ReplyShow();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Item(i)->Owner()->ActiveSelf());
}

TEST_F(MoxSlotReelTest, CashCountUpEndsOnTheAmountAndRecoverResets) {
  MoxSlotReelItem* item = Item(2);
  std::vector<engine::Money> seen;
  item->ScrollToReward(MoxRewardType::Cash, 0.5_cash);
  for (int i = 0; i < 60; ++i) {
    app.Step(1.0 / 60);
    seen.push_back(item->reward);
  }
  EXPECT_EQ(item->reward, 0.5_cash);
  EXPECT_TRUE(item->lblAmount()->Owner()->ActiveSelf());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // A jump straight to 0.5 would pass the checks above, so at least one value in between is
  // needed.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](engine::Money v) { return v > 0_cash && v < 0.5_cash; }))
      << "counts in steps";
  item->ScrollToReward(MoxRewardType::Coin, 40_cash);
  app.RunFor(1);
  EXPECT_EQ(item->reward, 40_cash) << "counts on from where it stood";
  item->RecoverState();
  EXPECT_EQ(item->reward, 0_cash);
  EXPECT_FALSE(item->lblAmount()->Owner()->ActiveSelf());
  EXPECT_TRUE(item->icon()->Owner()->ActiveSelf());
}

TEST_F(MoxSlotReelTest, SevenPlaysItsChangeThenCallsBackOnce) {
  MoxSlotReelItem* item = Item(3);
  int called = 0;
  // The icon stays for the 0.2 s given, then the seven takes its place: checked at 0.1 s and 0.3
  // s, with the callback run by 2.3 s.
  item->PlayDouble(0.2f, [&] { ++called; });
  app.RunFor(0.1);
  EXPECT_TRUE(item->icon()->Owner()->ActiveSelf());
  app.RunFor(0.2);
  EXPECT_FALSE(item->icon()->Owner()->ActiveSelf());
  EXPECT_TRUE(item->seven()->Owner()->ActiveSelf());
  app.RunFor(2);
  EXPECT_EQ(called, 1);
}
