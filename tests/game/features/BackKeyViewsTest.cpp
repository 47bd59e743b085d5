// The Back key (Escape on a desktop) closes each of the game's pop-ups as its close button
// would, whichever kind of button that is, and then the main view stays.
#include "engine/input/InputDispatcher.h"
#include "game/features/mainview/MainView.h"
#include "tests/game/features/DailyFixture.h"

#include <gtest/gtest.h>

namespace {

class BackKeyViewsTest : public dailytest::DailyTest {};

TEST_F(BackKeyViewsTest, BackClosesEachPopupAndLeavesTheMainView) {
  StartDaily();
  ASSERT_NE(Open<MainView>("MainView"), nullptr);
  for (const char* name : {"SigninView", "TaskView", "ShopView", "SettingView", "FlyBoxRewardView"}) {
    Mox::UIManager::Instance().Close(name);  // the calendar may have opened by itself
    RunFrames(0.6);
    ASSERT_NE(Open<Mox::BaseUI>(name), nullptr) << name;
    RunFrames(0.4);  // past any opening guard
    app.Service<engine::InputDispatcher>().PressBack();
    RunFrames(0.8);  // the tap, the button's delay, the close animation
    EXPECT_FALSE(Mox::UIManager::Instance().IsOpen(name)) << name << " closes on Back";
    EXPECT_TRUE(Mox::UIManager::Instance().IsTop("MainView")) << "after " << name;
  }
  app.Service<engine::InputDispatcher>().PressBack();
  RunFrames(0.8);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("MainView")) << "Back on the main view does nothing";
}

}  // namespace
