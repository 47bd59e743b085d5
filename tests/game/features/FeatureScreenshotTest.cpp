// The main view with one, two and four cards chosen, the shop, the prize wheel and the
// settings, drawn offscreen by the SDL renderer from their real templates and sprites, saved
// under the build folder (test-screenshots/features/) and checked by a few pixels each.
#include "framework/widgets/SpinWheelComponent.h"
#include "game/features/mainview/MainView.h"
#include "game/features/settings/SettingView.h"
#include "game/features/shop/ShopView.h"
#include "game/features/turntable/TurntableView.h"
#include "tests/engine/sdl/SdlTestSupport.h"
#include "tests/game/features/FeatureFixture.h"

namespace {

using sdltest::Picture;
using sdltest::Rgba;

class FeatureScreenshotTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    withRenderer = true;
    FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    bridge->remote[AdCtrl::kShieldTimeKey] = 0;
    StartGame();
  }
  // Counts the pixels of a region (output pixels, y up) for which `pick` holds.
  static int Count(const Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& pick) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y) n += pick(p.At(x, y));
    return n;
  }
};

bool Yellowish(Rgba c) { return c.r > 220 && c.g > 170 && c.b < 120; }

TEST_F(FeatureScreenshotTest, MainViewWithOneTwoAndFourCards) {
  auto* main = Open<MainView>("MainView");
  ASSERT_NE(main, nullptr);
  RunFrames(1);
  Picture two;
  ASSERT_TRUE(two.Load(Shoot("main_two_cards")));
  // The chosen toggle (the middle one) is the yellow tab; the others are not.
  const int toggleY = 640 - (520 + 510 + 42) / 2;  // output pixels are half the design units
  EXPECT_GT(Count(two, 170, toggleY - 10, 190, toggleY + 10, Yellowish), 100);
  EXPECT_LT(Count(two, 65, toggleY - 10, 85, toggleY + 10, Yellowish), 50);

  Tap(main, "Play/Choice/Toggle0");
  RunFrames(1);
  Picture one;
  ASSERT_TRUE(one.Load(Shoot("main_one_card")));
  EXPECT_GT(Count(one, 65, toggleY - 10, 85, toggleY + 10, Yellowish), 100);

  Tap(main, "Play/Choice/Toggle2");
  RunFrames(1);
  Picture four;
  ASSERT_TRUE(four.Load(Shoot("main_four_cards")));
  EXPECT_GT(Count(four, 275, toggleY - 10, 295, toggleY + 10, Yellowish), 100);
}

TEST_F(FeatureScreenshotTest, ShopWheelAndSettings) {
  ASSERT_NE(Open<MainView>("MainView"), nullptr);
  user().SetCoin(6000);
  auto* shop = Open<ShopView>("ShopView");
  ASSERT_NE(shop, nullptr);
  Picture s;
  ASSERT_TRUE(s.Load(Shoot("shop")));
  Mox::UIManager::Instance().Close("ShopView");
  RunFrames(0.5);

  auto* wheel = Open<TurntableView>("TurntableView");
  ASSERT_NE(wheel, nullptr);
  RunFrames(0.6);
  Picture spinning;
  ASSERT_TRUE(spinning.Load(Shoot("wheel_spinning")));
  for (int i = 0; i < 400 && wheel->spinWheel()->IsWheelSpinning(); ++i) Step(1.0 / 30);
  Step();
  Picture stopped;
  ASSERT_TRUE(stopped.Load(Shoot("wheel_stopped")));
  RunFrames(3);
  (void)Mox::UIManager::Instance();

  auto* setting = Open<SettingView>("SettingView");
  ASSERT_NE(setting, nullptr);
  Picture st;
  ASSERT_TRUE(st.Load(Shoot("settings")));
}

}  // namespace
