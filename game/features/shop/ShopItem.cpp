// ShopItem: one offer's display, affordability and purchase.
#include "game/features/shop/ShopItem.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/templates/ChildLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/economy/CurrencyTicket.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <fmt/format.h>

namespace {

// Turns one offer record into a displayed price and a purchase. InitItem supplies the record and
// has to come before a refresh or a tap; it ends in RefreshItem, which draws the offer and hands
// over to RefreshButton for the affordable or greyed look. A tap runs OnClickBuy, which asks
// IsAffordable again, then either takes coins or cash and credits the tickets inside one
// transaction, or waits for the video's callback. Each route adds the offer's Amount to the ticket
// balance.
constexpr const char* kShopAtlas = "Atlas/ShopUI#";
constexpr const char* kCommonAtlas = "Atlas/CommonUI#";

bool AuditMode() { return Mox::SDK::MoxSDKHelper::Instance().isAuditMode(); }

}  // namespace

void ShopItem::Awake() { FindParts(); }

void ShopItem::FindParts() {
  // Awake and InitItem both call this, in either order. The flag keeps the click listener from
  // being added twice, which would make one tap buy twice. It is set before the lookups, so a part
  // that is absent is not searched for again: its handle stays empty and the users of that handle
  // skip it.
  if (partsFound_) return;
  partsFound_ = true;
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Icon")) icon_ = i->GetHandleAs<engine::Image>();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "BtnBuy/Currency"))
    currency_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "BtnBuy/LblCost"))
    lblCost_ = l->GetHandleAs<engine::Label>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LblAmount"))
    lblAmount_ = l->GetHandleAs<engine::Label>();
  if (auto* b = engine::RequireComponent<Mox::ButtonAnimated>(this, "BtnBuy")) {
    btnBuy_ = b->GetHandleAs<Mox::ButtonAnimated>();
    // The listener holds a handle, not a raw pointer, so a click that arrives after the offer is
    // destroyed resolves to null and does nothing.
    engine::Handle<ShopItem> self = GetHandleAs<ShopItem>();
    Listen(b->onClick, [self] {
      if (ShopItem* item = self.Get()) item->OnClickBuy();
    });
  }
  if (auto* o = engine::RequireChild(this, "Gray")) gray_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "BtnBuy/Video")) video_ = o->GetHandle();
}

void ShopItem::InitItem(const ShopConfig::ShopItemStruct& data, std::function<void()> callback) {
  FindParts();
  data_ = data;
  callback_ = std::move(callback);
  type_ = data.Type();
  RefreshItem();
}

void ShopItem::RefreshItem() {
  if (auto* l = lblAmount_.Get()) l->SetText(fmt::format("X{}", data_.Amount));
  const bool isVideo = type_ == ShopConfig::CostType::Video;
  if (auto* v = video_.Get()) v->SetActive(isVideo);
  if (auto* c = currency_.Get()) c->Owner()->SetActive(!isVideo);
  // Only the text depends on audit mode. A cash Cost of 5 reads "500" in audit mode and as 5
  // formatted with its unit otherwise, while IsAffordable and the purchase use 5 whole units in
  // both modes.
  if (auto* l = lblCost_.Get()) {
    if (isVideo)
      l->SetText(Mox::LanguageManager::HasInstance() ? Mox::LanguageManager::Instance().GetText(kVideoTextId) : "");
    else if (type_ == ShopConfig::CostType::Cash && AuditMode())
      l->SetText(std::to_string(int64_t{data_.Cost} * 100));
    else if (type_ == ShopConfig::CostType::Cash)
      l->SetText(
          Mox::SDK::MoxUnitFormat::ToCash(engine::Money::Whole(data_.Cost), true));  // a cash price shows its unit
    else
      l->SetText(std::to_string(data_.Cost));
  }
  if (!isVideo) {
    if (auto* c = currency_.Get()) {
      // The sprite is set before the native size, since that size is taken from the sprite.
      // CurrencyScale then adjusts the icon through its transform.
      c->SetSprite(kCommonAtlas + (AuditMode() ? data_.AuditCurrencyIcon : data_.CurrencyIcon));
      (void)c->SetNativeSize();
      c->Owner()->Transform().scale = {data_.CurrencyScale, data_.CurrencyScale};
    }
  }
  if (auto* i = icon_.Get()) {
    i->SetSprite(kShopAtlas + data_.RewardIcon);
    (void)i->SetNativeSize();
  }
  RefreshButton();
}

// Without a user controller a coin or cash offer counts as unaffordable, while a video offer is
// affordable regardless. A balance equal to the price is enough: 60 coins buy an offer that costs
// 60.
bool ShopItem::IsAffordable() const {
  const UserCtrl* user = UserCtrl::Get();
  switch (type_) {
    case ShopConfig::CostType::Video:
      return true;
    case ShopConfig::CostType::Coin:
      return user && user->model().coin() >= data_.Cost;
    case ShopConfig::CostType::Cash:
      return user && user->model().cash() >= engine::Money::Whole(data_.Cost);
  }
  // Reached only when type_ holds a value outside the three cases; such an offer stays greyed and
  // can't be bought.
  return false;
}

void ShopItem::RefreshButton() {
  const bool affordable = IsAffordable();
  if (auto* l = lblCost_.Get()) {
    engine::Color outline;
    (void)engine::Color::FromHex(affordable ? kAffordableOutline : kUnaffordableOutline, outline);
    for (auto* o : l->Owner()->GetComponents<engine::Outline>()) o->effectColor = outline;
  }
  if (auto* b = btnBuy_.Get()) b->interactable = affordable;
  if (auto* g = gray_.Get()) g->SetActive(!affordable);
}

void ShopItem::OnClickBuy() {
  UserCtrl* user = UserCtrl::Get();
  if (!user) {
    engine::Log::Error("ShopItem: no user controller; nothing bought");
    return;
  }
  // The button is disabled when the price can't be paid; a stray tap must not overdraw.
  if (!IsAffordable()) {
    engine::Log::Warningf("ShopItem: offer {} costs {} and can't be paid", data_.Key, data_.Cost);
    // The button was still tappable although the price can't be paid, so its look is brought back
    // in line with the balance.
    RefreshButton();
    return;
  }
  switch (type_) {
    case ShopConfig::CostType::Coin: {
      // The transaction lives until the end of this case, so it also spans callback_. The callback
      // comes last because it re-evaluates the other offers against the reduced balance: with 100
      // coins and a price of 60, a second offer at 60 must see 40 and turn grey.
      engine::PreferenceTransaction txn;  // the price and the tickets land together
      user->model().SetCoin(user->model().coin() - data_.Cost);
      FlyTickets();
      if (callback_) callback_();
      break;
    }
    case ShopConfig::CostType::Cash: {
      // Same order as the coin case: price, tickets, callback, all within the transaction's scope.
      engine::PreferenceTransaction txn;
      user->model().SetCash(user->model().cash() - engine::Money::Whole(data_.Cost));
      FlyTickets();
      if (callback_) callback_();
      break;
    }
    case ShopConfig::CostType::Video: {
      engine::Handle<ShopItem> self = GetHandleAs<ShopItem>();
      // Copied now because data_ goes away with the offer, and the branch for a closed shop still
      // has to know how many tickets to add.
      const int amount = data_.Amount;
      (void)videoAsk_.Ask(kVideoScene, [self, amount] {
        if (ShopItem* item = self.Get()) {
          item->FlyTickets();
        } else if (UserCtrl* u = UserCtrl::Get()) {
          // The shop closed while the video played: the tickets are still owed.
          u->model().SetTicket(u->model().ticket() + amount);
        }
      });
      // callback_ is not run for a video: no coins or cash were spent, so no offer's affordability
      // has changed.
      break;
    }
  }
}

void ShopItem::FlyTickets() {
  // The tickets are counted at once, in the purchase's commit; the flight only shows them.
  if (UserCtrl* u = UserCtrl::Get()) u->model().SetTicket(u->model().ticket() + data_.Amount);
  // Without a FlyItem or a ticket widget to fly to, only the animation is skipped; the balance has
  // already been raised above.
  FlyItem* fly = FlyItem::Instance();
  engine::SceneObject* target = CurrencyTicket::GetTarget();
  if (fly && target) fly->FlyCurrency(CurrencyType::Ticket, Owner(), target, nullptr, kFlyCount, kFlyRange);
}
