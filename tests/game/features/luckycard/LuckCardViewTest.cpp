// The lucky cards: the opening (cards out of the box, face down, shuffled), the turn paid by
// one video, the win paid once and counted once toward cash-out, the other cards revealed,
// the interstitial on a close without a win, and fewer cards when fewer rewards are left.
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/localisation/LanguageComponent.h"
#include "game/common/config/OnlineBoxConfig.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/features/RewardGamesFixture.h"
#include "tests/support/PlayerTap.h"

#include <set>

using namespace engine::money_literals;

namespace {

// Each test installs a small reward table, opens the view, steps frames until the shuffle is over,
// taps a card and answers the recorded video by hand. The table goes in before the view opens,
// because the deal takes its cards from it. Results are read from the view and also from what lies
// behind it: balances, receive records, game count and completions. A win that is only shown, or
// is stored twice, therefore fails a test. Waits are given in seconds and follow the lengths of
// the view's animations, so a change of timing there can break them.
constexpr int kFlyBox = 3;

class LuckCardViewTest : public rewardtest::RewardGamesTest {
 protected:
  void SetUp() override {
    RewardGamesTest::SetUp();
    // An ASSERT that fails in the base SetUp leaves only that function, so this check keeps the
    // game from starting on a half-built fixture.
    if (HasFatalFailure()) return;
    StartRewardGames();
  }
  // A coin, a cash, a ticket and a coin reward, all open to a new player.
  void UseFourRewards() {
    // Two rows have type 1, so a test that asks for a coin card must know which one it gets. Three
    // rows use the same icon in both columns; only the cash row can tell audit mode from normal
    // mode.
    OnlineConfig tables;
    tables.onlines = {{1, 1, 60}};
    tables.rewards = {{1, 150, 0, -1, 1, "Ic_coin_b", "Ic_coin_b", 0.5f},
                      {2, 3, 0, -1, 2, "Ic_cash_b", "Ic_diamond_b", 0.55f},
                      {3, 4, 0, -1, 3, "Ic_ticket_b", "Ic_ticket_b", 0.6f},
                      {4, 500, 0, -1, 1, "Ic_coins_b", "Ic_coins_b", 0.5f}};
    box().UseTables(tables);
  }
  // Gives the first match in the order of Dealt. With the four rewards, type 1 has to yield the
  // 150 coins and not the 500, since a test below expects 1000 to become 1150. Null means that no
  // such card was dealt.
  CardItem* CardOfType(LuckCardView* view, int type) {
    for (CardItem* c : Dealt(view))
      if (c->data.RewardType == type) return c;
    return nullptr;
  }
  // A successful tap means only that the touch reached the card, not that the view accepted it, so
  // ignored taps go through here too. A failed ASSERT leaves this helper but not the test that
  // called it.
  void TapCard(CardItem* card) {
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(testsupport::PlayerTap(app, card->Owner()));
    Step();
  }
  // Runs until every dealt card rests, face up or down.
  void RunFlips(double seconds = 0.8) { RunFrames(seconds); }
  // An empty handle counts as not shown, and so does an active object under an inactive parent.
  bool Shown(const engine::Handle<engine::SceneObject>& o) { return o.Get() && o.Get()->ActiveInHierarchy(); }
};

TEST_F(LuckCardViewTest, CardsFlyOutFaceUpTurnDownCountAGameAndAreShuffled) {
  UseFourRewards();
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->dealt(), 4);
  EXPECT_FALSE(Shown(view->btnClose));
  EXPECT_FALSE(Shown(view->title));
  const std::vector<CardItem*> cards = Dealt(view);
  // Dealt in table order (fewer than five eligible), each showing its reward.
  const std::vector<std::string> texts = {Mox::SDK::MoxUnitFormat::ToCoin(150, ""),
                                          Mox::SDK::MoxUnitFormat::ToAuditCash(3_cash, true, "", ""), "+4",
                                          Mox::SDK::MoxUnitFormat::ToCoin(500, "")};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->data.Key, static_cast<int>(i) + 1);
    EXPECT_EQ(cards[i]->lblReward.Get()->GetText(), texts[i]) << i;
    EXPECT_FLOAT_EQ(cards[i]->icon.Get()->Owner()->Transform().scale.x, cards[i]->data.IconScale);
    EXPECT_TRUE(FaceUp(cards[i]));
    EXPECT_FALSE(cards[i]->canClick);
  }
  const engine::Vec2 firstDealt = view->points[0];
  EXPECT_EQ(Plays("Audio/Sound/jump_1"), 1);

  // The box opens (0.8 s), the cards fly (the last starts at 0.45 s, 1 s long), and 1 s after
  // the last card's scale the cards turn face down.
  int turnedAt = -1;
  // 150 steps of 1/30 s allow 5 s, while the phases above add up to about 3.25 s. The loop stops
  // in the very frame that counts the game, so the next check sees the cards just as they start to
  // turn; -1 would mean it was never counted.
  for (int frame = 0; frame < 150 && turnedAt < 0; ++frame) {
    Step(1.0 / 30);
    if (box().gameTimes() == 1) turnedAt = frame;
  }
  ASSERT_GE(turnedAt, 0);
  EXPECT_TRUE(cards[0]->card.Get()->isActive()) << "the game counts when the cards start to turn face down";
  // One sound for each of the four cards.
  EXPECT_EQ(Plays("Audio/Sound/jump_2"), 4);
  RunToShuffled(view);
  for (CardItem* c : cards) {
    EXPECT_FALSE(FaceUp(c));
    EXPECT_TRUE(c->canClick);
    EXPECT_TRUE(c->video.Get()->ActiveSelf()) << "a video turns it";
  }
  EXPECT_TRUE(Shown(view->btnClose));
  EXPECT_TRUE(Shown(view->title));
  EXPECT_EQ(box().gameTimes(), 1);
  // The last card rests where the first was dealt; the cards take the four places.
  EXPECT_EQ(cards[3]->Owner()->Transform().anchoredPosition, firstDealt);
  // The set drops equal positions, so a size of 4 means that no two cards ended on the same place.
  // The floats are compared exactly: cards a hair apart would still count as two places.
  std::set<std::pair<float, float>> places;
  for (CardItem* c : cards)
    places.insert({c->Owner()->Transform().anchoredPosition.x, c->Owner()->Transform().anchoredPosition.y});
  EXPECT_EQ(places.size(), 4u);
}

TEST_F(LuckCardViewTest, InAuditModeCardsShowTheirAuditIconsAndCashAsDiamonds) {
  // Set before the view opens, so the cards are filled in audit mode from the start.
  bridge->organic = true;
  UseFourRewards();
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  for (CardItem* c : Dealt(view)) EXPECT_EQ(c->icon.Get()->sprite, "Atlas/CommonUI#" + c->data.AuditIcon);
  CardItem* cash = CardOfType(view, 2);
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->icon.Get()->sprite, "Atlas/CommonUI#Ic_diamond_b");
  EXPECT_EQ(cash->lblReward.Get()->GetText(), Mox::SDK::MoxUnitFormat::ToAuditCash(3_cash, true, "", ""));
}

TEST_F(LuckCardViewTest, ATapBeforeTheShuffleEndsDoesNothing) {
  UseFourRewards();
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  // After 2 s the cards are still face up, as they turn down only at about 3.25 s. The tap lands,
  // but canClick is still false.
  RunFrames(2);
  TapCard(Dealt(view)[0]);
  EXPECT_TRUE(feature->videos.empty());
  EXPECT_FALSE(view->isReceive);
}

TEST_F(LuckCardViewTest, OneTapOneVideoOneRewardCountedOnceAndTheOthersRevealed) {
  UseFourRewards();
  user().SetCoin(1000);
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  RunToShuffled(view);
  CardItem* coin = CardOfType(view, 1);
  ASSERT_NE(coin, nullptr);
  // Copied now because the record is read again after the view has closed, when the card should no
  // longer be used.
  const int key = coin->data.Key;
  TapCard(coin);
  ASSERT_EQ(feature->videos.size(), 1u);
  TapCard(coin);
  // The pending video blocks the whole view, not just the card that asked for it.
  TapCard(CardOfType(view, 2));
  EXPECT_EQ(feature->videos.size(), 1u) << "taps while the video is on its way ask for no second one";
  EXPECT_TRUE(completions.empty());
  EXPECT_FALSE(view->isReceive);

  // The video pays (and, from a misbehaving native side, pays again).
  auto paid = feature->videos.front();
  feature->videos.clear();
  paid("AdReward");
  paid("AdReward");
  EXPECT_EQ(Completions(kFlyBox), 1);
  EXPECT_EQ(user().coin(), 1150) << "the win is credited once, as it is won";
  EXPECT_EQ(box().getReceiveRecord(coin->data.Key), 1);
  EXPECT_TRUE(view->isReceive);
  EXPECT_TRUE(coin->isOpen);
  EXPECT_FALSE(coin->canClick);
  // A second card tapped while the first still turns over is ignored.
  TapCard(CardOfType(view, 3));
  EXPECT_TRUE(feature->videos.empty());

  RunFlips();
  EXPECT_TRUE(FaceUp(coin));
  // Leaves time for the reward's flight and for the other cards to turn over.
  RunFrames(1.5);
  EXPECT_EQ(user().coin(), 1150) << "the turn and the flight only show the stored win";
  for (CardItem* c : Dealt(view)) {
    EXPECT_TRUE(FaceUp(c)) << "every card shows what it held";
    EXPECT_FALSE(c->canClick);
    EXPECT_FALSE(c->video.Get()->ActiveSelf());
  }
  TapCard(CardOfType(view, 3));
  EXPECT_TRUE(feature->videos.empty());
  EXPECT_EQ(Completions(kFlyBox), 1);

  // Emptied so that the check below sees only what this close asks for.
  bridge->interstitialScenes.clear();
  Tap(view, "Panel/BtnClose");
  RunFrames(0.5);
  EXPECT_TRUE(bridge->interstitialScenes.empty()) << "no interstitial after a win";
  EXPECT_EQ(user().coin(), 1150);
  EXPECT_EQ(box().getReceiveRecord(key), 1);
}

TEST_F(LuckCardViewTest, AWonCardIsCreditedWithTheWinBeforeItTurnsAndItsFlightAddsNothing) {
  struct Case {
    int type;
    int tickets;
    engine::Money cash;
  };
  // Coins are covered by the test above. Both balances start at zero and both are checked, so a
  // ticket win that also touched the cash, or the reverse, would fail.
  for (const Case c : {Case{3, 4, 0_cash}, Case{2, 0, 3_cash}}) {
    UseFourRewards();
    user().SetTicket(0);
    user().SetCash(0_cash);
    LuckCardView* view = OpenCards();
    ASSERT_NE(view, nullptr);
    RunToShuffled(view);
    TapCard(CardOfType(view, c.type));
    feature->AnswerVideo("AdReward");
    // No frame runs between the answer and these checks, so the credit has to come from the
    // video's callback itself and not from the turn or the flight.
    EXPECT_EQ(user().ticket(), c.tickets) << c.type;
    EXPECT_EQ(user().cash(), c.cash) << c.type << ": a kill during the turn keeps the win";
    RunFlips();
    RunFrames(1.5);
    EXPECT_EQ(user().cash(), c.cash) << c.type;
    EXPECT_EQ(user().ticket(), c.tickets) << c.type;
    // Closes the view so that the next round opens a new one with a fresh deal.
    Mox::UIManager::Instance().DoClose("LuckCardView");
    Step();
  }
}

TEST_F(LuckCardViewTest, AVideoThatDoesNotPayLeavesTheCardDownAndATapLaterAsksAgain) {
  UseFourRewards();
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  RunToShuffled(view);
  CardItem* card = Dealt(view)[1];
  TapCard(card);
  feature->AnswerVideo("AdHidden");
  EXPECT_FALSE(view->isReceive);
  EXPECT_FALSE(FaceUp(card));
  EXPECT_TRUE(card->canClick);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(box().getReceiveRecord(card->data.Key), 0);
  TapCard(card);
  // The count of 1 also relies on AnswerVideo having removed the first request; otherwise there
  // would be two.
  EXPECT_EQ(feature->videos.size(), 1u) << "once the video has answered, the next tap asks again";
}

TEST_F(LuckCardViewTest, ClosingWithoutAWinAsksForTheInterstitialAndCallsTheOpenerBack) {
  UseFourRewards();
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  int called = 0;
  view->SetParams([&called] { ++called; });
  RunToShuffled(view);
  Tap(view, "Panel/BtnClose");
  // Checked right after the tap, before the half second that lets the view go away: the opener is
  // called as the close begins.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(bridge->interstitialScenes, std::vector<std::string>{"翻盘界面_关闭"});
  RunFrames(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("LuckCardView"));
  EXPECT_EQ(box().gameTimes(), 1) << "the game counts though nothing was won";
}

TEST_F(LuckCardViewTest, AWinClosedWhileItsCardStillTurnsIsPaidOnceAndTheOpenerHearsOnce) {
  // The close button and a close through the manager must lead to the same result, even though the
  // card is still turning.
  for (const bool byButton : {true, false}) {
    UseFourRewards();
    user().SetTicket(0);
    LuckCardView* view = OpenCards();
    ASSERT_NE(view, nullptr);
    // Declared inside the loop, so each round expects its own single call.
    int called = 0;
    view->SetParams([&called] { ++called; });
    RunToShuffled(view);
    TapCard(CardOfType(view, 3));
    feature->AnswerVideo("AdReward");
    if (byButton) {
      Tap(view, "Panel/BtnClose");
      EXPECT_EQ(user().ticket(), 4) << "paid as the view closes";
    } else {
      Mox::UIManager::Instance().Close("LuckCardView");  // a script's close-view
    }
    // Two seconds let anything left of the turn or flight finish. A late second payment would show
    // as 8 tickets instead of 4.
    RunFrames(2);
    EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("LuckCardView"));
    EXPECT_EQ(user().ticket(), 4) << byButton;
    EXPECT_EQ(called, 1) << byButton;
  }
  // The completions are not cleared between the rounds, so two wins give 2.
  EXPECT_EQ(Completions(kFlyBox), 2);
}

TEST_F(LuckCardViewTest, AFreeTurnNeedsNoVideo) {
  UseFourRewards();
  user().SetTicket(0);
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  // Set on the open view before the tap. The tap then wins the card directly, with no video to
  // answer, and uses the flag up.
  view->isFree = true;
  RunToShuffled(view);
  TapCard(CardOfType(view, 3));
  EXPECT_TRUE(feature->videos.empty());
  EXPECT_TRUE(view->isReceive);
  EXPECT_FALSE(view->isFree) << "the free turn is used";
  RunFlips();
  EXPECT_EQ(user().ticket(), 4);
}

TEST_F(LuckCardViewTest, FewerRewardsThanCardsDealsFewerAndNoneOffersNothing) {
  OnlineConfig tables;
  tables.onlines = {{1, 1, 60}};
  // Here the fourth value is 1, and with it a single receive record is enough to take a reward out
  // of the list. That is how the test empties the table further down.
  tables.rewards = {{1, 150, 0, 1, 1, "Ic_coin_b", "Ic_coin_b", 0.5f},
                    {2, 2, 0, 1, 3, "Ic_ticket_b", "Ic_ticket_b", 0.5f}};
  box().UseTables(tables);
  LuckCardView* view = OpenCards();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->dealt(), 2);
  RunToShuffled(view);
  for (size_t i = 2; i < view->items.size(); ++i) EXPECT_FALSE(view->items[i].Get()->Owner()->ActiveSelf()) << i;
  TapCard(Dealt(view)[0]);
  feature->AnswerVideo("AdReward");
  // Longer than the usual 0.8 s because the second card turns only after the first.
  RunFlips(1.5);  // the won card, then the other
  EXPECT_TRUE(FaceUp(Dealt(view)[1]));
  Tap(view, "Panel/BtnClose");
  RunFrames(0.5);
  // One of the two was already won above. Recording both saves working out which, and the ASSERT
  // confirms that nothing is left to deal.
  box().setReceiveRecord(1);
  box().setReceiveRecord(2);
  ASSERT_TRUE(box().getRewardConfig().empty());

  // Taken as a baseline, since the first half of the test has already counted a game.
  const int games = box().gameTimes();
  view = OpenCards();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->dealt(), 0);
  EXPECT_TRUE(Shown(view->btnClose)) << "it can be closed at once";
  for (const auto& item : view->items) EXPECT_FALSE(item.Get()->Owner()->ActiveSelf());
  // Five seconds is well past the moment at which a dealt game would have been counted.
  RunFrames(5);
  EXPECT_EQ(box().gameTimes(), games) << "no game was played";
  Tap(view, "Panel/BtnClose");
  RunFrames(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("LuckCardView"));
}

}  // namespace
