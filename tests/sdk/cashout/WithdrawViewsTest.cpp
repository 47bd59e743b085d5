// The cash-out views over the real templates: the gear cards in each state and in two
// languages, the channel buttons, the account form, the two announcements, and the
// accelerate game's spins, lights, results and reset.
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSetup.h"
#include "sdk/cashout/MoxAccelerateRankings.h"
#include "sdk/cashout/MoxCashItem.h"
#include "sdk/cashout/MoxWithdrawView.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/core/platform/NativeMessages.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/SDKUIManager.h"

#include "WithdrawFixture.h"

using namespace engine::money_literals;

using namespace Mox::SDK;

namespace {

// Scene paths of the three views the tests use most. The form's path already ends at its Panel,
// while the game's Panel is written out by its users because Result lies beside it.
const std::string kWithdraw = "MoxSDK/Views/WithdrawView";
const std::string kForm = "MoxSDK/Views/InformationView/Panel";
const std::string kGame = "MoxSDK/Views/AccelerateRankingsView";

// Drives the real views by scene path: helpers open a view, press its buttons and read its labels,
// and the tests compare that with the model. Views change over frames, so helpers that act also
// run the clock a little, and tests that measure time have to count this in.
class WithdrawViewsTest : public cashouttest::WithdrawFixture {
 protected:
  // Set in the constructor because Begin reads it to choose between registering the views and
  // recording their ids.
  WithdrawViewsTest() { keepViews = true; }

  // Hides the fixture's Begin and does not override it. Restart still calls the fixture's version,
  // so a run begun by Restart has neither the UI installed here nor the simulated videos.
  void Begin(int64_t wallMs) {
    WithdrawFixture::Begin(wallMs);
    engine::InstallUi(*app_);
    SDKStartup::instance()->simulationAd = true;
  }
  // Opens Cash Out as the main view's button does and lets it start.
  void OpenWithdraw() {
    MoxSDKHelper::Instance().ShowWithdraw();
    Run(0.1, 0.02);
  }
  // Closes all five kinds whichever are open, then runs a few frames so that the next OpenWithdraw
  // starts from new objects.
  void CloseAll() {
    for (MoxSdkUIType t : {MoxSdkUIType::Withdraw, MoxSdkUIType::Information, MoxSdkUIType::AccelerateRankings,
                           MoxSdkUIType::ConditionTips, MoxSdkUIType::PeopleTips})
      SDKUIManager::Instance().Close(t);
    Run(0.05, 0.02);
  }
  static engine::SceneObject* At(const std::string& path) { return engine::SceneObject::FindPath(path); }
  // False covers a hidden object and one that does not exist, so a mistyped path also satisfies
  // EXPECT_FALSE. Tests therefore check the same paths as shown somewhere else.
  static bool Shown(const std::string& path) {
    engine::SceneObject* o = At(path);
    return o && o->ActiveInHierarchy();
  }
  // Uses EXPECT because ASSERT can't be used in a function that returns a value. A missing label
  // fails the test and reads as an empty text.
  static std::string Text(const std::string& path) {
    engine::SceneObject* o = At(path);
    engine::Label* l = o ? o->GetComponent<engine::Label>() : nullptr;
    EXPECT_NE(l, nullptr) << path;
    return l ? l->GetText() : std::string();
  }
  // Gives null for a missing object or button. Press checks for that; tests that use the result
  // directly rely on the view being open.
  static engine::Button* ButtonAt(const std::string& path) {
    engine::SceneObject* o = At(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  // Each press also lets 0.05 s pass. A failed ASSERT leaves only this helper and the test goes
  // on.
  void Press(const std::string& path) {
    engine::Button* b = ButtonAt(path);
    ASSERT_NE(b, nullptr) << path;
    b->Press();
    Run(0.05, 0.02);
  }
  static std::string Card(int id) { return kWithdraw + "/Container/Gear" + std::to_string(id); }
  // Sets the text and then raises the end of editing by hand, with the text as the field holds it,
  // since the form listens for that event.
  static void Type(const std::string& path, const std::string& text) {
    engine::SceneObject* o = At(path);
    auto* input = o ? o->GetComponent<engine::TextInput>() : nullptr;
    ASSERT_NE(input, nullptr) << path;
    input->SetText(text);
    input->onEndEdit.Invoke(input->GetText());
  }
  void StoreAccount(WithdrawMode mode = WithdrawMode::ModeOne) {
    ASSERT_TRUE(Model().SetAccountInfo("Ann", "ann@example.org", "acc", mode));
  }
  // Puts gear 1 in the queue at a ranking.
  void Queue(int ranking, int minutes) {
    // Adds the 10 that gear 1 costs, so the balance afterwards is what it was before. Gear 1 has
    // no conditions and queues at once; its drawn ranking and minutes are then overwritten. It
    // works once per locked gear, because a started gear can't start again.
    User().SetCash(User().cash() + 10_cash);
    ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
    GearsInfo g = Gear(1);
    g.ranking = ranking;
    g.minutes = minutes;
    Model().SetGearsData(1, g, true);
  }
  // Needs gear 1 in the queue, as the button sits on the panel that only a queued card shows.
  // Returns null when the game did not open.
  MoxAccelerateRankings* OpenGame() {
    OpenWithdraw();
    Press(Card(1) + "/PnlAccelerate/BtnAccelerate");
    engine::SceneObject* v = At(kGame);
    return v ? v->GetComponent<MoxAccelerateRankings>() : nullptr;
  }
};

// Gear 5 needs 1.00. Below that the balance is red and the button is off; above it the shown
// balance is capped, so 1.20 reads $1.00.
TEST_F(WithdrawViewsTest, ALockedCardShowsTheBalanceAgainstTheAmount) {
  Begin(Local(2025, 6, 10, 9));
  struct Case {
    engine::Money balance;
    const char* progress;
    bool enabled;
  };
  const Case cases[] = {{0.5_cash, "<color=#FF0D00>$0.50</color>/$1.00", false},
                        {1.2_cash, "$1.00/$1.00", true},
                        {1_cash, "$1.00/$1.00", true},
                        // Paid in two prizes: exactly the amount (as binary floats, 0.99999...).
                        {0.7_cash + 0.3_cash, "$1.00/$1.00", true},
                        {0.99_cash, "<color=#FF0D00>$0.99</color>/$1.00", false}};
  for (const Case& c : cases) {
    // The balance is set before the view opens, and each case opens it anew, so the card is drawn
    // from that balance.
    User().SetCash(c.balance);
    OpenWithdraw();
    EXPECT_EQ(Text(Card(5) + "/PnlNotUnlock/LblProgress"), c.progress) << c.balance;
    EXPECT_EQ(ButtonAt(Card(5) + "/PnlNotUnlock/BtnCashOut")->interactable(), c.enabled) << c.balance;
    EXPECT_EQ(Text(Card(5) + "/LblGears"), "$1.00");
    EXPECT_EQ(Text(Card(5) + "/LblBalance"), "+$1.00");
    EXPECT_TRUE(Shown(Card(5) + "/PnlNotUnlock"));
    EXPECT_FALSE(Shown(Card(5) + "/PnlCondition"));
    EXPECT_FALSE(Shown(Card(5) + "/PnlAccelerate"));
    CloseAll();
  }
}

TEST_F(WithdrawViewsTest, AConditionCardShowsProgressIconTipAndCountdownInTwoLanguages) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(30_cash);
  StoreAccount();
  ASSERT_TRUE(Model().WithdrawGears(2, WithdrawMode::ModeOne));  // watch 3 videos, no limit
  ASSERT_TRUE(Model().WithdrawGears(3, WithdrawMode::ModeOne));  // 2 bingo games in 2 hours
  GearsInfo g3 = Gear(3);
  // 54:57 is 3297 s; with the extra 500 ms, 3296.5 s of the 7200 are gone and 3903.5 s remain. The
  // half second keeps the frames run while opening from crossing into the next second.
  g3.startTime = MoxSDKUtils::GetLocalTimeStamp() - (54 * 60 + 57) * 1000LL + 500;  // 1:05:03.5 left
  Model().SetGearsData(3, g3, true);
  Report(WithdrawTaskType::WatchVideo);
  OpenWithdraw();
  const std::string c2 = Card(2) + "/PnlCondition";
  EXPECT_TRUE(Shown(c2));
  EXPECT_FALSE(Shown(Card(2) + "/PnlNotUnlock"));
  EXPECT_EQ(Text(c2 + "/Bar/LblCondition"), "1/3");
  // The fill is the count over the target, 1 of 3. A third has no exact float, hence the
  // tolerance.
  EXPECT_NEAR(At(c2 + "/Bar/Fill")->GetComponent<engine::Image>()->GetFillAmount(), 1.0f / 3, 1e-5);
  EXPECT_EQ(At(c2 + "/IconCondition")->GetComponent<engine::Image>()->sprite, "MoxSDK/Sprites/Withdraw/cond_video");
  EXPECT_EQ(Text(c2 + "/LblConditionTips"), "Watch 3 videos");
  EXPECT_FALSE(Shown(c2 + "/PnlCountdown")) << "no time limit";

  const std::string c3 = Card(3) + "/PnlCondition";
  EXPECT_EQ(Text(c3 + "/LblConditionTips"), "Play 2 bingo games within 2 hours");
  ASSERT_TRUE(Shown(c3 + "/PnlCountdown"));
  EXPECT_EQ(Text(c3 + "/PnlCountdown/LblCountdown"), "01:05:03");
  // One second later 1:05:02.4 or so is left, so the countdown runs by itself without the card
  // being refreshed.
  Run(1.0, 0.05);
  EXPECT_EQ(Text(c3 + "/PnlCountdown/LblCountdown"), "01:05:02");

  // A count beyond the target is written straight into the gear, then the card is asked to redraw.
  // Without the cap it would read 12/3 with an overfull bar.
  GearsInfo over = Gear(2);
  over.condition = 12;
  Model().SetGearsData(2, over, true);
  MoxWithdrawView::Instance()->RefreshCard(2);
  EXPECT_EQ(Text(c2 + "/Bar/LblCondition"), "3/3") << "the shown count is capped";
  EXPECT_FLOAT_EQ(At(c2 + "/Bar/Fill")->GetComponent<engine::Image>()->GetFillAmount(), 1.0f);
  CloseAll();

  // The language is changed while the view is closed and read when it opens again. Gear 1's amount
  // of 10 appears as 50, so the local rate is 5.
  LanguagesTool::Instance().ChangeLanguage("Portuguese");
  OpenWithdraw();
  EXPECT_EQ(Text(Card(3) + "/PnlCondition/LblConditionTips"), "Jogue 2 partidas de bingo em até 2 horas");
  EXPECT_EQ(Text(Card(1) + "/LblGears"), "R$50.00") << "the Portuguese rate and unit";
  EXPECT_EQ(Text(Card(1) + "/PnlNotUnlock/LblBalanceTitle"), "Saldo");
}

// The card has one panel for each stage. In the queue the ranking takes the place of both the
// amount and the cash-out panel.
TEST_F(WithdrawViewsTest, AQueuedCardShowsItsRankingInsteadOfTheAmount) {
  Begin(Local(2025, 6, 10, 9));
  StoreAccount();
  Queue(1234, 0);
  OpenWithdraw();
  EXPECT_TRUE(Shown(Card(1) + "/PnlAccelerate"));
  EXPECT_EQ(Text(Card(1) + "/PnlAccelerate/LblPeople"), "1234");
  EXPECT_FALSE(Shown(Card(1) + "/LblGears"));
  EXPECT_FALSE(Shown(Card(1) + "/PnlNotUnlock"));
}

// With no account stored, the cash-out button opens the form and leaves the gear alone. The start
// happens only after a claim the model accepts, so closing the form or being refused must cost
// nothing.
TEST_F(WithdrawViewsTest, TheFirstCashOutAsksForTheAccountAndStartsOnlyAfterAClaim) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(10_cash);
  OpenWithdraw();
  Press(Card(1) + "/PnlNotUnlock/BtnCashOut");
  ASSERT_TRUE(Shown(kForm));
  EXPECT_FALSE(ButtonAt(kForm + "/BtnClaim")->interactable()) << "empty form";
  EXPECT_EQ(Text(kForm + "/TitleAccount"), "PayPal account");
  Press(kForm + "/BtnClose");
  EXPECT_FALSE(Shown(kForm));
  EXPECT_EQ(Gear(1).state, GearsState::NotUnlock) << "closing the form starts nothing";
  EXPECT_EQ(User().cash(), 10_cash);

  Press(Card(1) + "/PnlNotUnlock/BtnCashOut");
  Type(kForm + "/EditorName", "Ann Lee");
  // The claim button looks only at whether the fields are filled, not at what they hold. This
  // wrong address lets it be enabled, and the refusal comes when it is pressed.
  Type(kForm + "/EditorEmail", "ann-at-example.org");
  EXPECT_FALSE(ButtonAt(kForm + "/BtnClaim")->interactable()) << "the account is still empty";
  Type(kForm + "/EditorAccount", "acc-1");
  ASSERT_TRUE(ButtonAt(kForm + "/BtnClaim")->interactable());
  Press(kForm + "/BtnClaim");
  EXPECT_TRUE(Shown(kForm)) << "an e-mail without @ is refused";
  EXPECT_TRUE(Shown(kForm + "/LblInvalid"));
  EXPECT_FALSE(Model().CanWithdraw());
  EXPECT_EQ(Gear(1).state, GearsState::NotUnlock);

  // The form stayed open with its other fields filled, so mending the address is enough. The one
  // claim then stores the account, takes the 10 and queues gear 1.
  Type(kForm + "/EditorEmail", "ann@example.org");
  Press(kForm + "/BtnClaim");
  EXPECT_FALSE(Shown(kForm));
  EXPECT_EQ(Gear(1).state, GearsState::QueueUp);
  EXPECT_EQ(User().cash(), 0_cash);
  EXPECT_TRUE(Shown(Card(1) + "/PnlAccelerate")) << "the cards were refreshed";
  EXPECT_EQ(Model().withdrawMode(), WithdrawMode::ModeOne);
}

// Until an account is stored the two buttons switch the channel freely. A stored account settles
// it: both buttons are switched off and the cards take that channel's look.
TEST_F(WithdrawViewsTest, AStoredSecondChannelFixesTheButtonsAndEveryCardsStyle) {
  Begin(Local(2025, 6, 10, 9));
  OpenWithdraw();
  EXPECT_TRUE(ButtonAt(kWithdraw + "/Pay/PayLeft")->interactable());
  Press(kWithdraw + "/Pay/PayRight");
  EXPECT_EQ(MoxWithdrawView::Instance()->curenteMode, WithdrawMode::ModeTow);
  Press(kWithdraw + "/Pay/PayLeft");
  EXPECT_EQ(MoxWithdrawView::Instance()->curenteMode, WithdrawMode::ModeOne);

  // The view is already open here, so it has to follow the model's accountChanged signal and not
  // only what it read when opening.
  StoreAccount(WithdrawMode::ModeTow);  // tells the open view
  MoxWithdrawView* view = MoxWithdrawView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->curenteMode, WithdrawMode::ModeTow);
  EXPECT_FALSE(ButtonAt(kWithdraw + "/Pay/PayLeft")->interactable());
  EXPECT_FALSE(ButtonAt(kWithdraw + "/Pay/PayRight")->interactable());
  EXPECT_TRUE(At(kWithdraw + "/Pay/PayRight/Check")->GetComponent<engine::Toggle>()->IsOn());
  EXPECT_FALSE(At(kWithdraw + "/Pay/PayLeft/Check")->GetComponent<engine::Toggle>()->IsOn());
  EXPECT_EQ(Text(kWithdraw + "/Pay/PayRight/Title"), "Cash App");
  for (int id : {1, 2, 3, 4, 5})
    EXPECT_EQ(At(Card(id) + "/CardBg")->GetComponent<engine::Image>()->sprite, "MoxSDK/Sprites/Withdraw/card_cashapp");
  CloseAll();
  // This time no signal is sent, so the channel has to come from the stored record.
  OpenWithdraw();
  EXPECT_EQ(MoxWithdrawView::Instance()->curenteMode, WithdrawMode::ModeTow) << "also when opened again";
}

// Opening the view is what finds a finished condition and announces it, and the button on the
// announcement is what moves the gear on.
TEST_F(WithdrawViewsTest, TheAnnouncementsMoveTheGearOnAndRefreshItsCard) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(20_cash);
  StoreAccount();
  ASSERT_TRUE(Model().WithdrawGears(2, WithdrawMode::ModeOne));
  Report(WithdrawTaskType::WatchVideo, 3);
  engine::LogCapture log;
  OpenWithdraw();
  const std::string tips = "MoxSDK/Views/ConditionTipsView/Panel";
  ASSERT_TRUE(Shown(tips));
  EXPECT_EQ(Text(tips + "/Title/LblTitle"), "New task unlocked");
  EXPECT_EQ(Text(tips + "/Bar/LblProgress"), "0/2");
  EXPECT_EQ(Text(tips + "/LblTips"), "Great progress! To continue your cash out, play 2 bingo games.");
  // The reports belong to the condition being unlocked, condition 2 with its bingo names, not to
  // the video condition just finished.
  EXPECT_TRUE(log.Contains("bingo_page"));
  Press(tips + "/BtnConfirm");
  EXPECT_FALSE(Shown(tips));
  EXPECT_EQ(Gear(2).conditionsId, 1);
  EXPECT_EQ(Text(Card(2) + "/PnlCondition/Bar/LblCondition"), "0/2");
  EXPECT_TRUE(log.Contains("bingo_ok"));

  // The games are played with the view open but nothing is announced until it is opened again. As
  // this was the last condition, the queue announcement comes up and the gear is already queued.
  Report(WithdrawTaskType::BingoGame, 2);
  CloseAll();
  OpenWithdraw();
  const std::string people = "MoxSDK/Views/PeopleTipsView/Panel";
  ASSERT_TRUE(Shown(people));
  EXPECT_EQ(Gear(2).state, GearsState::QueueUp);
  EXPECT_EQ(Text(people + "/LblPeople"), std::to_string(Gear(2).ranking));
  // The announcement outlives the view whose card it would refresh. Its button must still work
  // when MoxWithdrawView::Instance() is null.
  SDKUIManager::Instance().Close(MoxSdkUIType::Withdraw);  // the withdraw view goes first
  Run(0.05, 0.02);
  EXPECT_EQ(MoxWithdrawView::Instance(), nullptr) << "cleared when the view is destroyed";
  Press(people + "/BtnOk");
  EXPECT_FALSE(Shown(people));
  EXPECT_TRUE(log.Contains("Congratulations_OK按钮"));
}

TEST_F(WithdrawViewsTest, WaitingTimesReadAsDaysHoursAndMinutes) {
  // The second case is 1440 + 120 + 5 minutes. 20000 is 13 days (18720), 21 hours (1260) and 20
  // minutes. For -10 the divisions go toward zero, so only the minutes carry the sign.
  const std::pair<int, const char*> cases[] = {{0, "00d 00h 00min"},
                                               {1 * 1440 + 2 * 60 + 5, "01d 02h 05min"},
                                               {-10, "00d 00h -10min"},
                                               {20000, "13d 21h 20min"}};
  for (auto [minutes, text] : cases) EXPECT_EQ(MoxAccelerateRankings::FormatWaiting(minutes), text) << minutes;
}

TEST_F(WithdrawViewsTest, AVideoForSpinsThatDoesNotPayGivesNoneAndTheNextTapAsksAgain) {
  // The native side answers when the test says.
  class ScriptedVideos : public PlatformEditor {
   public:
    int shown = 0;
    std::string lastId;
    bool IsRewardVideoReady() override { return true; }
    void ShowRewardVideoAd(const std::string&, TextCallback callback) override {
      ++shown;
      // The callback is handed to the SDK's table and only its id is kept, because answers come
      // back as text that names the id.
      lastId = SDKStartup::instance()->bindCallBack(std::move(callback));
    }
    // Sends "id|state" by the same message route as the native side. The id is kept after an
    // answer, so one video can report several states, or the same one twice.
    void Answer(const std::string& state) {
      NativeMessages::Instance().Send("MoxSDK", "SDKCallBack", lastId + "|" + state);
    }
  };
  Begin(Local(2025, 6, 10, 9));
  StoreAccount();
  Queue(1000, 2880);
  // The platform takes ownership of the object. The cast is valid because the installed object is
  // the one created here, and the reference lets the test script it.
  auto& videos = static_cast<ScriptedVideos&>(NativePlatform::Install(std::make_unique<ScriptedVideos>()));
  MoxAccelerateRankings* game = OpenGame();
  ASSERT_NE(game, nullptr);
  int asked = 0;
  // Each video that does not pay gives no spin, and the next tap asks again.
  for (const char* failed : {"AdHidden", "AdShownFailed", "AdLoadFailed"}) {
    SCOPED_TRACE(failed);
    ButtonAt(kGame + "/Panel/BtnStart")->Press();
    Run(0.2, 0.02);
    // The second tap must not ask for another video. If it did, shown would be two ahead of the
    // count.
    ButtonAt(kGame + "/Panel/BtnStart")->Press();  // while the video is on
    Run(0.2, 0.02);
    EXPECT_EQ(videos.shown, ++asked) << "one video per tap that finds none on its way";
    EXPECT_TRUE(game->waitingVideo());
    // AdShown is not an ending and must not release the wait; the state after it does. Only then
    // can the next round's tap get a video.
    videos.Answer("AdShown");
    videos.Answer(failed);
    Run(0.2, 0.02);
    EXPECT_EQ(Model().spineTime(), 0) << "no spins without the reward";
    EXPECT_FALSE(game->waitingVideo());
  }
  ButtonAt(kGame + "/Panel/BtnStart")->Press();
  Run(0.2, 0.02);
  EXPECT_EQ(videos.shown, ++asked);
  videos.Answer("AdReward");
  // Paying for each message would give 6 spins.
  videos.Answer("AdReward");  // repeated by the native side
  Run(0.2, 0.02);
  EXPECT_EQ(Model().spineTime(), 3) << "one video, three spins, once";
}

// With no spins left the start button shows a video first. Ranking 1000 lies in the band with step
// 50, so both lights show 50, and 2880 minutes are two days.
TEST_F(WithdrawViewsTest, NoSpinsAsksForOneVideoWhichGivesThree) {
  Begin(Local(2025, 6, 10, 9));
  StoreAccount();
  Queue(1000, 2880);
  MoxAccelerateRankings* game = OpenGame();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Shown(kGame + "/Panel/BtnStart/Video"));
  EXPECT_EQ(Text(kGame + "/Panel/BtnStart/LblStart"), "Start(0/3)");
  EXPECT_EQ(Text(kGame + "/Panel/People/LblPeople"), "1000");
  EXPECT_EQ(Text(kGame + "/Panel/PnlTime/LblTime"), "02d 00h 00min");
  EXPECT_EQ(Text(kGame + "/Panel/Lights/ToggleGreen/GreenRank"), "+50");
  EXPECT_EQ(Text(kGame + "/Panel/Lights/ToggleRed/RedRank"), "-50");
  engine::LogCapture log;
  // Two presses without a frame between them, so the guard has to be set by the first press itself
  // and not by a later update.
  ButtonAt(kGame + "/Panel/BtnStart")->Press();
  ButtonAt(kGame + "/Panel/BtnStart")->Press();  // a second tap while the video loads
  Run(0.2, 0.02);
  EXPECT_EQ(log.Count("广告调用[show]-> video"), 1);
  EXPECT_EQ(Model().spineTime(), 3);
  EXPECT_FALSE(Shown(kGame + "/Panel/BtnStart/Video"));
  EXPECT_EQ(Text(kGame + "/Panel/BtnStart/LblStart"), "Start(3/3)");
  EXPECT_FALSE(game->isRandom) << "the video only gives spins";
  // Starting is a tap of its own after the video, and it is the start that uses up a spin: 3
  // becomes 2.
  Press(kGame + "/Panel/BtnStart");
  EXPECT_TRUE(game->isRandom);
  EXPECT_EQ(Model().spineTime(), 2);
  EXPECT_EQ(Text(kGame + "/Panel/BtnStart/LblStart"), "Stop");
}

// The result is decided by the light showing at the stop, green forward and red back, and not
// drawn again afterwards.
TEST_F(WithdrawViewsTest, TheResultFollowsTheLightOnDisplayWhenStopped) {
  struct Case {
    double stopAfter;
    bool forward;
  };
  // Lights change every 0.2 s: green until 0.4 s, red until 0.6 s, green until 0.8 s.
  const Case cases[] = {{0.1, true}, {0.3, true}, {0.5, false}, {0.7, true}};
  Begin(Local(2025, 6, 10, 9));
  StoreAccount();
  Queue(1000, 2880);
  for (const Case& c : cases) {
    // Each case goes back to ranking 1000 and 2880 minutes, or the step and the expected numbers
    // would depend on the case before. One spin is given so that no video comes in between.
    GearsInfo g = Gear(1);
    g.ranking = 1000;
    g.minutes = 2880;
    Model().SetGearsData(1, g, true);
    Model().SetSpineTime(1);
    MoxAccelerateRankings* game = OpenGame();
    ASSERT_NE(game, nullptr);
    Press(kGame + "/Panel/BtnStart");
    // The press that started the game already ran 0.05 s, so the total is stopAfter. Each of these
    // times falls in the middle of a light's 0.2 s, away from a change.
    Run(c.stopAfter - 0.05, 0.01);
    // Read before the stop, because Press runs frames of its own afterwards.
    const bool green = At(kGame + "/Panel/Lights/ToggleGreen")->GetComponent<engine::Toggle>()->IsOn();
    EXPECT_EQ(green, c.forward) << c.stopAfter;
    Press(kGame + "/Panel/BtnStart");
    EXPECT_TRUE(Shown(kGame + "/Result")) << c.stopAfter;
    EXPECT_EQ(Gear(1).ranking, c.forward ? 950 : 1050) << c.stopAfter;
    EXPECT_EQ(Gear(1).minutes, c.forward ? 2680 : 3080) << c.stopAfter;
    EXPECT_EQ(Text(kGame + (c.forward ? "/Result/Win/LblWin" : "/Result/Lose/LblLose")),
              c.forward ? "Great! You moved up 50 places!" : "Oops! You dropped back 50 places.");
    // Stop again while the result shows: nothing more happens.
    Press(kGame + "/Panel/BtnStart");
    Press(kGame + "/Panel/BtnClose");
    EXPECT_EQ(Gear(1).ranking, c.forward ? 950 : 1050) << "one spin, one result";
    EXPECT_TRUE(Shown(kGame)) << "no closing during the result";
    // Long enough for the result to disappear, after which the buttons work again and the game and
    // the card behind it show the new ranking.
    Run(2.0, 0.05);
    EXPECT_FALSE(Shown(kGame + "/Result"));
    EXPECT_FALSE(game->isRandom);
    EXPECT_EQ(Text(kGame + "/Panel/People/LblPeople"), std::to_string(Gear(1).ranking));
    EXPECT_EQ(Text(Card(1) + "/PnlAccelerate/LblPeople"), std::to_string(Gear(1).ranking)) << "the card followed";
    Press(kGame + "/Panel/BtnClose");
    EXPECT_FALSE(Shown(kGame));
    CloseAll();
  }
}

// Nobody presses stop. With the 0.05 s of the start press the checks fall at 4.85 s and 5.15 s, on
// either side of the limit.
TEST_F(WithdrawViewsTest, AGameLeftAloneStopsItselfAfterFiveSeconds) {
  Begin(Local(2025, 6, 10, 9));
  StoreAccount();
  Queue(1000, 2880);
  Model().SetSpineTime(1);
  MoxAccelerateRankings* game = OpenGame();
  ASSERT_NE(game, nullptr);
  Press(kGame + "/Panel/BtnStart");
  Run(4.8, 0.05);
  EXPECT_FALSE(game->isStoping);
  EXPECT_EQ(Gear(1).ranking, 1000);
  Run(0.3, 0.05);
  ASSERT_TRUE(game->isStoping);
  // Which light is on at five seconds is not fixed by the test; it only asks that the ranking
  // agrees with it. 1000 becomes 950 or 1050.
  const bool green = At(kGame + "/Panel/Lights/ToggleGreen")->GetComponent<engine::Toggle>()->IsOn();
  EXPECT_EQ(Gear(1).ranking, green ? 950 : 1050) << "the result of the light then on display";
  // The restart comes while the result is still on display, so the new ranking has to be saved at
  // the stop and not when the result closes. The day is the same, so no daily move interferes.
  Restart(Local(2025, 6, 10, 9, 30));
  EXPECT_EQ(Gear(1).ranking, green ? 950 : 1050) << "kept across a kill";
}

// Queue leaves the balance at 0 with gear 1's 10 spent, so the full 10 afterwards can only be the
// refund. The withdraw view stays open behind the game, and its card has to follow the reset.
TEST_F(WithdrawViewsTest, TheResetActionUnlocksTheGearAndReturnsItsCash) {
  Begin(Local(2025, 6, 10, 9));
  StoreAccount();
  Queue(1000, 2880);
  ASSERT_EQ(User().cash(), 0_cash);
  ASSERT_NE(OpenGame(), nullptr);
  Press(kGame + "/Panel/BtnReset");
  EXPECT_FALSE(Shown(kGame));
  EXPECT_EQ(Gear(1).state, GearsState::NotUnlock);
  EXPECT_EQ(User().cash(), 10_cash);
  EXPECT_TRUE(Shown(Card(1) + "/PnlNotUnlock")) << "the card shows the gear locked again";
}

}  // namespace
