// CardItem: one lucky card's faces, its reward and its tap.
#include "game/features/luckycard/LuckCardItem.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/widgets/ButtonAnimated.h"
#include "framework/widgets/CardTurnOverComponent.h"
#include "game/economy/EconomyTypes.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <fmt/format.h>

using Mox::SDK::MoxUnitFormat;

void CardItem::ReadProperties(engine::PropertyReader& props) {
  props.Read("icon", iconPath_);
  props.Read("lblReward", lblRewardPath_);
  props.Read("video", videoPath_);
}

void CardItem::Awake() { BindParts(); }

void CardItem::BindParts() {
  if (bound_) return;
  bound_ = true;
  if (auto* i = engine::RequireComponent<engine::Image>(this, iconPath_)) icon = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, lblRewardPath_))
    lblReward = l->GetHandleAs<engine::Label>();
  if (engine::SceneObject* v = engine::RequireChild(this, videoPath_)) video = v->GetHandle();
  if (auto* c = Owner()->GetComponent<Mox::CardTurnOverComponent>())
    card = c->GetHandleAs<Mox::CardTurnOverComponent>();
  else
    engine::Log::Errorf("CardItem: '{}' carries no CardTurnOverComponent", Owner()->Path());
  engine::Handle<CardItem> self = GetHandleAs<CardItem>();
  auto tap = [self] {
    if (CardItem* c = self.Get()) c->OnClickOpen();
  };
  if (auto* b = Owner()->GetComponent<Mox::ButtonAnimated>())
    Listen(b->onClick, tap);
  else if (auto* plain = Owner()->GetComponent<engine::Button>())
    Listen(plain->onClick, tap);
}

std::string CardItem::RewardText(const OnlineRewardStruct& data) {
  switch (static_cast<RewardType>(data.RewardType)) {
    case RewardType::Coin:
      return MoxUnitFormat::ToCoin(static_cast<double>(data.Reward), "");
    case RewardType::Ticket:
      return fmt::format("+{}", data.Reward);
    case RewardType::Cash:
      return MoxUnitFormat::ToAuditCash(engine::Money::Whole(data.Reward), true, "", "");
  }
  engine::Log::Errorf("CardItem: reward {} has the unknown reward type {}", data.Key, data.RewardType);
  return {};
}

void CardItem::InitData(const OnlineRewardStruct& reward, ClickCallback callback) {
  BindParts();  // a card dealt while still hidden has not awoken yet
  data = reward;
  clickCallback = std::move(callback);
  InitCard();
}

void CardItem::InitCard() {
  ShowVieo(false);
  if (auto* l = lblReward.Get()) l->SetText(RewardText(data));
  if (auto* i = icon.Get()) {
    const bool audit = Mox::SDK::MoxSDKHelper::Instance().isAuditMode();
    i->sprite = std::string(kAtlas) + "#" + (audit ? data.AuditIcon : data.Icon);
    i->SetNativeSize();
    i->Owner()->Transform().scale = {data.IconScale, data.IconScale};
  }
}

void CardItem::ToFront(std::function<void()> callback) {
  if (auto* c = card.Get()) c->StartFront(std::move(callback));
}

void CardItem::ToBack(std::function<void()> callback) {
  if (auto* c = card.Get()) c->StartBack(std::move(callback));
}

void CardItem::ShowVieo(bool show) {
  if (engine::SceneObject* v = video.Get()) v->SetActive(show);
}

void CardItem::OnClickOpen() {
  if (canClick && clickCallback) clickCallback(this, data);
}
