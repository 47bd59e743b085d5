// BigWinView: the turntable prize, plain or doubled.
#include "game/bingo/BigWinView.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/templates/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/audio/SoundManager.h"
#include "framework/registry/Ctrls.h"
#include "game/bingo/LevelCtrl.h"
#include "game/bingo/SettleView.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/CurrencyCoin.h"
#include "game/economy/CurrencyTicket.h"
#include "game/economy/EconomyTypes.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <climits>
#include <fmt/format.h>

#include <algorithm>

using Mox::SDK::MoxUnitFormat;

// Shows one turntable prize and pays it at most once, plain or doubled. OnAwake resolves the icon,
// labels and buttons into handles and wires the two buttons. SetParams then stores the prize and
// fills the display. Both buttons end in ReceiveReward, the double button only after its video
// request has answered. The stored prize and the received flag are the state these steps share, so
// SetParams has to run before a click for the right amount to be paid.
void BigWinView::OnAwake() {
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Panel/Icon")) icon_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Panel/Reward"))
    lblReward_ = l->GetHandleAs<engine::Label>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Panel/BtnDouble/Double"))
    lblDouble_ = l->GetHandleAs<engine::Label>();
  engine::Handle<BigWinView> self = GetHandleAs<BigWinView>();
  if (auto* b = engine::RequireComponent<engine::Button>(this, "Panel/BtnClose"))
    Listen(b->onClick, [self] {
      if (auto* v = self.Get()) v->OnClickClose();
    });
  if (auto* b = engine::RequireComponent<engine::Button>(this, "Panel/BtnDouble"))
    Listen(b->onClick, [self] {
      if (auto* v = self.Get()) v->OnClickDouble();
    });
  Mox::SoundManager::Instance().PlaySound("Audio/Sound/add");
}

BigWinView::Texts BigWinView::PrizeTexts(const TurntablePrize& prize) {
  // Widened before doubling, since a reward above INT_MAX / 2 would overflow 32 bits: 1500000000
  // becomes 3000000000.
  const int64_t doubled = 2 * static_cast<int64_t>(prize.Reward);
  switch (static_cast<RewardType>(prize.RewardType)) {
    case RewardType::Ticket:
      return {fmt::format("+{}", prize.Reward), fmt::format("+{}", doubled)};
    case RewardType::Cash:
      return {MoxUnitFormat::ToAuditCash(engine::Money::Whole(prize.Reward), true, "+", ""),
              MoxUnitFormat::ToAuditCash(engine::Money::Whole(doubled), true, "+", "")};
    case RewardType::Coin:
      return {MoxUnitFormat::ToCoin(static_cast<double>(prize.Reward), "+"),
              MoxUnitFormat::ToCoin(static_cast<double>(doubled), "+")};
  }
  // An unknown type leaves both labels empty. ReceiveReward has no case for it either, so it
  // credits nothing but still closes the view.
  engine::Log::Errorf("BigWinView: prize {} has the unknown reward type {}", prize.Key, prize.RewardType);
  return {};
}

void BigWinView::SetParams(const TurntablePrize& data) {
  data_ = data;
  if (auto* i = icon_.Get()) {
    const bool audit = Mox::SDK::MoxSDKHelper::Instance().isAuditMode();
    i->sprite = "Atlas/CommonUI#" + (audit ? data.VerifyIcon : data.Icon);
    i->SetNativeSize();
  }
  const Texts texts = PrizeTexts(data);
  if (auto* l = lblReward_.Get()) l->SetText(texts.reward);
  if (auto* l = lblDouble_.Get()) l->SetText(texts.doubled);
}

void BigWinView::OnClickClose() { ReceiveReward(false); }

void BigWinView::OnClickDouble() {
  // The video answers later, when the view may already be gone; the handle then yields null and
  // nothing is paid.
  engine::Handle<BigWinView> self = GetHandleAs<BigWinView>();
  (void)videoAsk_.Ask("转盘奖励", [self] {
    if (auto* v = self.Get()) v->ReceiveReward(true);
  });
}

void BigWinView::ReceiveReward(bool isDouble) {
  // The flag is set before any payment, so a second click, or a video answer arriving after the
  // close button, pays nothing more.
  if (received_) return;
  received_ = true;
  const int64_t amount = static_cast<int64_t>(data_.Reward) * (isDouble ? 2 : 1);
  FlyItem* fly = FlyItem::Instance();
  // The prize is credited at once, in one commit; the flight only shows it.
  engine::PreferenceTransaction txn;
  // The payment does not depend on the animation: without a FlyItem the prize is still credited.
  auto fly_or_pay = [&](CurrencyType type, engine::SceneObject* target, int count, const std::function<void()>& pay) {
    pay();
    if (fly) fly->FlyCurrency(type, Owner(), target, nullptr, count, 130);
  };
  switch (static_cast<RewardType>(data_.RewardType)) {
    case RewardType::Ticket:
      fly_or_pay(CurrencyType::Ticket, CurrencyTicket::GetTarget(), 8, [amount] {
        // The sum is taken in 64 bits and then clamped, so 2147483640 tickets plus 20 stop at
        // INT_MAX instead of wrapping.
        if (UserCtrl* u = UserCtrl::Get())
          u->model().SetTicket(static_cast<int>(std::clamp<int64_t>(u->model().ticket() + amount, 0, INT_MAX)));
      });
      break;
    case RewardType::Cash:
      fly_or_pay(CurrencyType::Cash, CurrencyCash::GetTarget(), 12, [amount] {
        if (UserCtrl* u = UserCtrl::Get()) u->model().SetCash(u->model().cash() + engine::Money::Whole(amount));
      });
      break;
    case RewardType::Coin:
      fly_or_pay(CurrencyType::Coin, CurrencyCoin::GetTarget(), 12, [amount] {
        // The lower bound is INT_MIN here, unlike the tickets' 0, so a negative coin balance is
        // not lifted to zero.
        if (UserCtrl* u = UserCtrl::Get())
          u->model().SetCoin(static_cast<int>(std::clamp<int64_t>(u->model().coin() + amount, INT_MIN, INT_MAX)));
      });
      break;
  }
  // The transaction object lives until the function returns, so closing the view and the level
  // check below still run within its scope.
  CloseView();
  if (auto* level = Mox::Ctrls::Get<LevelCtrl>()) level->CheckLevelFinsh();
  // A doubled prize has already cost the player a video, so only the plain one is followed by the
  // interstitial.
  if (!isDouble)
    if (AdCtrl* ad = AdCtrl::Get()) ad->ShowInterstitial(AdCtrl::kSceneTurntable);
}
