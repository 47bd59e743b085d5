// The reward games drawn offscreen by the SDL renderer from their real templates and sprites,
// in English and in Portuguese: the online box counting down on the main view, the lucky
// cards coming out of the box, shuffled and won, the lucky slot spinning and showing its
// results, the slot's reward view and the tutorial guide in the middle of a pattern. Saved
// under the build folder (test-screenshots/features/) and checked by a few pixels each.
#include "game/bingo/GuideView.h"
#include "game/features/luckyslot/LuckySlotView.h"
#include "game/features/mainview/MainView.h"
#include "tests/engine/sdl/SdlTestSupport.h"
#include "tests/game/features/RewardGamesFixture.h"

namespace {

using sdltest::Picture;
using sdltest::Rgba;

class RewardGamesScreenshotTest : public rewardtest::RewardGamesTest,
                                  public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    withRenderer = true;
    RewardGamesTest::SetUp();
    if (HasFatalFailure()) return;
    StartRewardGames();
    Mox::LanguageManager::Instance().ChangeLanguage(GetParam());
  }
  std::string Name(const char* view) const { return fmt::format("{}_{}", view, GetParam()); }
  // The share of a region's pixels (output pixels, y up) for which `pick` holds.
  static double Share(const Picture& p, int x0, int y0, int x1, int y1, bool (*pick)(Rgba)) {
    int n = 0, all = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y, ++all) n += pick(p.At(x, y));
    return all ? static_cast<double>(n) / all : 0;
  }
};

bool Reddish(Rgba c) { return c.r > 180 && c.g < 110 && c.b < 130; }
bool Purplish(Rgba c) { return c.r > 100 && c.b > 170 && c.g < 120; }
bool Goldish(Rgba c) { return c.r > 200 && c.g > 150 && c.b < 130; }

TEST_P(RewardGamesScreenshotTest, TheOnlineBoxAndTheLuckyCards) {
  auto* main = Open<MainView>("MainView");
  ASSERT_NE(main, nullptr);
  RunFor(18.2);
  Picture counting;
  ASSERT_TRUE(counting.Load(Shoot(Name("main_online_box"))));

  RunFor(60 - 18.2);  // the first stage is over: the cards open by themselves
  RunFrames(0.5);
  auto* cards = dynamic_cast<LuckCardView*>(Mox::UIManager::Instance().GetView("LuckCardView"));
  ASSERT_NE(cards, nullptr);
  RunFrames(0.9);  // the box has opened, the cards fly out face up
  Picture flying;
  ASSERT_TRUE(flying.Load(Shoot(Name("luckcard_dealing"))));
  RunToShuffled(cards);
  RunFrames(0.2);
  Picture shuffled;
  ASSERT_TRUE(shuffled.Load(Shoot(Name("luckcard_shuffled"))));
  // Four purple card backs in the middle of the screen.
  EXPECT_GT(Share(shuffled, 90, 200, 270, 460, Purplish), 0.2);
  CardItem* first = Dealt(cards)[0];
  first->Owner()->GetComponent<engine::Button>()->Press();
  feature->AnswerVideo("AdReward");
  RunFrames(1.6);
  Picture won;
  ASSERT_TRUE(won.Load(Shoot(Name("luckcard_won"))));
  EXPECT_LT(Share(won, 90, 200, 270, 460, Purplish), 0.05) << "every card faces up";
  EXPECT_GT(Share(won, 90, 200, 270, 460, Goldish), 0.05);
}

TEST_P(RewardGamesScreenshotTest, TheLuckySlotAndItsRewards) {
  ASSERT_NE(Open<MainView>("MainView"), nullptr);
  auto* slot = Open<LuckSlotView>("LuckSlotView");
  ASSERT_NE(slot, nullptr);
  RunFrames(0.5);
  Picture idle;
  ASSERT_TRUE(idle.Load(Shoot(Name("luckyslot_idle"))));
  EXPECT_GT(Share(idle, 28, 260, 42, 400, Reddish), 0.5) << "the machine's red body";
  Tap(slot, "Panel/BtnSpin");
  feature->AnswerVideo("AdReward");
  RunFrames(1.2);
  Picture spinning;
  ASSERT_TRUE(spinning.Load(Shoot(Name("luckyslot_spinning"))));
  RunFrames(2.5);
  Picture results;
  ASSERT_TRUE(results.Load(Shoot(Name("luckyslot_results"))));
  RunFrames(1.5);
  ASSERT_NE(Mox::UIManager::Instance().GetView("SlotRewardView"), nullptr);
  Picture rewards;
  ASSERT_TRUE(rewards.Load(Shoot(Name("slot_reward"))));
}

TEST_P(RewardGamesScreenshotTest, TheGuide) {
  auto* main = Open<MainView>("MainView");
  ASSERT_NE(main, nullptr);
  Tap(main, "Right/BtnGuide");
  RunFrames(0.5 + 0.7 * 10 + 0.4);  // the main diagonal, all its markers showing
  auto* guide = dynamic_cast<GuideView*>(Mox::UIManager::Instance().GetView("GuideView"));
  ASSERT_NE(guide, nullptr);
  Picture p;
  ASSERT_TRUE(p.Load(Shoot(Name("guide"))));
}

INSTANTIATE_TEST_SUITE_P(Languages, RewardGamesScreenshotTest, ::testing::Values("English", "Portuguese"));

}  // namespace
