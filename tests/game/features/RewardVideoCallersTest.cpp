// Every view of the game that pays for a rewarded video, against every way a video can end:
// the reward pays once (a repeated reward answer pays nothing more), a video that does not
// pay pays nothing, and whatever the answer the button takes the next tap and asks again.
#include "engine/ui/Button.h"
#include "game/features/flybox/FlyBoxRewardView.h"
#include "game/features/luckycard/LuckCardItem.h"
#include "game/features/luckycard/LuckCardView.h"
#include "game/features/luckyslot/LuckySlotView.h"
#include "game/features/onlinebox/OnlineBoxCtrl.h"
#include "game/features/shop/ShopItem.h"
#include "game/features/shop/ShopView.h"
#include "game/features/signin/SigninView.h"
#include "tests/game/features/DailyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// How the video of one tap ends.
struct Answer {
  // First half or second half of nothing else but the test's name: it follows the caller's name
  // after an underscore, so it must be unique and made of letters and digits.
  const char* name;
  std::vector<std::string> states;  // the native answers, in order; empty: no video is ready
  // True expects exactly one payment; it also picks which answer is repeated at the end.
  bool pays;
};

// AnswerVideo keeps a video waiting through AdLoaded, AdShown and AdClicked and drops it on other
// states. In Rewarded the video leaves the queue at AdReward, so the AdHidden after it finds an
// empty queue and reaches no callback.
const Answer kAnswers[] = {
    {"Rewarded", {"AdLoaded", "AdShown", "AdReward", "AdHidden"}, true},
    {"ClosedWithoutReward", {"AdShown", "AdClicked", "AdHidden"}, false},
    {"FailedToShow", {"AdShownFailed"}, false},
    {"FailedToLoad", {"AdLoadFailed"}, false},
    {"NoneReady", {}, false},
};

// Declared ahead because Caller's functions take the fixture while the fixture's parameter type
// names Caller.
class RewardVideoCallersTest;

// One view that asks for a video: `open` brings it up and returns its tap; `paid` counts what
// the video buys.
struct Caller {
  const char* name;
  // The returned tap is called more than once in a test, so it must hold what it needs by handle
  // or by a pointer that stays valid.
  std::function<std::function<void()>(RewardVideoCallersTest&)> open;
  // Only the difference between two readings counts, so the starting value is free.
  std::function<int(RewardVideoCallersTest&)> paid;
};

// The members the callers need are public here, since their lambdas stand outside the class.
class RewardVideoCallersTest : public dailytest::DailyTest,
                               public testing::WithParamInterface<std::tuple<const Caller*, const Answer*>> {
 public:
  // The screen is not started here: each caller calls StartUi itself, after its own tables or
  // clock are in place.
  void SetUp() override {
    DailyTest::SetUp();
    if (HasFatalFailure()) return;
    StartControllers();
  }
  // Resets first so that it can run twice in one test: the make-up caller starts the controllers
  // again after moving the clock.
  void StartControllers() {
    Mox::Ctrls::Reset();
    Mox::Ctrls::Register<AdCtrl>();
    Mox::Ctrls::Register<LevelCtrl>();
    Mox::Ctrls::Register<OnlineBoxCtrl>();
    Mox::Ctrls::Register<SigninCtrl>();
    Mox::Ctrls::Register<TaskCtrl>();
    Mox::Ctrls::Register<UserCtrl>();
    Mox::Ctrls::InitCtrl();
    // The level controller is a new one after each restart, so it needs the recording host again.
    Mox::Ctrls::_C<LevelCtrl>()->SetHost(&host);
  }
  int Completions(int type) const { return static_cast<int>(std::count(completions.begin(), completions.end(), type)); }
  // Presses the button component directly, without the hit test that Tap goes through, then runs
  // one step.
  void Press(engine::SceneObject* o) {
    ASSERT_NE(o, nullptr);
    o->GetComponent<engine::Button>()->Press();
    Step();
  }
  using DailyTest::NoonOfDay;
  using DailyTest::nowMs;
  using DailyTest::Open;
  using DailyTest::RunFrames;
  using DailyTest::StartUi;
  using DailyTest::Step;
  using DailyTest::Tap;
  using DailyTest::user;
  featuretest::FeatureBridge* Bridge() { return feature; }
};

// ---- the callers ----------------------------------------------------------------------------

const Caller kLuckCard{
    "LuckCard",
    [](RewardVideoCallersTest& t) -> std::function<void()> {
      // The tables are swapped before the view opens, so the cards come from these two rows.
      OnlineConfig tables;
      tables.onlines = {{1, 1, 60}};
      tables.rewards = {{1, 150, 0, -1, 1, "Ic_coin_b", "Ic_coin_b", 0.5f},
                        {2, 4, 0, -1, 3, "Ic_ticket_b", "Ic_ticket_b", 0.6f}};
      OnlineBoxCtrl::Get()->model().UseTables(tables);
      t.StartUi();
      auto* view = t.Open<LuckCardView>("LuckCardView");
      // A callable is returned even when the view is missing, so the test never calls an empty
      // function; the failure is reported at the tap.
      if (!view) return [] { ADD_FAILURE() << "no lucky cards"; };
      // Waits at most 300 steps of 1/30 s, which is 10 s, and stops as soon as the cards are
      // shuffled.
      for (int i = 0; i < 300 && !view->shuffled(); ++i) t.Step(1.0 / 30);
      EXPECT_TRUE(view->shuffled());
      // Kept as a handle and looked up at each tap, so a tap after the card is gone does nothing.
      auto card = view->items[0];
      return [&t, card] {
        if (CardItem* c = card.Get()) t.Press(c->Owner());
      };
    },
    [](RewardVideoCallersTest& t) { return t.Completions(3); },  // a won card counts one FlyBox task
};

const Caller kLuckySlot{
    "LuckySlot",
    [](RewardVideoCallersTest& t) -> std::function<void()> {
      t.StartUi();
      auto* view = t.Open<LuckSlotView>("LuckSlotView");
      if (!view) return [] { ADD_FAILURE() << "no lucky slot"; };
      t.RunFrames(0.5);
      // The plain view pointer is captured, so the view has to stay open for every tap.
      return [&t, view] { t.Tap(view, "Panel/BtnSpin"); };
    },
    [](RewardVideoCallersTest& t) { return t.Completions(1); },  // a paid spin counts one SlotGame task
};

const Caller kSigninMakeUp{
    "SigninMakeUp",
    [](RewardVideoCallersTest& t) -> std::function<void()> {
      // Leaves one signed day behind, so that moving the clock two days on makes a gap to fill.
      EXPECT_TRUE(SigninCtrl::Get()->model().Signin(0));
      t.nowMs = t.NoonOfDay(2);  // day two is missed
      // Builds the controllers again so that they initialise under the new day.
      t.StartControllers();
      t.StartUi();
      auto* view = t.Open<SigninView>("SigninView");
      if (!view) return [] { ADD_FAILURE() << "no calendar"; };
      return [&t, view] { t.Tap(view, "Panel/Container/Day2/PnlRetroactive"); };
    },
    [](RewardVideoCallersTest&) { return static_cast<int>(SigninCtrl::Get()->model().data->record.size()) - 1; },
};

const Caller kFlyBox{
    "FlyBox",
    [](RewardVideoCallersTest& t) -> std::function<void()> {
      t.StartUi();
      auto* view = t.Open<FlyBoxRewardView>("FlyBoxRewardView");
      if (!view) return [] { ADD_FAILURE() << "no fly box reward"; };
      // Checked before the tap, because without a reward the video would have nothing to pay.
      EXPECT_TRUE(view->hasReward());
      return [&t, view] { t.Tap(view, "Panel/BtnReceive"); };
    },
    [](RewardVideoCallersTest& t) { return t.user().flybox(); },
};

const Caller kShopVideo{
    "ShopVideoOffer",
    [](RewardVideoCallersTest& t) -> std::function<void()> {
      t.StartUi();
      auto* shop = t.Open<ShopView>("ShopView");
      if (!shop) return [] { ADD_FAILURE() << "no shop"; };
      // Takes the first offer priced in a video; handles whose item is gone are skipped.
      for (auto& h : shop->items())
        if (ShopItem* item = h.Get(); item && item->type() == ShopConfig::CostType::Video) {
          auto offer = item->GetHandleAs<ShopItem>();
          // From zero, a payment of whatever size turns the count below from 0 to 1.
          t.user().SetTicket(0);
          return [offer] {
            // Calls the purchase handler itself, with no button or hit test in between.
            if (ShopItem* o = offer.Get()) o->OnClickBuy();
          };
        }
      return [] { ADD_FAILURE() << "no video offer"; };
    },
    [](RewardVideoCallersTest& t) { return t.user().ticket() > 0 ? 1 : 0; },
};

// A caller is tested only when it is listed here; each one meets all five answers.
const Caller* const kCallers[] = {&kLuckCard, &kLuckySlot, &kSigninMakeUp, &kFlyBox, &kShopVideo};

}  // namespace

TEST_P(RewardVideoCallersTest, PaysOnlyForTheRewardOnceAndTheNextTapAsksAgain) {
  const auto [caller, answer] = GetParam();
  std::function<void()> tap = caller->open(*this);
  ASSERT_FALSE(HasFatalFailure());
  // Read after opening, since opening may itself change the count, as the sign-in and the emptied
  // tickets do.
  const int before = caller->paid(*this);
  featuretest::FeatureBridge& bridge = *Bridge();
  // Must be set before the tap, which is when the view looks for a video.
  bridge.videoReady = !answer->states.empty();

  tap();
  RunFrames(0.3);
  if (answer->states.empty()) {
    EXPECT_TRUE(bridge.videos.empty()) << "no video to show";
    RunFrames(3.5);  // the waiting view gives up
  } else {
    ASSERT_EQ(bridge.videos.size(), 1u) << "one tap, one video";
    RunFrames(0.6);  // past the button's own block
    tap();
    RunFrames(0.3);
    EXPECT_EQ(bridge.videos.size(), 1u) << "a tap while the video is on its way asks for no other";
    // A copy of the callback: the final answer removes it from the queue, and the repeat below has
    // to reach the view without the queue.
    const auto sameVideo = bridge.videos.front();
    for (const std::string& state : answer->states) bridge.AnswerVideo(state);
    RunFrames(0.3);
    // The native side repeats an answer (the reward, or the last one): nothing changes.
    sameVideo(answer->pays ? "AdReward" : answer->states.back());
  }
  // Leaves time for a late second payment to show before counting.
  RunFrames(2);
  EXPECT_EQ(caller->paid(*this) - before, answer->pays ? 1 : 0) << "paid only for the reward, and once";
  EXPECT_TRUE(bridge.videos.empty()) << "every video has had its answer";

  if (!answer->pays) {
    // The NoneReady case had switched this off.
    bridge.videoReady = true;
    tap();
    RunFrames(0.3);
    EXPECT_EQ(bridge.videos.size(), 1u) << "the next tap asks again";
    bridge.AnswerVideo("AdReward");
    RunFrames(2);
    // Still measured from the first reading, so a total of 1 also shows that the failed video
    // added nothing.
    EXPECT_EQ(caller->paid(*this) - before, 1) << "and that video pays";
  }
}

INSTANTIATE_TEST_SUITE_P(CallersAndAnswers, RewardVideoCallersTest,
                         testing::Combine(testing::ValuesIn(kCallers), testing::ValuesIn([] {
                                            // Pointers into the static table stay valid for the
                                            // whole run. Five callers and five answers make 25
                                            // tests.
                                            std::vector<const Answer*> all;
                                            for (const Answer& a : kAnswers) all.push_back(&a);
                                            return all;
                                          }())),
                         [](const testing::TestParamInfo<RewardVideoCallersTest::ParamType>& param) {
                           // Gives names such as LuckCard_Rewarded.
                           return std::string(std::get<0>(param.param)->name) + "_" + std::get<1>(param.param)->name;
                         });
