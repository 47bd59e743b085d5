// LuckCardView: the opening sequence of the lucky cards, the turn, the win and the close.
#include "game/features/luckycard/LuckCardView.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageComponent.h"
#include "framework/utilities/ArrayUtils.h"
#include "framework/widgets/ButtonBinding.h"
#include "game/economy/AdCtrl.h"
#include "game/features/FeatureRewards.h"
#include "game/features/RewardPayout.h"
#include "game/features/luckycard/LuckCardItem.h"
#include "game/features/onlinebox/OnlineBoxCtrl.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/NativePlatform.h"

#include <fmt/format.h>

namespace {

Mox::SDK::NativePlatform& Native() { return Mox::SDK::NativePlatform::Instance(); }
void Play(const char* sound) { Mox::SoundManager::Instance().PlaySound(sound); }

engine::Handle<engine::SceneObject> ChildHandle(Mox::BaseUI* view, std::string_view path) {
  engine::SceneObject* o = engine::RequireChild(view, path);
  return o ? o->GetHandle() : engine::Handle<engine::SceneObject>{};
}

void SetActive(const engine::Handle<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(active);
}

}  // namespace

void LuckCardView::ReadProperties(engine::PropertyReader& props) { props.Read("isFree", isFree); }

void LuckCardView::OnAwake() {
  ctrl = OnlineBoxCtrl::Get();
  if (auto* a = engine::RequireComponent<engine::Armature>(this, "Panel/Box")) box = a->GetHandleAs<engine::Armature>();
  btnClose = ChildHandle(this, "Panel/BtnClose");
  center = ChildHandle(this, "Panel/Center");
  startPos = ChildHandle(this, "Panel/StartPos");
  title = ChildHandle(this, "Panel/Title");
  lgiht = ChildHandle(this, "Panel/Light");
  if (engine::SceneObject* cards = engine::RequireChild(this, "Panel/Cards"))
    for (int i = 0; i < cards->ChildCount(); ++i)
      if (auto* item = cards->Child(i)->GetComponent<CardItem>()) items.push_back(item->GetHandleAs<CardItem>());
  Mox::BindClick(this, "Panel/BtnClose", &LuckCardView::OnClickClose);
  SetActive(btnClose, false);
  SetActive(title, false);
  SetActive(lgiht, false);
  Native().TracePageExposure(kPage, kPage);
}

void LuckCardView::OnStart() {
  std::vector<OnlineRewardStruct> rewards;
  if (ctrl)
    rewards = ctrl->model().getRewardConfig();
  else
    engine::Log::Error("LuckCardView: the online box controller is not made; no cards are dealt");
  dealt_ = static_cast<int>(std::min(rewards.size(), items.size()));
  engine::Handle<LuckCardView> self = GetHandleAs<LuckCardView>();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    CardItem* item = items[static_cast<size_t>(i)].Get();
    if (!item) continue;
    if (i >= dealt_) {
      item->Owner()->SetActive(false);  // more cards than rewards: this one is not dealt
      continue;
    }
    points.push_back(item->Owner()->Transform().anchoredPosition);
    item->InitData(rewards[static_cast<size_t>(i)], [self](CardItem* card, const OnlineRewardStruct& data) {
      if (LuckCardView* v = self.Get()) v->OnCardOpen(card, data);
    });
  }
  if (dealt_ == 0) {
    // Nothing left to win today: nothing is dealt and the view can only be closed.
    engine::Log::Info("LuckCardView: no reward is eligible; no cards are dealt");
    if (engine::Armature* a = box.Get()) a->Owner()->SetActive(false);
    if (auto* hint = engine::RequireComponent<Mox::LanguageComponent>(this, "Panel/Title/Hint"))
      hint->ChangeNormalId(kNothingLeftText);
    SetActive(title, true);
    SetActive(btnClose, true);
    return;
  }
  if (engine::Armature* a = box.Get()) {
    boxAnimationDelegate = a->AddEventListener(engine::Armature::kComplete, [self](const std::string&, const auto&) {
      if (LuckCardView* v = self.Get()) v->OnBoxComplete();
    });
    a->Play("open", 1);
  } else {
    OnBoxComplete();
  }
  Play("Audio/Sound/jump_1");
}

void LuckCardView::OnBoxComplete() {
  boxAnimationDelegate.Reset();
  SetActive(lgiht, true);
  const engine::Vec2 from = startPos.Get() ? startPos.Get()->Transform().anchoredPosition : engine::Vec2{0, 0};
  for (int i = 0; i < dealt_; ++i) {
    CardItem* item = items[static_cast<size_t>(i)].Get();
    if (!item) continue;
    engine::SceneObject* o = item->Owner();
    o->SetActive(true);
    o->Transform().scale = {0.3f, 0.3f};
    o->Transform().anchoredPosition = from;
    StartRoutine(FlyCard(items[static_cast<size_t>(i)], i, i * 0.15));
  }
}

engine::Routine LuckCardView::FlyCard(engine::Handle<CardItem> item, int index, double delay) {
  co_await engine::WaitSeconds(delay);
  CardItem* card = item.Get();
  if (!card) co_return;
  Play("Audio/Sound/jump_2");
  engine::SceneObject* o = card->Owner();
  engine::Tween::Move(o, points[static_cast<size_t>(index)], 1.0f);
  auto scale = engine::Tween::Scale(o, 1.0f, index % 2 == 0 ? 0.25f : 0.15f);
  if (index == dealt_ - 1) {
    engine::Handle<LuckCardView> self = GetHandleAs<LuckCardView>();
    scale.OnComplete([self] {
      engine::Tween::DelayedCall(1.0f, [self] {
        if (LuckCardView* v = self.Get()) v->ShowBack();
      });
    });
  }
}

void LuckCardView::ShowBack() {
  Play("Audio/Sound/fuse");
  backs_ = 0;
  engine::Handle<LuckCardView> self = GetHandleAs<LuckCardView>();
  for (int i = 0; i < dealt_; ++i)
    if (CardItem* item = items[static_cast<size_t>(i)].Get())
      item->ToBack([self] {
        LuckCardView* v = self.Get();
        if (v && ++v->backs_ == v->dealt_) v->ShuffleCard();
      });
  // The cards are face down: one more lucky-card game, whether a card is then won or not.
  if (ctrl) ctrl->model().setGameTimes(ctrl->model().gameTimes() + 1);
}

void LuckCardView::ShuffleCard() {
  Play("Audio/Sound/click");
  if (engine::Armature* a = box.Get()) a->Owner()->SetActive(false);
  SetActive(lgiht, false);
  // The first place always ends last: the last card comes to rest where the first was dealt.
  points = Mox::ArrayUtils::RandomSortList(points);
  const engine::Vec2 middle = center.Get() ? center.Get()->Transform().anchoredPosition : engine::Vec2{0, 0};
  engine::Handle<LuckCardView> self = GetHandleAs<LuckCardView>();
  for (int i = 0; i < dealt_; ++i) {
    engine::Handle<CardItem> handle = items[static_cast<size_t>(i)];
    CardItem* item = handle.Get();
    if (!item) continue;
    const bool last = i == dealt_ - 1;
    engine::Sequence::Create()
        .AppendInterval(0.2f)
        .Append(engine::Tween::Move(item->Owner(), middle, 0.5f))
        .AppendInterval(0.25f)
        .Append(engine::Tween::Move(item->Owner(), points[static_cast<size_t>(i)], 0.5f))
        .AppendCallback([handle, self, last] {
          if (CardItem* c = handle.Get()) {
            c->canClick = true;
            c->ShowVieo(true);
          }
          LuckCardView* v = self.Get();
          if (!v || !last) return;
          v->shuffled_ = true;
          SetActive(v->btnClose, true);
          SetActive(v->title, true);
          Play("Audio/Sound/add");
        });
  }
}

void LuckCardView::OnCardOpen(CardItem* card, const OnlineRewardStruct& data) {
  if (isReceive || !card) return;
  if (videoPending()) return;  // the video of the last tap is on its way
  Play("Audio/Sound/add");
  Native().TraceElementClick(kPage, "翻盘界面_翻牌");
  if (isFree) {
    isFree = false;
    ReceiveReward(card, data);
    return;
  }
  engine::Handle<LuckCardView> self = GetHandleAs<LuckCardView>();
  engine::Handle<CardItem> cardHandle = card->GetHandleAs<CardItem>();
  (void)videoAsk_.Ask(kVideoScene, [self, cardHandle, data] {
    LuckCardView* v = self.Get();
    CardItem* c = cardHandle.Get();
    if (!v || !c) return;
    v->ReceiveReward(c, data);
  });
}

void LuckCardView::ReceiveReward(CardItem* card, const OnlineRewardStruct& data) {
  if (isReceive || !card) return;  // one card per opening, whatever pays twice
  // The win, its count toward cash-out and the reward itself land in one commit; the card's
  // turn and the flight after it only show what is stored.
  engine::PreferenceTransaction txn;
  if (auto& count = Mox::SDK::SDKModules::Get().completionConditions)
    count(kFlyBoxTask);
  else
    engine::Log::Info("LuckCardView: the cash-out conditions are not installed; the win is not counted");
  if (ctrl) ctrl->model().setReceiveRecord(data.Key);
  card->isOpen = true;
  card->canClick = false;
  card->ShowVieo(false);
  isReceive = true;
  won_ = true;
  wonData_ = data;
  wonCard_ = card->GetHandleAs<CardItem>();
  PayReward();
  engine::Handle<LuckCardView> self = GetHandleAs<LuckCardView>();
  card->ToFront([self] {
    LuckCardView* v = self.Get();
    if (!v) return;
    if (CardItem* w = v->wonCard_.Get())
      FeatureRewards::ShowFlight(v->wonData_.RewardType, w->Owner(), RewardPayout::kFlyCount, RewardPayout::kFlyRange);
    // The won card stands out a little; the others show what they held.
    if (CardItem* w = v->wonCard_.Get()) engine::Tween::Scale(w->Owner(), kWonScale, 0.2f);
    for (const auto& other : v->items) {
      CardItem* o = other.Get();
      if (!o || o->isOpen || !o->Owner()->ActiveSelf()) continue;
      o->ShowVieo(false);
      o->canClick = false;
      o->ToFront(nullptr);
      engine::Tween::Scale(o->Owner(), kOtherScale, 0.2f);
    }
  });
}

void LuckCardView::PayReward() {
  if (!won_ || paid_) return;
  paid_ = true;
  RewardPayout::Pay(wonData_.RewardType, wonData_.Reward, nullptr);
}

void LuckCardView::OnClickClose() {
  // A win whose card is still turning is paid now, not lost with the view.
  PayReward();
  CloseView();
  RunCloseCallback();
  Native().TraceElementClick(kPage, "翻盘界面_关闭");
  if (!isReceive)
    if (AdCtrl* ads = AdCtrl::Get()) ads->ShowInterstitial(kCloseInterstitial);
}

void LuckCardView::RunCloseCallback() {
  if (closeCalled_) return;
  closeCalled_ = true;
  if (closeCallback) closeCallback();
}

void LuckCardView::OnClose() {
  // Closed some other way than by its button: the win is still paid and the box goes on.
  PayReward();
  RunCloseCallback();
}
