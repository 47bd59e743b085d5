// The slot machine view with the shipped templates, played as a player would: an ordinary
// win whose seven doubles the amounts, a forced jackpot on three sevens, rewards and the spin
// count only when the reward view closes (once, however often it is tapped), a result drawn
// before the program was stopped paid once on the next open, the cooldown and the video
// before the spins that need them, no machine without its table, and the spin and the pay each
// in one store commit.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiSetup.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/core/platform/NativeMessages.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/infra/SDKViewComponents.h"
#include "sdk/slot/MoxSlotModel.h"
#include "sdk/slot/MoxSlotRewardView.h"
#include "sdk/slot/MoxSlotView.h"
#include "tests/sdk/SdkTestFixture.h"
#include "tests/sdk/slot/SlotTables.h"
#include "tests/support/CommitCopyStore.h"
#include "tests/support/NextRun.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>

using namespace engine::money_literals;

using namespace Mox::SDK;
using slottest::Special;

namespace {

// Drives the slot screen mostly through its buttons and steps the application until something
// shows. A spin draws the result, stores it as unpaid and starts the reels; the reward view then
// shows the final amounts, and closing it pays them, clears the unpaid mark and counts the spin,
// which in turn may start a cooldown or ask for a video. The fixture records the cash-out
// completions and the watched flag given at close, so tests can count both. A table must be loaded
// before the view can open.
class MoxSlotViewTest : public sdktest::SdkTest {
 protected:
  // gtest runs the constructor before SetUp, so assets, UI, view components and models are set up
  // by the time the base SetUp does its work.
  MoxSlotViewTest() {
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    engine::Templates::ClearCache();
    SDKResources::Reload();
    engine::InstallUi(app);
    RegisterSDKViewComponents();
    SDKModelsSetup::Install();
  }
  void SetUp() override {
    SdkTest::SetUp();
    InstallCompletions();
    engine::Random::Shared().Seed(77);
    app.Step(0.02);
    MoxUserModel::Instance().Initialize();
  }
  // The hook receives 1 for a spin and 2 for a watched video. A test that builds a second SDK root
  // calls this again so that the new run reports here too.
  void InstallCompletions() {
    SDKModules::Get().completionConditions = [this](int type) { completions.push_back(type); };
  }
  void Load(const slottest::Json& table) {
    ASSERT_TRUE(MoxSlotConfig::Instance().LoadFromText(table.dump())) << MoxSlotConfig::Instance().unavailableReason();
    MoxSlotModel::Instance().Initialize();
  }
  // Goes through the SDK helper instead of making the view itself, and steps once to let it
  // appear. Returns null if the machine didn't open, so callers check it.
  MoxSlotView* Open() {
    MoxSDKHelper::Instance().ShowLuckySlot([this](bool watched) { closedWith.push_back(watched); });
    app.Step(0.02);
    engine::SceneObject* v = SDKUIManager::Instance().GetView(MoxSdkUIType::Slot);
    return v ? v->GetComponent<MoxSlotView>() : nullptr;
  }
  // A view that exists but is hidden counts as absent, so null means that no reward is on the
  // screen.
  MoxSlotRewardView* RewardView() {
    engine::SceneObject* v = SDKUIManager::Instance().GetView(MoxSdkUIType::SlotReward);
    return v && v->ActiveInHierarchy() ? v->GetComponent<MoxSlotRewardView>() : nullptr;
  }
  // Spins and plays on until the reward view is up.
  MoxSlotRewardView* SpinToReward(MoxSlotView* view) {
    // Needs an unlocked spin button: a press that plays a video or meets a cooldown fails the
    // check below. The wait gives up after 1200 steps, and the caller then gets null.
    view->btnSpin()->Press();
    EXPECT_TRUE(view->isSpining);
    StepUntil([&] { return RewardView() != nullptr; }, 60 * 20);
    return RewardView();
  }
  MoxSlotReelItem* Stopped(MoxSlotView* view, int reel) { return view->reel(reel)->GetAwardItem(); }

  std::vector<int> completions;
  std::vector<bool> closedWith;
};

}  // namespace

// The rewards skip the seven, so their index isn't the reel index: rewards[1] belongs to the third
// reel. With draws of 0.3 and 0.8 the view would end on 0.6 and 1.6 and pay 2.2.
TEST_F(MoxSlotViewTest, OrdinaryWinWithASevenDoublesTheAmountsAndPaysOnClose) {
  Load(slottest::Table(slottest::Fixed(301, 101, 302), {{.match = {101, 101, 101}}}));
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  const engine::Money cash = MoxUserModel::Instance().cash();
  view->btnSpin()->Press();
  ASSERT_EQ(view->result.size(), 3u);
  EXPECT_EQ(view->rewardMode, SlotRewardMode::ORDINARY);
  EXPECT_EQ(completions, std::vector<int>{1}) << "one slot game towards cash-out per spin";
  ASSERT_EQ(view->rewards.size(), 2u) << "the seven has no amount";
  // A copy, since the view doubles its own list later in the play.
  const std::vector<engine::Money> drawn = view->rewards;
  EXPECT_GE(drawn[0], 0.1_cash);
  EXPECT_LE(drawn[0], 0.5_cash);
  EXPECT_GE(drawn[1], 0.5_cash);
  EXPECT_LE(drawn[1], 1.0_cash);
  EXPECT_TRUE(MoxSlotModel::Instance().HasUnpaid()) << "kept from the draw on";

  // The amounts appear on the cash reels as they stop, then count up to twice their value.
  ASSERT_TRUE(StepUntil([&] { return view->reelsStopped() == 3; }, 600));
  EXPECT_TRUE(Stopped(view, 0)->lblAmount()->Owner()->ActiveSelf());
  EXPECT_TRUE(Stopped(view, 2)->lblAmount()->Owner()->ActiveSelf());
  MoxSlotRewardView* reward = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (reward = RewardView()) != nullptr; }, 60 * 20));
  EXPECT_EQ(view->rewards[0], drawn[0] * 2);
  EXPECT_EQ(view->rewards[1], drawn[1] * 2);
  EXPECT_EQ(Stopped(view, 0)->reward, drawn[0] * 2);
  EXPECT_EQ(Stopped(view, 2)->reward, drawn[1] * 2);
  ASSERT_EQ(reward->rewards.size(), 2u);
  EXPECT_EQ(reward->rewards[0], drawn[0] * 2);
  EXPECT_EQ(reward->items.size(), 2u);
  EXPECT_EQ(reward->items[0].Get()->icon()->sprite, "MoxSDK/Atlas/Slot#sym_cash");
  EXPECT_FALSE(view->isSpining);

  // Nothing is paid or counted before the reward view closes.
  app.RunFor(3);
  EXPECT_EQ(MoxUserModel::Instance().cash(), cash);
  EXPECT_EQ(MoxSlotModel::Instance().spinTimes(), 0);
  // Two taps before the next step: the second must find nothing left to pay.
  reward->OnClickClose();
  reward->OnClickClose();
  EXPECT_EQ(MoxUserModel::Instance().cash(), cash + (drawn[0] + drawn[1]) * 2) << "paid once";
  EXPECT_EQ(MoxSlotModel::Instance().spinTimes(), 1);
  EXPECT_FALSE(MoxSlotModel::Instance().HasUnpaid());
  app.Step(0.02);
  EXPECT_EQ(RewardView(), nullptr);
  EXPECT_TRUE(view->btnSpin()->Owner()->ActiveSelf());
  EXPECT_TRUE(view->btnSpin()->IsInteractable());
}

TEST_F(MoxSlotViewTest, ForcedJackpotOnThreeSevensPaysOneRewardWithTheSevenIcon) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}, .rewardType = 1, .reward = 500}},
                       {.prizeProgress = 100}));
  // Reaching the threshold is enough: 100 of 100 forces the first draw, though the strips alone
  // would give 201, 301, 202.
  MoxSlotModel::Instance().data.guarantee = 100;
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  const double coin = MoxUserModel::Instance().coin();
  view->btnSpin()->Press();
  EXPECT_EQ(view->rewardMode, SlotRewardMode::JACKPOT);
  EXPECT_EQ(MoxSlotModel::Instance().guarantee(), 0);
  ASSERT_EQ(view->rewards, std::vector<engine::Money>{500_cash});
  bool bannerShown = false;
  MoxSlotRewardView* reward = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        // The banner may be gone again by the time the reward view is up, so its state is gathered
        // on every step.
        bannerShown =
            bannerShown || engine::SceneObject::FindPath("MoxSDK/Views/SlotView/Panel/Effects/Jackpot")->ActiveSelf();
        return (reward = RewardView()) != nullptr;
      },
      60 * 20));
  EXPECT_TRUE(bannerShown);
  for (int r = 0; r < 3; ++r)
    EXPECT_FALSE(Stopped(view, r)->lblAmount()->Owner()->ActiveSelf()) << "no amounts on sevens";
  ASSERT_EQ(reward->items.size(), 1u);
  EXPECT_EQ(reward->items[0].Get()->icon()->sprite, "MoxSDK/Atlas/Slot#sym_seven");
  EXPECT_EQ(reward->items[0].Get()->lblAmount()->GetText(), "+500");
  reward->OnClickClose();
  EXPECT_DOUBLE_EQ(MoxUserModel::Instance().coin(), coin + 500);
}

TEST_F(MoxSlotViewTest, CoinAmountsDropTheirFraction) {
  Load(slottest::Table(slottest::Fixed(201, 202, 201), {{.match = {101, 101, 101}}}));
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  MoxSlotRewardView* reward = SpinToReward(view);
  ASSERT_NE(reward, nullptr);
  ASSERT_EQ(reward->rewards.size(), 3u);
  // Truncating and converting back changes any amount with a fraction: 12.7 would become 12 and
  // fail, while 12 stays 12.
  for (engine::Money amount : reward->rewards) EXPECT_EQ(amount, engine::Money::Whole(amount.WholeTruncated()));
  const double coin = MoxUserModel::Instance().coin();
  reward->OnClickClose();
  EXPECT_DOUBLE_EQ(
      MoxUserModel::Instance().coin(),
      coin + static_cast<double>(
                 std::accumulate(reward->rewards.begin(), reward->rewards.end(), engine::Money()).WholeTruncated()));
}

// The draw itself saves the prize, so a stop in mid-spin doesn't lose it. What the spin used up
// stays used: the guarantee is 0 and the completion isn't reported twice, while the spin count
// waits for the payment.
TEST_F(MoxSlotViewTest, AResultDrawnBeforeAStopIsPaidOnceOnTheNextOpen) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}, .reward = 5}},
                       {.prizeProgress = 100}));
  MoxSlotModel::Instance().data.guarantee = 100;
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  view->btnSpin()->Press();
  app.RunFor(1);  // the reels are turning when the program is stopped
  ASSERT_TRUE(view->isSpining);
  const engine::Money cash = MoxUserModel::Instance().cash();
  // Emptied so that a completion reported by the reopened view would show.
  completions.clear();

  // The next run on the same store: the record says the spin is unpaid.
  testsupport::NextRun nextRun;
  // Follows the order of the first start: UI, SDK root, completion hook, then the models, which
  // read the stored record.
  engine::Application next{std::make_unique<engine::SteppedClockSource>()};
  engine::InstallUi(next);
  SDKStartup::CreateRoot(Settings());
  InstallCompletions();
  next.Step(0.02);
  MoxUserModel::Instance().Initialize();
  MoxSlotModel::Instance().Initialize();
  EXPECT_EQ(MoxSlotModel::Instance().guarantee(), 0) << "the forced spin stays spent";
  EXPECT_EQ(MoxSlotModel::Instance().spinTimes(), 0);
  MoxSDKHelper::Instance().ShowLuckySlot(nullptr);
  next.Step(0.02);
  next.Step(0.02);
  next.RunFor(0.5);
  MoxSlotRewardView* reward = RewardView();
  ASSERT_NE(reward, nullptr) << "the unpaid jackpot is shown at once";
  EXPECT_EQ(reward->rewards, std::vector<engine::Money>{5_cash});
  EXPECT_TRUE(completions.empty()) << "the spin was counted when it was drawn";
  reward->OnClickClose();
  EXPECT_EQ(MoxUserModel::Instance().cash(), cash + 5_cash);
  EXPECT_EQ(MoxSlotModel::Instance().spinTimes(), 1);

  // Closing and opening again pays nothing more.
  next.Step(0.02);
  // The prize was paid and its mark cleared, so a second opening must find nothing to show.
  SDKUIManager::Instance().GetView(MoxSdkUIType::Slot)->GetComponent<MoxSlotView>()->OnClockClose();
  next.Step(0.02);
  MoxSDKHelper::Instance().ShowLuckySlot(nullptr);
  next.RunFor(0.5);
  EXPECT_EQ(RewardView(), nullptr);
  EXPECT_EQ(MoxUserModel::Instance().cash(), cash + 5_cash);
}

// After one paid spin the 2nd is next, which 2 divides, so the wait starts. After two the 3rd is
// next, which 3 divides but 2 doesn't, so it asks for a video with no wait.
TEST_F(MoxSlotViewTest, CooldownAfterTheRewardViewThenTheSpinButtonAgain) {
  // With CdInterval 2 the 2nd spin waits 30 s, and with VideoInterval 3 the 3rd needs a video.
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}},
                       {.video = 3, .cd = 2, .spinCd = 30}));
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->lblSpin()->GetText(), LanguagesTool::Instance().GetText("10046"));
  MoxSlotRewardView* reward = SpinToReward(view);
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(view->btnSpin()->Owner()->ActiveSelf()) << "hidden while the reward view is up";
  reward->OnClickClose();
  app.Step(0.02);
  EXPECT_EQ(MoxSlotModel::Instance().spinCd(), 30);
  EXPECT_FALSE(view->btnSpin()->IsInteractable());
  EXPECT_EQ(view->lblSpin()->GetText(), "00:30");
  // Press goes through the locked button and OnClickSpin goes round it, so the handler has to
  // refuse the spin by itself too.
  view->btnSpin()->Press();
  view->OnClickSpin();
  EXPECT_FALSE(view->isSpining) << "no spin during the cooldown";
  app.RunFor(10, 0.05);
  EXPECT_EQ(view->lblSpin()->GetText(), MoxSDKUtils::ParseSecond(MoxSlotModel::Instance().spinCd(), false));
  // With the 10 s above this makes 32 s, past the 30 s wait.
  app.RunFor(22, 0.05);
  EXPECT_EQ(MoxSlotModel::Instance().spinCd(), 0);
  EXPECT_TRUE(view->btnSpin()->IsInteractable());
  EXPECT_EQ(view->lblSpin()->GetText(), LanguagesTool::Instance().GetText("10046"));

  // The second spin closes with the next one needing a video.
  reward = SpinToReward(view);
  ASSERT_NE(reward, nullptr);
  reward->OnClickClose();
  app.Step(0.02);
  ASSERT_TRUE(MoxSlotModel::Instance().needWatchVideo());
  EXPECT_TRUE(engine::SceneObject::FindPath("MoxSDK/Views/SlotView/Panel/BtnSpin/Video")->ActiveSelf());
  view->btnSpin()->Press();  // plays the video (the off-device bridge pays at once)
  app.RunFor(0.5);
  EXPECT_FALSE(view->isSpining) << "the video only unlocks the spin";
  EXPECT_FALSE(MoxSlotModel::Instance().needWatchVideo());
  EXPECT_TRUE(view->isWatchVideo);
  EXPECT_FALSE(engine::SceneObject::FindPath("MoxSDK/Views/SlotView/Panel/BtnSpin/Video")->ActiveSelf());
  EXPECT_EQ(std::count(completions.begin(), completions.end(), 2), 1) << "the video counts as watched";
  // The close callback is handed the watched flag, which is true because of the video above.
  view->OnClockClose();
  EXPECT_EQ(closedWith, std::vector<bool>{true});
}

TEST_F(MoxSlotViewTest, AVideoThatDoesNotPayLeavesTheSpinLockedAndTheNextTapAsksAgain) {
  // The native side answers when the test says.
  class ScriptedVideos : public PlatformEditor {
   public:
    int shown = 0;
    std::string lastId;
    bool IsRewardVideoReady() override { return true; }
    // Plays nothing and answers nothing: it binds the callback under an id and keeps that id, so
    // the test decides when and how the video ends.
    void ShowRewardVideoAd(const std::string&, TextCallback callback) override {
      ++shown;
      lastId = SDKStartup::instance()->bindCallBack(std::move(callback));
    }
    // An answer travels as a native message made of id, bar and state. One id can be answered more
    // than once, first with AdShown and then with the outcome.
    void Answer(const std::string& state) {
      NativeMessages::Instance().Send("MoxSDK", "SDKCallBack", lastId + "|" + state);
    }
  };
  Load(slottest::Table(slottest::Fixed(301, 101, 302), {{.match = {101, 101, 101}}}));
  auto& videos = static_cast<ScriptedVideos&>(NativePlatform::Install(std::make_unique<ScriptedVideos>()));
  MoxSlotModel::Instance().SetNeedWatchVideo(true);
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  int asked = 0;
  // Three ways a video can end without a reward. Each must keep the spin locked but leave the
  // button ready for another try. The second press in a round must not start a second video, so
  // the number shown grows by one per round.
  for (const char* failed : {"AdHidden", "AdShownFailed", "AdLoadFailed"}) {
    SCOPED_TRACE(failed);
    view->btnSpin()->Press();
    view->btnSpin()->Press();  // while the video is on
    app.Step(0.02);
    EXPECT_EQ(videos.shown, ++asked) << "one video per tap that finds none on its way";
    videos.Answer("AdShown");
    videos.Answer(failed);
    app.Step(0.02);
    EXPECT_TRUE(MoxSlotModel::Instance().needWatchVideo()) << "still locked without the reward";
    EXPECT_FALSE(view->isWatchVideo);
    EXPECT_FALSE(view->isSpining);
  }
  view->btnSpin()->Press();
  app.Step(0.02);
  EXPECT_EQ(videos.shown, ++asked) << "the next tap asks again";
  videos.Answer("AdReward");
  app.Step(0.02);
  EXPECT_FALSE(MoxSlotModel::Instance().needWatchVideo());
  EXPECT_TRUE(view->isWatchVideo);
  EXPECT_EQ(std::count(completions.begin(), completions.end(), 2), 1) << "one watched video";
}

// The press starts the spin, so the close that follows before any step has to be refused: the view
// stays and the close callback isn't run.
TEST_F(MoxSlotViewTest, CloseIsIgnoredWhileTheReelsTurn) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}}));
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  view->btnSpin()->Press();
  view->OnClockClose();
  app.Step(0.02);
  EXPECT_NE(SDKUIManager::Instance().GetView(MoxSdkUIType::Slot), nullptr);
  EXPECT_TRUE(closedWith.empty());
}

TEST_F(MoxSlotViewTest, WithoutItsTableTheMachineDoesNotOpenAndSaysWhy) {
  // Capturing starts before the load, so the message is caught whichever of the steps below writes
  // it.
  engine::LogCapture log;
  EXPECT_FALSE(MoxSlotConfig::Instance().LoadFromText(""));
  MoxSDKHelper::Instance().ShowLuckySlot(nullptr);
  app.Step(0.02);
  app.Step(0.02);
  EXPECT_EQ(SDKUIManager::Instance().GetView(MoxSdkUIType::Slot), nullptr);
  EXPECT_TRUE(
      log.Contains("the slot machine can't open, the slot table MoxSDK/Configs/SlotConfig is missing or empty"));
}

// Each seven doubles once more, so two make four: a draw of 12 is paid as 48.
TEST_F(MoxSlotViewTest, TwoSevensDoubleTheAmountTwice) {
  Load(slottest::Table(slottest::Fixed(101, 202, 101), {{.match = {101, 101, 101}}}));
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  view->btnSpin()->Press();
  ASSERT_EQ(view->rewards.size(), 1u);
  // Right after the draw the view's list still holds the plain amount, while the stored prize is
  // already the final one, so a restart before the doubling has played would still pay in full.
  const engine::Money drawn = view->rewards[0];
  EXPECT_EQ(MoxSlotModel::Instance().data.unpaidRewards, std::vector<engine::Money>{drawn * 4})
      << "kept as it will be paid";
  MoxSlotRewardView* reward = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (reward = RewardView()) != nullptr; }, 60 * 20));
  EXPECT_EQ(reward->rewards, std::vector<engine::Money>{drawn * 4});
  EXPECT_EQ(Stopped(view, 1)->reward, drawn * 4) << "the coin reel counted up to it";
  const double coin = MoxUserModel::Instance().coin();
  reward->OnClickClose();
  EXPECT_DOUBLE_EQ(MoxUserModel::Instance().coin(), coin + static_cast<double>((drawn * 4).WholeTruncated()));
}

TEST_F(MoxSlotViewTest, ReelsThatOutnumberTheRewardsShowNoAmount) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}}}));
  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  view->btnSpin()->Press();
  // Fewer rewards than reels with amounts: the reels past the list show nothing.
  view->rewards.resize(1);
  // Types and amounts run in parallel, so both are cut to the same length, while the reels still
  // turn and no amount is shown.
  view->rewardsType.resize(1);
  MoxSlotRewardView* reward = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (reward = RewardView()) != nullptr; }, 60 * 20));
  EXPECT_TRUE(Stopped(view, 0)->lblAmount()->Owner()->ActiveSelf());
  EXPECT_FALSE(Stopped(view, 1)->lblAmount()->Owner()->ActiveSelf());
  EXPECT_FALSE(Stopped(view, 2)->lblAmount()->Owner()->ActiveSelf());
  EXPECT_EQ(reward->rewards.size(), 1u);
}

TEST_F(MoxSlotViewTest, TheSpinAndThePayEachLandInOneCommitSoAPrizeIsNeverOwedAndPaidAtOnce) {
  Load(slottest::Table(slottest::Fixed(201, 301, 202), {{.match = {101, 101, 101}, .reward = 5}},
                       {.prizeProgress = 100}));
  MoxSlotModel::Instance().data.guarantee = 100;
  MoxUserModel::Instance().SetCash(1_cash);
  // The cash-out completion writes its own record, as the withdraw model does.
  int counted = 0;
  // Flushes in the middle of the spin on purpose: if the spin's writes weren't grouped, this would
  // commit the completion apart from the prize, and a restart in between would find one without
  // the other.
  SDKModules::Get().completionConditions = [&counted](int) {
    engine::Preferences::SetInt("completions", ++counted);
    engine::Preferences::Flush();
  };
  testsupport::ScopedCommitCopyStore store;
  // What a restart from a copy finds: the prize owed, the cash held and the spins counted.
  auto seen = [](const testsupport::CommitCopyStore::Values& values) {
    // Loads the copied values into a store of their own and sums them up as one line of text, so
    // that states compare as strings. The defaults of -1 make a missing field stand out.
    engine::MemoryPreferenceStore copy(values);
    const auto slot = nlohmann::json::parse(copy.GetString(MoxSlotModel::kDataKey));
    const auto user = nlohmann::json::parse(copy.GetString(MoxUserModel::kDataKey));
    return fmt::format("owed {} cash {} completions {} spins {}", slot.value("unpaid", false), user.value("cash", -1.0),
                       copy.GetInt("completions"), slot.value("spinTimes", -1));
  };
  const std::string before = seen(store->Live());

  MoxSlotView* view = Open();
  ASSERT_NE(view, nullptr);
  // Commits made while the view opened are left out; the check starts at the spin.
  size_t first = store->Commits().size();
  MoxSlotRewardView* reward = SpinToReward(view);
  ASSERT_NE(reward, nullptr);
  const std::string spun = seen(store->Live());
  EXPECT_EQ(spun, "owed true cash 1 completions 1 spins 0");
  // A commit may hold the state before the spin or after it and nothing in between, such as a
  // completion counted with no prize owed.
  for (size_t i = first; i < store->Commits().size(); ++i)
    EXPECT_THAT(seen(store->Commits()[i]), ::testing::AnyOf(before, spun)) << "commit " << i;

  // Closing takes the cash from 1 to 6. A commit with the prize still owed and cash at 6 would pay
  // it again after a restart, and one with the mark cleared and cash at 1 would lose it.
  first = store->Commits().size();
  reward->OnClickClose();
  const std::string paid = seen(store->Live());
  EXPECT_EQ(paid, "owed false cash 6 completions 1 spins 1");
  // The payment must already be durable when OnClickClose returns, with no step or flush by the
  // test.
  EXPECT_EQ(seen(store->Durable()), paid);
  for (size_t i = first; i < store->Commits().size(); ++i)
    EXPECT_THAT(seen(store->Commits()[i]), ::testing::AnyOf(spun, paid)) << "commit " << i;
}
