// The scratch-card view from its shipped template: which panel shows and whether a prize is
// drawn, the winning cells' icons and the finish by prize level, the themes in turn, the prize
// kept when the program dies between the finish and the counters, one video per unlock, and
// the counters' texts.
#include "engine/input/InputDispatcher.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSetup.h"
#include "scratch/EraseProgress.h"
#include "scratch/MoxScratchCardView.h"
#include "scratch/ScratchCard.h"
#include "scratch/ScratchCardManager.h"
#include "scratch/ScratchCardUI.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/platform/NativeMessages.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "sdk/infra/SDKUIManager.h"
#include "tests/scratch/ScratchTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine::money_literals;

using namespace Mox::SDK;
using scratchtest::Json;
using scratchtest::TableJson;
using Panel = ScratchCardUI::Panel;

namespace {

// Scene path of the open view. Part() puts it before the paths it is given, so the tests name
// nodes from below the view's root.
constexpr const char* kView = "MoxSDK/Views/ScratchCardView";
// Atlas prefix of the sprite names that CellSprite() returns for prize icons.
constexpr const char* UI = "Atlas/ScratchUI#";

// Videos are always ready; their answers come when the test sends them.
class VideoPlatform : public PlatformEditor {
 public:
  // Scene names of the videos asked for, in order; its size tells how many requests got through.
  std::vector<std::string> shown;
  // Id under which the latest request's callback is bound. Answer() does not clear it, so a second
  // answer goes to the same id, as a repeated native message would.
  std::string lastId;
  bool IsRewardVideoReady() override { return true; }
  // Keeps the callback without calling it, so the request stays open until the test calls
  // Answer(). That gap is what the double-tap test needs.
  void ShowRewardVideoAd(const std::string& sceneName, TextCallback callback) override {
    shown.push_back(sceneName);
    lastId = SDKStartup::instance()->bindCallBack(std::move(callback));
  }
  // Takes the route of a real native reply: the id, a bar and the payload in one message, which
  // leads back to the bound callback.
  void Answer(const std::string& payload) {
    NativeMessages::Instance().Send("MoxSDK", "SDKCallBack", lastId + "|" + payload);
  }
};

// Fixture for the view's tests. StartWith() stores a record and starts the models from it, Open()
// shows the view on that state, and Finish() scratches the card; the tests then read the view, the
// model and the balances.
class ViewTest : public scratchtest::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    SDKModelsSetup::Install();
    ScratchSetup::Install();
    engine::InstallUi(app);
    // Install() takes ownership, so platform is a borrowed pointer for reading requests and
    // sending answers. The cast holds because the returned object is the VideoPlatform just handed
    // over.
    platform = static_cast<VideoPlatform*>(&NativePlatform::Install(std::make_unique<VideoPlatform>()));
  }
  // Stores a record over the new one's values, then starts the models with the shipped table.
  void StartWith(const Json& record) {
    engine::Preferences::SetString(MoxScratchCardModel::kDataKey, record.dump());
    StartShipped();
  }
  ScratchCardUI* Open() {
    SDKUIManager::Instance().Show(MoxSdkUIType::ScratchCard);
    engine::SceneObject* view = SDKUIManager::Instance().GetView(MoxSdkUIType::ScratchCard);
    EXPECT_NE(view, nullptr);
    // One frame runs before the component is handed out, so the tests look at the view after its
    // first update.
    Frame();
    // A missing view has been reported but does not stop the test, so the caller may get nullptr
    // and should check it.
    return view ? view->GetComponent<ScratchCardUI>() : nullptr;
  }
  void Frame() { app.Step(1.0 / 60); }
  static engine::SceneObject* Part(const std::string& path) {
    return engine::SceneObject::FindPath(std::string(kView) + "/" + path);
  }
  // Scratches the whole cover with one finger until the card finishes.
  void Finish() {
    // The finger goes down, the cover is filled in one go, a frame lets the view react, and then
    // the finger is lifted. The card therefore finishes while it is still being touched.
    ScratchCard* card = Part("Game/Card/Cover")->GetComponent<ScratchCard>();
    engine::PointerEventData e;
    e.position = Part("Game/Card/Cover")->WorldCenter();
    card->OnPointerDown(e);
    card->FillInstantly();
    Frame();
    card->OnPointerUp(e);
  }
  // Builds a pending prize in the form of the stored record, with the enums as numbers, so a test
  // can choose the level and type instead of leaving them to a random draw.
  static Json Prize(RewardLevel level, ScratchCardRewardType type, double value) {
    return {{"maxReward", 50000},
            {"scratchCardType", 1},
            {"rewardType", static_cast<int>(type)},
            {"rewardLevel", static_cast<int>(level)},
            {"rewardValue", value},
            {"cardId", 1}};
  }

  VideoPlatform* platform = nullptr;
};

}  // namespace

TEST_F(ViewTest, ThePanelFollowsTheCardsTheFreeScratchesAndTheDaysLimit) {
  struct Case {
    const char* what;
    Json record;
    Panel panel;
    bool prizeDrawn;
  };
  // A prize is drawn in the Game case alone. The last case still has cards and free scratches, so
  // it shows that the day's limit comes before both.
  const Case cases[] = {
      {"no card", {{"cardAmount", 0}}, Panel::PlayGame, false},
      {"cards, free scratches", {{"cardAmount", 2}, {"freeTimes", 2}}, Panel::Game, true},
      {"cards, no free scratch", {{"cardAmount", 2}, {"freeTimes", 0}}, Panel::Video, false},
      {"the day's limit reached", {{"cardAmount", 2}, {"freeTimes", 2}, {"todayTimes", 30}}, Panel::Lock, false},
  };
  for (const Case& c : cases) {
    StartWith(c.record);
    ScratchCardUI* ui = Open();
    ASSERT_NE(ui, nullptr) << c.what;
    EXPECT_EQ(ui->CurrentPanel(), c.panel) << c.what;
    // The view and the model must agree: a prize in the model behind a locked panel would mean
    // that a draw was spent too early.
    EXPECT_EQ(ui->rewardModel().has_value(), c.prizeDrawn) << c.what;
    EXPECT_EQ(model().data().pendingReward.has_value(), c.prizeDrawn) << c.what;
    // Closed, with a frame to follow, so the next case opens the view on its own record.
    SDKUIManager::Instance().Close(MoxSdkUIType::ScratchCard);
    Frame();
  }
}

TEST_F(ViewTest, WinningCellsAndTheFinishFollowThePrizeLevel) {
  struct Case {
    RewardLevel level;
    ScratchCardRewardType type;
    std::vector<std::string> icons;  // of the winning cells, in the order drawn
    int fireworks;
    const char* sound;
  };
  // The number of big icons tells the level: three for a first prize, two for a second, one for a
  // third, with small icons in the rest of the three winning cells.
  const std::string coinBig = std::string(UI) + "prize_coin_big", coinSmall = std::string(UI) + "prize_coin_small";
  const std::string cashBig = std::string(UI) + "prize_cash_big", cashSmall = std::string(UI) + "prize_cash_small";
  const Case cases[] = {
      {RewardLevel::First, ScratchCardRewardType::Gold, {coinBig, coinBig, coinBig}, 2, "victory"},
      {RewardLevel::Second, ScratchCardRewardType::USD, {cashBig, cashBig, cashSmall}, 0, "win"},
      {RewardLevel::Third, ScratchCardRewardType::USD, {cashBig, cashSmall, cashSmall}, 1, "add"},
  };
  for (const Case& c : cases) {
    const double value = c.type == ScratchCardRewardType::Gold ? 2000 : 1.5;
    // The stored prize is pending when the view opens, so the view shows this one and makes no new
    // draw.
    StartWith({{"cardAmount", 3}, {"freeTimes", 3}, {"pendingReward", Prize(c.level, c.type, value)}});
    // Balances are read before the view opens, so a payment at any point from here on is seen.
    const double coin = user().coin();
    const engine::Money cash = user().cash();
    ScratchCardUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->WinningCells().size(), 3u);
    std::vector<std::string> icons;
    for (int cell : ui->WinningCells()) icons.push_back(ui->CellSprite(cell));
    EXPECT_EQ(icons, c.icons);
    // Cells are numbered from 1 to 9. Three win, and the other six must show filler icons, or the
    // card would seem to hold more prizes than it pays.
    for (int cell = 1; cell <= 9; ++cell)
      if (std::find(ui->WinningCells().begin(), ui->WinningCells().end(), cell) == ui->WinningCells().end()) {
        EXPECT_NE(ui->CellSprite(cell).find("fill_"), std::string::npos) << "cell " << cell << " is a filler";
      }
    EXPECT_EQ(ui->needFirework(), c.level != RewardLevel::Second);
    // The settlement shows the part for the prize's type on first and second prizes; for a third
    // prize neither part is active.
    EXPECT_EQ(Part("Settlement/Gold")->ActiveSelf(),
              c.level != RewardLevel::Third && c.type == ScratchCardRewardType::Gold);
    EXPECT_EQ(Part("Settlement/USD")->ActiveSelf(),
              c.level != RewardLevel::Third && c.type == ScratchCardRewardType::USD);

    Finish();
    EXPECT_EQ(ui->FireworksStarted(), c.fireworks);
    EXPECT_EQ(ui->LastSound(), c.sound);
    for (int cell : ui->WinningCells()) EXPECT_TRUE(Part("Game/Card/Lights/" + std::to_string(cell))->ActiveSelf());
    // One frame after the scratch the full amount is already in the balance, before any counter
    // has moved.
    EXPECT_DOUBLE_EQ(user().coin() - coin, c.type == ScratchCardRewardType::Gold ? value : 0) << "paid at the finish";
    EXPECT_EQ(user().cash() - cash, c.type == ScratchCardRewardType::USD ? 1.5_cash : 0_cash);
    // 4 seconds in steps of 1/30 are 120 updates, enough for the whole sequence to end, as Busy()
    // confirms next.
    app.RunFor(4, 1.0 / 30);  // pop-up, flight, counters, card change
    EXPECT_FALSE(ui->Busy());
    EXPECT_EQ(model().cardAmount(), 2);
    EXPECT_DOUBLE_EQ(user().coin() - coin, c.type == ScratchCardRewardType::Gold ? value : 0) << "paid once";
    EXPECT_TRUE(Part("Game/Card/Cover")->GetComponent<ScratchCard>()->isStart) << "the next card can be scratched";
    SDKUIManager::Instance().Close(MoxSdkUIType::ScratchCard);
    Frame();
  }
}

TEST_F(ViewTest, ThemesRotateWithTheDaysCards) {
  // Three cards are used and there are three themes, so the index is 3 % 3 = 0. Finishing this
  // card makes it 4 % 3 = 1.
  StartWith({{"cardAmount", 5}, {"freeTimes", 5}, {"todayTimes", 3}});
  ScratchCardUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->BgIcons.size(), 3u);
  EXPECT_EQ(ui->CurrentBg(), ui->BgIcons[0].Bg) << "the fourth card of the day uses the first theme";
  Finish();
  // The theme changes together with the card, so the closing sequence has to run out first.
  app.RunFor(4, 1.0 / 30);
  EXPECT_EQ(ui->CurrentBg(), ui->BgIcons[1].Bg);
}

TEST_F(ViewTest, APrizeIsKeptWhenTheProgramDiesBeforeTheCountersCountUp) {
  StartWith({{"cardAmount", 2},
             {"freeTimes", 2},
             {"pendingReward", Prize(RewardLevel::Second, ScratchCardRewardType::Gold, 4000)}});
  const double coin = user().coin();
  ASSERT_NE(Open(), nullptr);
  // No time is run after this, so the sequence that counts the counters up is cut off as if the
  // program had ended.
  Finish();
  // The next run reads only what storage holds.
  MoxUserModel balances;
  // New model objects share nothing in memory with the ones the view used, so what they report was
  // already stored at the finish.
  balances.Initialize();
  MoxScratchCardModel cards;
  cards.Initialize();
  EXPECT_DOUBLE_EQ(balances.coin(), coin + 4000);
  // One of the 2 cards is used. Without this in the store the next run would offer the paid card
  // again.
  EXPECT_EQ(cards.cardAmount(), 1);
  EXPECT_FALSE(cards.data().pendingReward) << "the used card's prize is not given again";
}

TEST_F(ViewTest, ASecondTapOnUnlockWhileTheVideoLoadsAsksForNoSecondVideo) {
  StartWith({{"cardAmount", 2}, {"freeTimes", 0}});
  ScratchCardUI* ui = Open();
  ASSERT_EQ(ui->CurrentPanel(), Panel::Video);
  engine::Button* unlock = Part("Video/BtnUnlock")->GetComponent<engine::Button>();
  unlock->Press();
  // No answer has been sent yet, so the first request is still open when this second tap arrives.
  unlock->Press();
  Frame();
  EXPECT_EQ(platform->shown, (std::vector<std::string>{"SDK-刮刮卡"}));
  platform->Answer("AdReward");
  Frame();
  EXPECT_EQ(ui->CurrentPanel(), Panel::Game);
  // Until the reward came the Video panel was shown with no prize drawn; the draw belongs to the
  // unlock.
  EXPECT_TRUE(ui->rewardModel().has_value()) << "the prize is drawn once the video is earned";
  EXPECT_GT(model().data().freeTimes, 0);
}

TEST_F(ViewTest, AnUnlockVideoThatDoesNotPayLeavesTheCardLockedAndTheNextTapAsksAgain) {
  struct Case {
    std::vector<const char*> answers;
    bool unlocks;
  };
  // AdReward alone decides. AdHidden after it must not take the unlock back, and AdHidden without
  // it means the video closed with nothing earned.
  const std::vector<Case> cases = {
      {{"AdShown", "AdReward", "AdHidden"}, true},
      {{"AdShown", "AdHidden"}, false},
      {{"AdShownFailed"}, false},
      {{"AdLoadFailed"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.back());
    StartWith({{"cardAmount", 2}, {"freeTimes", 0}});
    ScratchCardUI* ui = Open();
    ASSERT_EQ(ui->CurrentPanel(), Panel::Video);
    engine::Button* unlock = Part("Video/BtnUnlock")->GetComponent<engine::Button>();
    // The same platform serves all cases, so old requests are cleared for the count of 2 below:
    // the first tap and the one after the failure.
    platform->shown.clear();
    unlock->Press();
    Frame();
    for (const char* state : c.answers) platform->Answer(state);
    // lastId still names the answered request, so this repeat goes to a callback whose work is
    // done.
    platform->Answer(c.answers.back());  // an answer repeated by the native side changes nothing
    Frame();
    EXPECT_EQ(ui->CurrentPanel(), c.unlocks ? Panel::Game : Panel::Video);
    EXPECT_EQ(model().data().freeTimes > 0, c.unlocks) << "unlocked only by the reward";
    // If the wait stayed set after a failure, later taps would be ignored and the card could not
    // be unlocked.
    EXPECT_FALSE(ui->VideoRequested()) << "whatever the answer, the wait is over";
    if (!c.unlocks) {
      unlock->Press();
      Frame();
      EXPECT_EQ(platform->shown.size(), 2u) << "the next tap asks again";
      // Shows that the second request is a working one: its reward unlocks the card although the
      // first attempt failed.
      platform->Answer("AdReward");
      Frame();
      EXPECT_EQ(ui->CurrentPanel(), Panel::Game);
    }
    SDKUIManager::Instance().Close(MoxSdkUIType::ScratchCard);
    Frame();
  }
}

TEST_F(ViewTest, CountersShowNoNegativeCoinsAndCashWithItsDecimals) {
  StartWith({{"cardAmount", 1}, {"freeTimes", 1}});
  ScratchCardUI* ui = Open();
  // The balance here is set straight on the counters, which hold a negative amount at 0 for
  // display.
  ui->SetMoney(-5, 1.24_cash);
  EXPECT_EQ(Part("Top/Gold/Value")->GetComponent<engine::Label>()->GetText(), "0");
  // Searches for the digits instead of comparing the whole text, so a currency sign around them
  // does not matter.
  EXPECT_NE(Part("Top/USD/Value")->GetComponent<engine::Label>()->GetText().find("1.24"), std::string::npos);
  // The signs are swapped: cash is the negative one now, and no minus may appear anywhere in its
  // text.
  ui->SetMoney(1234567, -2_cash);
  EXPECT_EQ(Part("Top/USD/Value")->GetComponent<engine::Label>()->GetText().find('-'), std::string::npos);
}
