// Each player action that moves value, tried as a kill would try it: the whole game (controllers,
// level host, views, the SDK's user, cash-out, scratch-card and slot models) runs over a store
// that keeps a copy of everything at every commit, and for each commit the action made a fresh
// game is loaded from that copy. What the player holds - coins, cash (with the cash held by
// started gears and the SDK slot's unpaid prize), tickets, scratch cards - together with the
// records that say what was spent or won (level counts, claims, gear states) must read as
// before the action or after it, never in between and never twice; and once the action is
// over, everything it wrote is durable.
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/WallClock.h"
#include "game/bingo/BigWinView.h"
#include "game/economy/CurrencyTicket.h"
#include "game/features/flybox/FlyBoxRewardView.h"
#include "game/features/luckycard/LuckCardItem.h"
#include "game/features/luckycard/LuckCardView.h"
#include "game/features/luckyslot/LuckySlotView.h"
#include "game/features/mainview/MainView.h"
#include "game/features/shop/ShopItem.h"
#include "game/features/shop/ShopView.h"
#include "game/features/signin/SigninCtrl.h"
#include "game/features/tasks/TaskCtrl.h"
#include "scratch/MoxScratchCardConfig.h"
#include "scratch/MoxScratchCardModel.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "sdk/slot/MoxSlotModel.h"
#include "tests/game/bingo/PlayFixture.h"
#include "tests/support/CommitCopyStore.h"
#include "tests/support/NextRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace engine::money_literals;

class ActionCommitTest;

namespace {

using Mox::SDK::GearsState;
using Mox::SDK::MoxScratchCardModel;
using Mox::SDK::MoxSlotModel;
using Mox::SDK::MoxUserModel;
using Mox::SDK::MoxWithdrawConfig;
using Mox::SDK::MoxWithdrawModel;
using Values = testsupport::CommitCopyStore::Values;

constexpr int64_t kHourMs = 3600 * 1000;
constexpr int kTimedGear = 2;  // shipped table: 2 cash, one bingo game within 24 hours
constexpr int kQueueGear = 1;  // shipped table: 1 cash, no conditions (queues at once)
constexpr int kVideoGear = 3;  // shipped table: 100 cash, five watched videos

// What a fresh game loaded from one copy of the store holds.
struct Holdings {
  double coins = 0;
  engine::Money cash;  // the balance, the cash of started gears and the slot's unpaid cash
  int tickets = 0;
  int scratchCards = 0;
  std::string marks;  // the counts and claims that record what was spent or won

  bool operator==(const Holdings&) const = default;
};

std::string Describe(const Holdings& h) {
  return fmt::format("coins {} cash {} tickets {} scratch cards {} | {}", h.coins, h.cash.Text(), h.tickets,
                     h.scratchCards, h.marks);
}

// The members `names` of the JSON record stored under `key`, as text.
std::string Members(const Values& values, const char* key, std::initializer_list<const char*> names) {
  auto it = values.find(key);
  if (it == values.end()) return "-";
  const auto* text = std::get_if<std::string>(&it->second);
  const nlohmann::json j = nlohmann::json::parse(text ? *text : "", nullptr, false);
  if (!j.is_object()) return "unreadable";
  nlohmann::json picked = nlohmann::json::object();
  for (const char* name : names)
    if (j.contains(name)) picked[name] = j[name];
  return picked.dump();
}

std::string Marks(const Values& v) {
  std::string gears = "-";
  if (auto it = v.find(std::string(MoxWithdrawModel::kDataKey)); it != v.end()) {
    const auto* text = std::get_if<std::string>(&it->second);
    const nlohmann::json j = nlohmann::json::parse(text ? *text : "", nullptr, false);
    gears.clear();
    if (j.is_object() && j.contains("gears"))
      for (const auto& [id, g] : j["gears"].items())
        gears += fmt::format("{}:{}/{}/{}/{} ", id, g.value("state", -1), g.value("conditionsId", -1),
                             g.value("condition", -1), g.value("ranking", -1));
    if (j.is_object()) gears += fmt::format("times {} spins {}", j.value("withdrawTimes", -1), j.value("spinTime", -1));
  }
  return fmt::format("level {} | user {} | signin {} | task {} | box {} | gears {} | slot {} | scratch {}",
                     Members(v, "LevelModel", {"startTimes", "finishTimes", "pass", "cashReceive"}),
                     Members(v, "UserModel", {"flybox"}), Members(v, "SigninModel", {"record"}),
                     Members(v, "TaskModel", {"receive", "finshTimes"}),
                     Members(v, "OnlineBoxModel", {"record", "gameTimes"}), gears,
                     Members(v, std::string(MoxSlotModel::kDataKey).c_str(), {"unpaid", "spinTimes"}),
                     Members(v, std::string(MoxScratchCardModel::kDataKey).c_str(), {"totalTimes", "cardAmount"}));
}

// The native side: videos wait for the test's answer.
class VideoBridge : public playtest::RecordingBridge {
 public:
  std::vector<TextCallback> videos;
  bool IsRewardVideoReady() override { return true; }
  void ShowRewardVideoAd(const std::string&, TextCallback callback) override { videos.push_back(std::move(callback)); }
  // The oldest waiting video pays.
  void Reward() {
    ASSERT_FALSE(videos.empty()) << "a video was asked for";
    TextCallback cb = std::move(videos.front());
    videos.erase(videos.begin());
    cb("AdReward");
  }
};

// One player action: `prepare` brings the game to the moment before it (its writes are
// committed before the action starts), `act` plays it to its end.
struct Action {
  const char* name;
  std::function<void(ActionCommitTest&)> prepare;
  std::function<void(ActionCommitTest&)> act;
};
void PrintTo(const Action& action, std::ostream* os) { *os << action.name; }

}  // namespace

class ActionCommitTest : public playtest::PlayTest, public ::testing::WithParamInterface<Action> {
 public:
  // The game's helpers, for the table of actions.
  using PlayTest::model;
  using PlayTest::RunFor;
  using PlayTest::RunUntil;
  using PlayTest::StartLevel;
  using PlayTest::user;
  using PlayTest::ViewOf;

  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    wallMs_ = engine::WallClock::FromLocal({2026, 3, 10}, 12, 0, 0);
    engine::WallClock::SetSource([this] { return wallMs_; });
    video = static_cast<VideoBridge*>(&Mox::SDK::NativePlatform::Install(std::make_unique<VideoBridge>()));
    bridge = video;
    LevelRewardVideo::SetFunction(nullptr);  // the level's videos go through the SDK as in the game
    auto ask = Mox::SDK::SDKModules::Get().canEvaluation;
    Mox::SDK::SDKModelsSetup::Install();  // the cash-out completions reach the real model
    Mox::SDK::SDKModules::Get().canEvaluation = ask;
    MoxWithdrawConfig::Instance().Initialize();
    Mox::SDK::MoxScratchCardConfig::Instance().Initialize();
    Mox::SDK::MoxSlotConfig::Instance().Initialize();
    store_.emplace();
    InitializeSdkModels();
    engine::Preferences::Flush();
  }
  void TearDown() override {
    store_.reset();
    engine::WallClock::SetSource(nullptr);
    PlayTest::TearDown();
  }

  // ---- the world -----------------------------------------------------------------------------
  static void InitializeSdkModels() {
    MoxUserModel::Instance().Initialize();
    MoxWithdrawModel::Instance().Initialize();
    MoxScratchCardModel::Instance().Initialize();
    MoxSlotModel::Instance().Initialize();
  }
  // A fresh game loaded from `values`: its own services and application with the SDK models and
  // the game's user model read from a store that holds just these values.
  static Holdings Load(const Values& values) {
    Holdings h;
    auto previous = engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>(values));
    {
      testsupport::NextRun restartGame;
      engine::Application restart(std::make_unique<engine::SteppedClockSource>());
      InitializeSdkModels();
      {
        auto user = Mox::CreateModel<UserModel>();
        h.tickets = user->ticket();
      }
      MoxUserModel& sdkUser = MoxUserModel::Instance();
      h.coins = sdkUser.coin();
      h.cash = sdkUser.cash();
      for (const auto& gear : MoxWithdrawConfig::Instance().config().Withdraws) {
        const auto info = MoxWithdrawModel::Instance().GetGearsData(gear.Id);
        if (info && info->state != GearsState::NotUnlock) h.cash += gear.Cash;
      }
      const auto& slot = MoxSlotModel::Instance().data;
      if (slot.unpaid) {
        for (size_t i = 0; i < slot.unpaidTypes.size() && i < slot.unpaidRewards.size(); ++i) {
          if (slot.unpaidTypes[i][0] == static_cast<int>(Mox::SDK::MoxRewardType::Cash))
            h.cash += slot.unpaidRewards[i];
          else
            h.coins += static_cast<double>(slot.unpaidRewards[i].WholeTruncated());
        }
      }
      h.scratchCards = MoxScratchCardModel::Instance().cardAmount();
    }
    engine::Preferences::Install(std::move(previous));
    h.marks = Marks(values);
    return h;
  }

  // ---- helpers for the actions ---------------------------------------------------------------
  template <class T>
  T* Show(const char* name, std::function<void(T*)> setup = nullptr) {
    Mox::UIManager::Instance().Show<T>(name, [setup](T* view) {
      if (view && setup) setup(view);
    });
    RunFor(0.6);
    T* view = ViewOf<T>(name);
    EXPECT_NE(view, nullptr) << name;
    return view;
  }
  // Puts a reward of `type` on an unmarked cell of the first card and lets its number be drawn.
  CellData* RewardCell(CellRewardType type) {
    for (auto& column : model().cards[0].cells)
      for (CellData& cell : column)
        if (!cell.IsMarked() && cell.rewardType == CellRewardType::None) {
          cell.rewardType = type;
          model().matchs.push_back(cell.number);
          return &cell;
        }
    ADD_FAILURE() << "no free cell";
    return nullptr;
  }
  void TapCell(const CellData* cell) {
    engine::SceneObject* go = engine::SceneObject::FindPath(CellPath(0, cell->number));
    ASSERT_NE(go, nullptr) << CellPath(0, cell->number);
    go->GetComponent<engine::Button>()->Press();
  }
  void Wall(int64_t shiftMs) { wallMs_ += shiftMs; }
  // Starts a cash-out gear, so that the completions the action counts write its record too.
  void StartGear(int id) {
    SdkUser().SetCash(SdkUser().cash() + 150_cash);
    ASSERT_TRUE(Withdraw().WithdrawGears(id, Mox::SDK::WithdrawMode::ModeOne));
  }
  static MoxUserModel& SdkUser() { return MoxUserModel::Instance(); }
  static MoxWithdrawModel& Withdraw() { return MoxWithdrawModel::Instance(); }

  testsupport::CommitCopyStore& store() { return **store_; }
  VideoBridge* video = nullptr;
  CellData* cell = nullptr;
  ShopItem* offer = nullptr;

 private:
  std::optional<testsupport::ScopedCommitCopyStore> store_;
  int64_t wallMs_ = 0;
};

namespace {

ShopItem* OfferOf(ShopView* shop, ShopConfig::CostType type) {
  for (const auto& h : shop ? shop->items() : std::vector<engine::Handle<ShopItem>>{})
    if (ShopItem* item = h.Get(); item && item->type() == type) return item;
  ADD_FAILURE() << "no offer of that kind";
  return nullptr;
}

const Action kActions[] = {
    {"LevelStart",
     [](ActionCommitTest& t) {
       t.user().SetTicket(5);
       t.Show<MainView>("MainView");
     },
     [](ActionCommitTest& t) {
       t.ViewOf<MainView>("MainView")->OnClickPlayaGame();
       t.RunFor(0.2);  // the tickets' spend animation still plays
     }},
    // Once the spend has played, the level opens and counts a step of the daily bingo task.
    {"LevelOpen",
     [](ActionCommitTest& t) {
       t.user().SetTicket(5);
       t.Show<MainView>("MainView")->OnClickPlayaGame();
       t.RunFor(0.2);
     },
     [](ActionCommitTest& t) {
       t.RunFor(1.5);
       ASSERT_NE(t.ViewOf<LevelView>("LevelView"), nullptr);
     }},
    {"CashCell",
     [](ActionCommitTest& t) {
       t.StartLevel(LevelMode::CardByOne);
       t.cell = t.RewardCell(CellRewardType::Cash);
     },
     [](ActionCommitTest& t) {
       t.TapCell(t.cell);
       t.RunFor(3);
     }},
    {"ScratchCardCell",
     [](ActionCommitTest& t) {
       t.StartLevel(LevelMode::CardByOne);
       t.cell = t.RewardCell(CellRewardType::ScratchCard);
     },
     [](ActionCommitTest& t) {
       t.TapCell(t.cell);
       t.RunFor(3);
     }},
    // The level's end: its counts and its base reward, with the claim that follows.
    {"Settlement", [](ActionCommitTest& t) { t.StartGear(kTimedGear); },
     [](ActionCommitTest& t) {
       t.Show<SettleView>("SettleView")->OnClickReceive();
       t.RunFor(3);
     }},
    {"SettlementVideo",
     [](ActionCommitTest& t) {
       t.StartGear(kVideoGear);
       t.Show<SettleView>("SettleView");
     },
     [](ActionCommitTest& t) {
       t.ViewOf<SettleView>("SettleView")->OnClickDoubleReceive();
       t.video->Reward();
       t.RunFor(3);
     }},
    {"WheelPrizeCash",
     [](ActionCommitTest& t) {
       t.Show<BigWinView>("BigWinView", [](BigWinView* v) { v->SetParams(TurntablePrize{1, 3, 2, "", ""}); });
     },
     [](ActionCommitTest& t) {
       t.ViewOf<BigWinView>("BigWinView")->OnClickClose();
       t.RunFor(3);
     }},
    {"WheelPrizeTicketsDoubled",
     [](ActionCommitTest& t) {
       t.StartGear(kVideoGear);
       t.Show<BigWinView>("BigWinView", [](BigWinView* v) { v->SetParams(TurntablePrize{1, 2, 3, "", ""}); });
     },
     [](ActionCommitTest& t) {
       t.ViewOf<BigWinView>("BigWinView")->OnClickDouble();
       t.video->Reward();
       t.RunFor(3);
     }},
    {"ShopCoinPurchase",
     [](ActionCommitTest& t) {
       t.user().SetCoin(100000);
       t.offer = OfferOf(t.Show<ShopView>("ShopView"), ShopConfig::CostType::Coin);
     },
     [](ActionCommitTest& t) {
       t.offer->OnClickBuy();
       t.RunFor(3);
     }},
    {"ShopVideoTickets",
     [](ActionCommitTest& t) {
       t.StartGear(kVideoGear);
       t.offer = OfferOf(t.Show<ShopView>("ShopView"), ShopConfig::CostType::Video);
     },
     [](ActionCommitTest& t) {
       t.offer->OnClickBuy();
       t.video->Reward();
       t.RunFor(3);
     }},
    {"TicketRecovery", [](ActionCommitTest& t) { t.user().SetTicket(0); },
     [](ActionCommitTest& t) {
       t.RunFor(ConfigManager::Instance().systemConfig().TicketRecoveryInterval.Value + 0.5);
     }},
    {"SignIn", [](ActionCommitTest&) {},
     [](ActionCommitTest&) {
       SigninCtrl* ctrl = SigninCtrl::Get();
       const int day = ctrl->model().getSigninDay();  // today's place in the calendar, from 0
       ASSERT_TRUE(ctrl->ClaimDay(ConfigManager::Instance().signin().configs.at(static_cast<size_t>(day))));
     }},
    // The make-up path: a day claimed when a video pays (here today's, whose claim is the same).
    {"SignInByVideo", [](ActionCommitTest& t) { t.StartGear(kVideoGear); },
     [](ActionCommitTest& t) {
       Mox::SDK::MoxSDKHelper::Instance().showRewardVideoAd("test", [] {
         SigninCtrl* ctrl = SigninCtrl::Get();
         const int day = ctrl->model().getSigninDay();
         EXPECT_TRUE(ctrl->ClaimDay(ConfigManager::Instance().signin().configs.at(static_cast<size_t>(day))));
       });
       t.video->Reward();
     }},
    {"TaskClaim",
     [](ActionCommitTest&) {
       const auto& task = ConfigManager::Instance().task().configs.at(0);
       for (int i = 0; i < task.Conditions; ++i) TaskCtrl::Get()->RecordBingoTimes(1);
     },
     [](ActionCommitTest&) {
       ASSERT_NE(TaskCtrl::Get()->ClaimTask(ConfigManager::Instance().task().configs.at(0)), nullptr);
     }},
    {"FlyBox",
     [](ActionCommitTest& t) {
       t.StartGear(kVideoGear);
       t.Show<FlyBoxRewardView>("FlyBoxRewardView");
     },
     [](ActionCommitTest& t) {
       t.ViewOf<FlyBoxRewardView>("FlyBoxRewardView")->OnClickReceive();
       t.video->Reward();
       t.RunFor(3);
     }},
    {"LuckyCard",
     [](ActionCommitTest& t) {
       t.StartGear(kVideoGear);
       LuckCardView* view = t.Show<LuckCardView>("LuckCardView");
       ASSERT_NE(view, nullptr);
       view->isFree = false;  // the paid turn: a video, then the win
       ASSERT_TRUE(t.RunUntil([view] { return view->shuffled(); }, 10));
     },
     [](ActionCommitTest& t) {
       LuckCardView* view = t.ViewOf<LuckCardView>("LuckCardView");
       CardItem* card = view->items.at(0).Get();
       view->OnCardOpen(card, card->data);
       t.video->Reward();
       t.RunFor(4);
     }},
    {"LuckySlotRewards",
     [](ActionCommitTest& t) {
       t.Show<SlotRewardView>("SlotRewardView", [](SlotRewardView* v) {
         v->SetParams({SlotResult{1, 0_cash}, {2, 1.25_cash}, {3, 0_cash}});
       });
     },
     [](ActionCommitTest& t) {
       t.ViewOf<SlotRewardView>("SlotRewardView")->OnClickClose();
       t.RunFor(3);
     }},
    {"SdkSlotPay",
     [](ActionCommitTest&) {
       MoxSlotModel::Instance().SetUnpaid(
           {{static_cast<int>(Mox::SDK::MoxRewardType::Cash), 1}, {static_cast<int>(Mox::SDK::MoxRewardType::Coin), 2}},
           {1.5_cash, 40_cash});
     },
     [](ActionCommitTest&) {
       MoxSlotModel::Instance().PayRewards({Mox::SDK::MoxRewardType::Cash, Mox::SDK::MoxRewardType::Coin},
                                           {1.5_cash, 40_cash});
     }},
    {"ScratchCardPrize",
     [](ActionCommitTest&) {
       MoxScratchCardModel& cards = MoxScratchCardModel::Instance();
       cards.SetCardAmount(2);
       ASSERT_TRUE(cards.GetReward());
     },
     [](ActionCommitTest&) { (void)MoxScratchCardModel::Instance().CompleteCard(); }},
    {"CashOutStart", [](ActionCommitTest& t) { t.SdkUser().SetCash(5_cash); },
     [](ActionCommitTest& t) { ASSERT_TRUE(t.Withdraw().WithdrawGears(kTimedGear, Mox::SDK::WithdrawMode::ModeOne)); }},
    {"GearReset",
     [](ActionCommitTest& t) {
       t.SdkUser().SetCash(5_cash);
       ASSERT_TRUE(t.Withdraw().WithdrawGears(kTimedGear, Mox::SDK::WithdrawMode::ModeOne));
     },
     [](ActionCommitTest& t) { t.Withdraw().ResetGears(kTimedGear); }},
    {"ExpiredConditionCheckReset",
     [](ActionCommitTest& t) {
       t.SdkUser().SetCash(5_cash);
       ASSERT_TRUE(t.Withdraw().WithdrawGears(kTimedGear, Mox::SDK::WithdrawMode::ModeOne));
       t.Wall(25 * kHourMs);
     },
     [](ActionCommitTest& t) { t.Withdraw().CheckReset(); }},
    {"ConditionCredit",
     [](ActionCommitTest& t) {
       t.SdkUser().SetCash(5_cash);
       ASSERT_TRUE(t.Withdraw().WithdrawGears(kTimedGear, Mox::SDK::WithdrawMode::ModeOne));
     },
     [](ActionCommitTest&) { Mox::SDK::SDKModules::Get().completionConditions(0); }},
    {"Accelerate",
     [](ActionCommitTest& t) {
       t.SdkUser().SetCash(5_cash);
       ASSERT_TRUE(t.Withdraw().WithdrawGears(kQueueGear, Mox::SDK::WithdrawMode::ModeOne));
     },
     [](ActionCommitTest& t) { (void)t.Withdraw().ElevateRank(kQueueGear, true); }},
};

}  // namespace

TEST_P(ActionCommitTest, ARestartFromAnyCommitFindsTheActionWholeOrNotAtAll) {
  const Action& action = GetParam();
  action.prepare(*this);
  ASSERT_FALSE(HasFatalFailure());
  engine::Preferences::Flush();
  const Holdings before = Load(store().Durable());
  const size_t first = store().Commits().size();

  action.act(*this);
  ASSERT_FALSE(HasFatalFailure());
  const Holdings after = Load(store().Live());
  EXPECT_EQ(Load(store().Durable()), after) << "everything the action wrote is committed by its end";
  EXPECT_NE(after, before) << "the action changed nothing: " << Describe(after);
  const size_t commits = store().Commits().size() - first;
  EXPECT_EQ(commits, 1u) << "one player action, one commit";
  for (size_t i = first; i < store().Commits().size(); ++i) {
    const Holdings seen = Load(store().Commits()[i]);
    EXPECT_TRUE(seen == before || seen == after)
        << "a restart from commit " << i - first + 1 << " of " << commits << " finds\n  " << Describe(seen)
        << "\nbefore\n  " << Describe(before) << "\nafter\n  " << Describe(after);
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionCommitTest, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& p) { return std::string(p.param.name); });
