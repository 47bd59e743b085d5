// The currency widgets through their shipped templates on the real screen: the class lists of
// enabled widgets and the flight targets they give, labels that follow every balance change,
// the audit-mode cash display, the taps, the ticket recovery countdown and the spend animation.
#include "engine/input/InputDispatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/CurrencyCoin.h"
#include "game/economy/CurrencyTicket.h"
#include "game/economy/UiSpace.h"
#include "tests/support/PlayerTap.h"

#include "EconomyFixture.h"
#include <fmt/format.h>

using namespace engine::money_literals;

using economytest::EconomyTest;

namespace {

// Places widgets made from their templates on a panel, changes balances or taps objects, and reads
// back labels, icons and opened views. Every test calls Start first: it stores the player's
// record, starts the controllers on it, builds the screen and sets the panel that Make needs. Step
// and RunFor then move the clock, which drives the countdown and the spend animation.
class CurrencyWidgetTest : public EconomyTest {
 protected:
  // The base class must run first, as it creates the resource folder this writes into. It copies
  // no shop view, so a bare ShopView is supplied for the taps to open.
  void SetUp() override {
    EconomyTest::SetUp();
    WriteResource("UI/Shop/ShopView.json", R"({"template": "Mox/ViewRoot", "components": [{"type": "BaseUI"}]})");
  }
  // The record has to be in the store before StartControllers, because the controllers are made
  // from it. The default of 20 tickets is the recovery cap, so no countdown runs unless a test
  // starts lower.
  void Start(int tickets = 20) {
    Store("UserModel",
          fmt::format(R"({{"coin": 0, "ticket": {}, "cash": 0, "flybox": 0, "isTrackOrganic": false}})", tickets));
    StartControllers();
    StartUi();
    panel = Panel();
  }
  // Returns the component on the template's root object, or null with a failed expectation when
  // the template cannot be instantiated. Pass a different position for a second widget that will
  // be tapped, or the two would lie on top of each other.
  template <class W>
  W* Make(const char* templatePath, engine::Vec2 at = {0, 500}) {
    engine::SceneObject* o = engine::Templates::Instantiate(templatePath, panel);
    EXPECT_NE(o, nullptr) << templatePath;
    if (!o) return nullptr;
    o->Transform().anchoredPosition = at;
    return o->GetComponent<W>();
  }
  static std::string Text(engine::Label* label) { return label ? label->GetText() : "<none>"; }
  // Looks at the whole parent chain, so a label under a hidden parent counts as not shown.
  static bool Shown(engine::Label* label) { return label && label->Owner()->ActiveInHierarchy(); }
  void TapOn(engine::SceneObject* o) {
    EXPECT_TRUE(testsupport::PlayerTap(app, o));
    Step();
  }
  // Waits five frames, about 83 ms, before looking, as a view need not be open in the frame of the
  // tap. The wait also gives weight to a false result.
  bool ShopOpens() {
    for (int i = 0; i < 5; ++i) Step();
    return Mox::UIManager::Instance().IsOpen("ShopView");
  }

  engine::SceneObject* panel = nullptr;
};

}  // namespace

TEST_F(CurrencyWidgetTest, EnabledWidgetsAreListedInOrderAndTheLastOneIsTheFlightTarget) {
  Start();
  EXPECT_EQ(CurrencyCoin::GetTarget(), nullptr) << "no widget shown";
  EXPECT_EQ(CurrencyCash::GetTarget(), nullptr);
  EXPECT_EQ(CurrencyTicket::GetTarget(), nullptr);

  auto* first = Make<CurrencyCoin>("UI/Economy/CurrencyCoin");
  auto* second = Make<CurrencyCoin>("UI/Economy/CurrencyCoin");
  auto* cash = Make<CurrencyCash>("UI/Economy/CurrencyCash");
  auto* ticket = Make<CurrencyTicket>("UI/Economy/CurrencyTicket");
  ASSERT_TRUE(first && second && cash && ticket);
  EXPECT_EQ(CurrencyCoin::pools(), (std::vector<CurrencyCoin*>{first, second}));
  EXPECT_EQ(CurrencyCoin::GetTarget(), second->icon());
  EXPECT_EQ(second->icon()->Name(), "Icon") << "the flight lands on the icon";
  EXPECT_EQ(CurrencyCash::GetTarget(), cash->icon());
  EXPECT_EQ(CurrencyTicket::GetTarget(), ticket->Owner()) << "ticket flights land on the whole widget";

  // Hiding takes a widget off the list and showing it appends it again. The list goes from first,
  // second to first alone, back to first, second, and after the first widget is toggled to second,
  // first.
  second->Owner()->SetActive(false);  // its view is hidden
  EXPECT_EQ(CurrencyCoin::GetTarget(), first->icon());
  second->Owner()->SetActive(true);
  first->Owner()->SetActive(false);
  first->Owner()->SetActive(true);
  EXPECT_EQ(CurrencyCoin::pools(), (std::vector<CurrencyCoin*>{second, first})) << "order of enabling, each once";

  first->Owner()->Destroy();
  second->Owner()->Destroy();
  cash->Owner()->Destroy();
  ticket->Owner()->Destroy();
  Step();
  EXPECT_TRUE(CurrencyCoin::pools().empty());
  EXPECT_EQ(CurrencyCash::GetTarget(), nullptr);
  EXPECT_EQ(CurrencyTicket::GetTarget(), nullptr);
}

TEST_F(CurrencyWidgetTest, LabelsFollowEveryBalanceChangeWhereverItIsMade) {
  Start();
  // Set before any widget exists, so the 1234 below must come from the widget's own reading of the
  // balance and not from a change event.
  Mox::SDK::MoxUserModel::Instance().SetCoin(1234);
  auto* top = Make<CurrencyCoin>("UI/Economy/CurrencyCoin");
  auto* bottom = Make<CurrencyCoin>("UI/Economy/CurrencyCoin", {0, -500});
  auto* cash = Make<CurrencyCash>("UI/Economy/CurrencyCash");
  auto* ticket = Make<CurrencyTicket>("UI/Economy/CurrencyTicket");
  Step();
  EXPECT_EQ(Text(top->lblCount()), "1234") << "drawn when started";
  EXPECT_EQ(Text(cash->lblCount()), "$0.00");
  EXPECT_EQ(Text(ticket->lblCount()), "20");

  // No frame runs between the setter and the checks: the labels are redrawn within the SetCoin
  // call.
  user().SetCoin(2500000);
  EXPECT_EQ(Text(top->lblCount()), "2.5M");
  EXPECT_EQ(Text(bottom->lblCount()), "2.5M") << "every visible coin widget";
  Mox::SDK::MoxUserModel::Instance().SetCash(12.5_cash);  // paid inside the SDK
  EXPECT_EQ(Text(cash->lblCount()), "$12.50");
  user().SetTicket(7);
  EXPECT_EQ(Text(ticket->lblCount()), "7");

  bottom->Owner()->Destroy();
  Step();
  user().SetCoin(5);
  EXPECT_EQ(Text(top->lblCount()), "5") << "a destroyed widget no longer listens, the others still do";
}

TEST_F(CurrencyWidgetTest, AuditModeShowsDiamondsAndCashTapsOpenTheShop) {
  // Set before Start so that the bridge already answers as organic when the controllers and the
  // widgets first ask.
  bridge->organic = true;
  Start();
  Mox::SDK::MoxUserModel::Instance().SetCash(12.5_cash);
  auto* cash = Make<CurrencyCash>("UI/Economy/CurrencyCash");
  Step();
  // Rounding 12.5 up would give 13 diamonds and show 1300.
  EXPECT_EQ(Text(cash->lblCount()), "1200") << "12.5 rounds half to even: 12 diamonds x 100";
  EXPECT_EQ(cash->icon()->GetComponent<engine::Image>()->sprite, "Atlas/CommonUI#Ic_diamond");
  TapOn(cash->Owner());
  EXPECT_TRUE(ShopOpens());
}

TEST_F(CurrencyWidgetTest, CashTapsOpenTheCashOutScreenOutsideAuditMode) {
  Start();
  auto* cash = Make<CurrencyCash>("UI/Economy/CurrencyCash");
  Step();
  EXPECT_EQ(cash->icon()->GetComponent<engine::Image>()->sprite, "Atlas/CommonUI#Ic_cash");
  TapOn(cash->Owner());
  EXPECT_FALSE(ShopOpens()) << "the SDK's cash-out screen, not the shop";
  EXPECT_TRUE(log.Contains("Withdraw")) << "the SDK was asked for its cash-out screen (not set up in this world)";
}

TEST_F(CurrencyWidgetTest, CoinAndTicketTapsOpenTheShop) {
  Start();
  auto* coin = Make<CurrencyCoin>("UI/Economy/CurrencyCoin");
  // Placed at the centre, away from the coin widget at y 500, so that each tap reaches its own
  // widget.
  auto* ticket = Make<CurrencyTicket>("UI/Economy/CurrencyTicket", {0, 0});
  Step();
  TapOn(coin->Owner());
  EXPECT_TRUE(ShopOpens());
  // Left open, the view would make the second ShopOpens true whatever the ticket tap did.
  Mox::UIManager::Instance().DoClose("ShopView");
  Step();
  TapOn(ticket->Owner()->Find("Add"));
  EXPECT_TRUE(ShopOpens());
  // Both taps open the shop, but only one click record is expected from the two of them.
  EXPECT_EQ(bridge->clicks, (std::vector<std::pair<std::string, std::string>>{{"主界面", "主界面_现金"}}));
}

TEST_F(CurrencyWidgetTest, TheTicketCountdownShowsTheSecondsLeftUntilTheCap) {
  // Two tickets below the cap of 20, so two full intervals of 300 s can be followed: 1 s leaves
  // 299, another 299 s bring ticket 19 and a fresh 300, and 300 more bring ticket 20.
  Start(18);
  auto* ticket = Make<CurrencyTicket>("UI/Economy/CurrencyTicket");
  Step();
  EXPECT_FALSE(Shown(ticket->lblCountdown())) << "hidden until the first tick reaches it";
  RunFor(1);
  EXPECT_TRUE(Shown(ticket->lblCountdown()));
  EXPECT_EQ(Text(ticket->lblCountdown()), "299s") << "text 10002 with the seconds";
  RunFor(299);
  EXPECT_EQ(Text(ticket->lblCount()), "19");
  EXPECT_TRUE(Shown(ticket->lblCountdown()));
  EXPECT_EQ(Text(ticket->lblCountdown()), "300s") << "right after a recovery below the cap: the full interval";
  RunFor(300);
  EXPECT_EQ(Text(ticket->lblCount()), "20");
  EXPECT_FALSE(Shown(ticket->lblCountdown())) << "hidden at the cap";

  Mox::LanguageManager::Instance().ChangeLanguage("Chinese");
  // Dropping below the cap again starts a full interval and writes the label at once, without a
  // frame. The language is changed first so that this text is drawn in Chinese.
  user().SetTicket(19);
  EXPECT_EQ(Text(ticket->lblCountdown()), "300秒");
}

TEST_F(CurrencyWidgetTest, TheSpendAnimationRisesThenHidesAndCallsBackOnce) {
  Start();
  auto* ticket = Make<CurrencyTicket>("UI/Economy/CurrencyTicket");
  Step();
  engine::SceneObject* deduct = ticket->lblDeduct()->Owner();
  int calls = 0;
  ticket->PlayDeduct(4, [&] { ++calls; });
  EXPECT_TRUE(Shown(ticket->lblDeduct()));
  EXPECT_EQ(Text(ticket->lblDeduct()), "-4");
  EXPECT_FLOAT_EQ(UiSpace::LocalPosition(*deduct).y, 30);
  // Steps of at most 0.01 s sample the rise finely. At 0.25 s the label is between its ends, 30
  // and 80, and by 0.51 s it has arrived, so the animation ends somewhere between those two times.
  RunFor(0.25, 0.01);
  const float mid = UiSpace::LocalPosition(*deduct).y;
  EXPECT_GT(mid, 30);
  EXPECT_LT(mid, 80);
  EXPECT_EQ(calls, 0);
  RunFor(0.26, 0.01);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Shown(ticket->lblDeduct()));
  EXPECT_FLOAT_EQ(UiSpace::LocalPosition(*deduct).y, 80);
  // Runs well past the end to show that the callback does not come a second time.
  RunFor(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(CurrencyWidgetTest, ACutShortSpendAnimationStillCallsBackOnce) {
  Start();
  auto* ticket = Make<CurrencyTicket>("UI/Economy/CurrencyTicket");
  Step();
  int first = 0, second = 0, third = 0;
  ticket->PlayDeduct(1, [&] { ++first; });
  RunFor(0.2);
  // Called 0.2 s into the first rise. The first callback is counted before any further frame, so
  // it is made inside this PlayDeduct call.
  ticket->PlayDeduct(2, [&] { ++second; });
  EXPECT_EQ(first, 1) << "a new spend ends the one before";
  EXPECT_EQ(Text(ticket->lblDeduct()), "-2");
  EXPECT_FLOAT_EQ(UiSpace::LocalPosition(*ticket->lblDeduct()->Owner()).y, 30) << "and starts from the bottom";
  RunFor(0.6);
  EXPECT_EQ(second, 1);

  ticket->PlayDeduct(4, [&] { ++third; });
  RunFor(0.1);
  // Destroyed 0.1 s into the rise, so the animation cannot finish by itself. The callback must
  // still come, exactly once, because whatever was paid for waits on it.
  ticket->Owner()->Destroy();  // the main view closes under it
  RunFor(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1) << "the paid level still starts";
}
