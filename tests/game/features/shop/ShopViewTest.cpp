// The ticket shop: offers built from the table, their prices and affordability (also in audit
// mode), purchases paid at once with the tickets counted when their flight lands, the video
// offer paying only after a watched video, and a stray tap on an offer the player can't pay.
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/FlyItem.h"
#include "game/features/mainview/MainView.h"
#include "game/features/shop/ShopItem.h"
#include "game/features/shop/ShopView.h"
#include "sdk/infra/LanguagesTool.h"
#include "tests/game/features/FeatureFixture.h"

using namespace engine::money_literals;

namespace {

// Checks the shop against the loaded config table and the player's real balances, taking most
// expected prices and amounts from the table's own rows. The fixture starts the game with MainView
// open; a test then sets the balances, opens the shop, finds an offer by its row key and buys by a
// tap or by calling OnClickBuy directly. Balances are set before the shop opens, since the buttons
// are expected to match them from the start. A video purchase stays pending in feature until
// AnswerVideo reports how the video ended.
class ShopViewTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    // A fatal failure in a called function only returns from that function, so each stage is
    // checked here before the next one builds on it.
    if (HasFatalFailure()) return;
    // Cash prices are written in the SDK's language, with its currency unit.
    Mox::SDK::LanguagesTool::ResetInstance();
    Mox::SDK::LanguagesTool::Instance().Initialize();
    // Set explicitly so that the "$" and ".00" expected below don't depend on the language
    // Initialize picks.
    Mox::SDK::LanguagesTool::Instance().ChangeLanguage("English");
    StartGame();
    if (HasFatalFailure()) return;
    ASSERT_NE(Open<MainView>("MainView"), nullptr);  // its ticket widget is the flights' end
  }
  void TearDown() override {
    // Drops the language a test ended on, such as Portuguese after the price cases, so it can't
    // reach a later test.
    Mox::SDK::LanguagesTool::ResetInstance();
    FeatureTest::TearDown();
  }
  ShopView* OpenShop() {
    ShopView* shop = Open<ShopView>("ShopView");
    // EXPECT, because ASSERT_NE can't be used in a function that returns a value; a null shop is
    // reported and still returned.
    EXPECT_NE(shop, nullptr);
    return shop;
  }
  // The offer of table row `key`.
  ShopItem* Offer(ShopView* shop, int key) {
    for (auto& h : shop->items())
      if (ShopItem* item = h.Get(); item && item->data().Key == key) return item;
    ADD_FAILURE() << "no offer " << key;
    return nullptr;
  }
  // Keys count from 1 and configs from 0, so key 3 is configs[2]. This holds only while the
  // table's keys run in order without a gap.
  const ShopConfig::ShopItemStruct& Row(int key) { return ConfigManager::Instance().shop().configs[key - 1]; }
  int KeyOf(ShopConfig::CostType type, int nth = 0) {
    // nth drops only on rows of the wanted type, because the type test comes first. With nth 1 the
    // first match sees 1 and leaves 0, and the second sees 0 and is returned.
    for (const auto& r : ConfigManager::Instance().shop().configs)
      if (r.Type() == type && nth-- == 0) return r.Key;
    ADD_FAILURE() << "no such offer";
    // Still a key that Row can look up, so the test goes on after the recorded failure.
    return 1;
  }
  static engine::Color Outline(ShopItem* item) {
    return item->lblCost()->Owner()->GetComponent<engine::Outline>()->effectColor;
  }
  static engine::Color Hex(const char* hex) {
    engine::Color c;
    EXPECT_TRUE(engine::Color::FromHex(hex, c));
    return c;
  }
};

TEST_F(ShopViewTest, OffersFollowTheTableWithTheirPrices) {
  user().SetCoin(0);
  user().SetCash(0_cash);
  ShopView* shop = OpenShop();
  const auto& rows = ConfigManager::Instance().shop().configs;
  // Must be fatal: the loop uses the rows' index on items(), which would run past the end of a
  // shorter list.
  ASSERT_EQ(shop->items().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    ShopItem* item = shop->items()[i].Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data().Key, rows[i].Key);
    EXPECT_EQ(item->lblAmount()->GetText(), fmt::format("X{}", rows[i].Amount));
    const bool video = rows[i].Type() == ShopConfig::CostType::Video;
    const bool cash = rows[i].Type() == ShopConfig::CostType::Cash;
    // A Cost of 2 reads "$2.00" for cash and "2" for coins; a video offer reads "Free" whatever
    // its Cost.
    const std::string price = video  ? std::string("Free")
                              : cash ? fmt::format("${}.00", rows[i].Cost)
                                     : std::to_string(rows[i].Cost);
    EXPECT_EQ(item->lblCost()->GetText(), price) << i;
    EXPECT_EQ(item->video()->ActiveSelf(), video);
    EXPECT_EQ(item->currency()->Owner()->ActiveSelf(), !video);
    // With nothing in hand only the video offers can be taken.
    EXPECT_EQ(item->btnBuy()->interactable, video || rows[i].Cost == 0) << i;
    EXPECT_EQ(item->gray()->ActiveSelf(), !item->btnBuy()->interactable);
    EXPECT_EQ(Outline(item), Hex(item->btnBuy()->interactable ? "#1E75C0" : "#5C5C5C"));
    if (!video) {
      EXPECT_EQ(item->currency()->sprite, "Atlas/CommonUI#" + rows[i].CurrencyIcon);
      EXPECT_FLOAT_EQ(item->currency()->Owner()->Transform().scale.x, rows[i].CurrencyScale);
    }
  }
}

TEST_F(ShopViewTest, AnOfferCostingExactlyTheCoinsHeldIsAffordableAndBuyingIt) {
  const int key = KeyOf(ShopConfig::CostType::Coin, 1);
  const auto row = Row(key);
  user().SetCoin(row.Cost);
  user().SetTicket(3);
  ShopView* shop = OpenShop();
  ShopItem* offer = Offer(shop, key);
  ASSERT_TRUE(offer->btnBuy()->interactable);
  // Goes through the button's scene path, so the button's link to the purchase is tested as well
  // as the purchase.
  Tap(shop, fmt::format("Panel/Content/{}/BtnBuy", offer->Owner()->Name()));
  EXPECT_EQ(user().coin(), 0) << "the price is taken at once";
  EXPECT_EQ(user().ticket(), 3 + row.Amount) << "with the tickets, in the same commit";
  // Every coin offer that costs more than 0 is now out of reach.
  for (auto& h : shop->items()) {
    // RefreshButton is not called here, so the purchase itself must have updated the other offers
    // too.
    ShopItem* item = h.Get();
    if (item->type() != ShopConfig::CostType::Coin) continue;
    EXPECT_EQ(item->btnBuy()->interactable, item->data().Cost == 0) << item->data().Key;
    EXPECT_EQ(item->gray()->ActiveSelf(), item->data().Cost > 0);
  }
  // Waits out the whole flight to show that its landing doesn't add the tickets a second time.
  RunFor(FlyItem::BurstSeconds(ShopItem::kFlyCount) + 0.2);
  EXPECT_EQ(user().ticket(), 3 + row.Amount);
}

TEST_F(ShopViewTest, ACashOfferPaysFromTheCashBalance) {
  const int key = KeyOf(ShopConfig::CostType::Cash);
  const auto row = Row(key);
  // Half a unit above the price: for a price of 2 the player holds 2.5, and exactly 0.5 must
  // remain.
  user().SetCash(engine::Money::Whole(row.Cost) + 0.5_cash);
  user().SetTicket(0);
  ShopView* shop = OpenShop();
  Offer(shop, key)->OnClickBuy();
  EXPECT_EQ(user().cash(), 0.5_cash);
  RunFor(FlyItem::BurstSeconds(ShopItem::kFlyCount) + 0.2);
  EXPECT_EQ(user().ticket(), row.Amount);
}

TEST_F(ShopViewTest, CashPricesShowTheLanguagesUnitOnItsSide) {
  const int key = KeyOf(ShopConfig::CostType::Cash, 1);
  // The expected texts fit this Cost alone: 2 becomes 32000 at 16000 a unit, 70 at 35 and 10 at 5.
  ASSERT_EQ(Row(key).Cost, 2);
  struct Case {
    const char* language;
    const char* price;
  };
  for (const Case& c : {Case{"English", "$2.00"}, Case{"Indonesian", "32000.00Rp"}, Case{"Thai", "฿70.00"},
                        Case{"Portuguese", "R$10.00"}}) {
    SCOPED_TRACE(c.language);
    Mox::SDK::LanguagesTool::Instance().ChangeLanguage(c.language);
    ShopView* shop = OpenShop();
    EXPECT_EQ(Offer(shop, key)->lblCost()->GetText(), c.price);
    shop->CloseView();
    // Gives the close time to finish before the next language opens the same view.
    RunFor(0.6);
  }
}

TEST_F(ShopViewTest, InAuditModeCashPricesShowHundredsButCompareTheCashHeld) {
  bridge->organic = true;
  const int key = KeyOf(ShopConfig::CostType::Cash, 1);
  const auto row = Row(key);
  ASSERT_EQ(row.Cost, 2) << "the shipped table's second cash offer costs 2";
  user().SetCash(2_cash);
  ShopView* shop = OpenShop();
  ShopItem* offer = Offer(shop, key);
  // 2 times 100, without unit or decimals. Only the text is scaled; the check below still compares
  // 2 with the cash held.
  EXPECT_EQ(offer->lblCost()->GetText(), "200");
  EXPECT_EQ(offer->currency()->sprite, "Atlas/CommonUI#" + row.AuditCurrencyIcon);
  EXPECT_TRUE(offer->btnBuy()->interactable) << "2 cash held pays a price of 2";
  user().SetCash(1.5_cash);
  // The balance was set directly, so the button is refreshed by hand before it is read.
  offer->RefreshButton();
  EXPECT_FALSE(offer->btnBuy()->interactable);
}

TEST_F(ShopViewTest, TheVideoOfferIsAlwaysOpenAndPaysOnlyForAWatchedVideo) {
  const int key = KeyOf(ShopConfig::CostType::Video);
  const auto row = Row(key);
  user().SetCoin(0);
  user().SetTicket(0);
  ShopView* shop = OpenShop();
  ShopItem* offer = Offer(shop, key);
  EXPECT_TRUE(offer->btnBuy()->interactable);
  offer->OnClickBuy();
  ASSERT_EQ(feature->videos.size(), 1u);
  feature->AnswerVideo("AdHidden");
  RunFor(2);
  EXPECT_EQ(user().ticket(), 0) << "a video closed early pays nothing";

  // An unpaid video must leave the offer usable, so the same item can ask for another one.
  offer->OnClickBuy();
  feature->AnswerVideo("AdReward");
  RunFor(FlyItem::BurstSeconds(ShopItem::kFlyCount) + 0.2);
  EXPECT_EQ(user().ticket(), row.Amount);
  EXPECT_EQ(user().coin(), 0);
}

TEST_F(ShopViewTest, AVideoThatEndsAfterTheShopClosedStillPays) {
  const int key = KeyOf(ShopConfig::CostType::Video);
  user().SetTicket(1);
  ShopView* shop = OpenShop();
  Offer(shop, key)->OnClickBuy();
  // Closes the shop while the video is still unanswered, so the reward arrives with no view left
  // to receive it.
  Mox::UIManager::Instance().Close("ShopView");
  RunFrames(1);
  ASSERT_EQ(Mox::UIManager::Instance().GetView("ShopView"), nullptr);
  feature->AnswerVideo("AdReward");
  EXPECT_EQ(user().ticket(), 1 + Row(key).Amount);
}

TEST_F(ShopViewTest, AStrayTapOnAnOfferThatCantBePaidTakesNothing) {
  const int key = KeyOf(ShopConfig::CostType::Coin, 1);
  // One coin short, the closest balance that must still be refused.
  user().SetCoin(Row(key).Cost - 1);
  user().SetTicket(4);
  ShopView* shop = OpenShop();
  ShopItem* offer = Offer(shop, key);
  EXPECT_FALSE(offer->btnBuy()->interactable);
  // Calls the handler past the disabled button, so the refusal has to come from the handler
  // itself.
  offer->OnClickBuy();
  RunFor(2);
  EXPECT_EQ(user().coin(), Row(key).Cost - 1);
  EXPECT_EQ(user().ticket(), 4);
}

}  // namespace
