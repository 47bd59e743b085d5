// One day card: its rewards, its state, and claiming it.
#include "game/features/signin/SigninItem.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageComponent.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/features/FeatureRewards.h"
#include "game/features/ViewBinding.h"
#include "game/features/signin/SigninCtrl.h"
#include "game/features/signin/SigninRewardItem.h"
#include "sdk/core/MoxSDKHelper.h"

namespace {

// Draws one calendar card and carries out its claim. InitData has to come first: it stores the
// day, builds the reward lines and paints the card. The state is not stored but worked out from
// the controller's model on each call, so RefreshItem is enough to repaint after a claim. Both
// buttons end in ReceiveReward, directly for today's card and after a video for a missed one; if
// the card is gone by then, the claim goes straight to the controller.
engine::Color Hex(const char* text) {
  engine::Color c;
  (void)engine::Color::FromHex(text, c);
  return c;
}

void PlayAdd() {
  if (Mox::SoundManager::HasInstance()) Mox::SoundManager::Instance().PlaySound(SigninItem::kSound);
}

}  // namespace

void SigninItem::ReadProperties(engine::PropertyReader& props) {
  props.Read("spNormal", itemInfo.spNormal);
  props.Read("spFinsh", itemInfo.spFinsh);
  props.Read("spReceive", itemInfo.spReceive);
  props.Read("preItem", preItem);
  props.Read("isBigItem", isBigItem);
  props.Read("lineSpacing", lineSpacing);
  props.Read("twoLineScale", twoLineScale);
}

void SigninItem::Awake() { FindParts(); }

void SigninItem::FindParts() {
  // InitData may run before Awake, and both call this. The flag also keeps the two buttons from
  // being bound twice.
  if (partsFound_) return;
  partsFound_ = true;
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Bg")) bg_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LblDay")) lblDay_ = l->GetHandleAs<engine::Label>();
  if (auto* o = engine::RequireChild(this, "Contaniner")) contaniner_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "PnlFinsh")) pnlFinsh_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "PnlRetroactive")) pnlRetroactive_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Light")) light_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Reddot")) reddot_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "BtnSignin/LblGet")) lblGet_ = o->GetHandle();
  if (auto* b = engine::RequireComponent<Mox::ButtonAnimated>(this, "BtnSignin"))
    btnSignin_ = b->GetHandleAs<Mox::ButtonAnimated>();
  BindClick(this, "BtnSignin", &SigninItem::OnClickSigin);
  BindClick(this, "PnlRetroactive", &SigninItem::OnClickRetroactive);
}

// ---------------------------------------------------------------------------------------------
// Setup
// ---------------------------------------------------------------------------------------------

void SigninItem::InitData(const SigninConfig::SigninItemStruct& data) {
  FindParts();
  data_ = data;
  // The lines have to exist before RefreshItem, which greys those found in rewards_ when the day
  // is already claimed.
  InitItem();
  RefreshItem();
}

void SigninItem::InitItem() {
  if (auto* l = lblDay_.Get()) {
    // Through the label's language component when it has one, so a language change redraws it.
    if (auto* lang = l->Owner()->GetComponent<Mox::LanguageComponent>())
      lang->ChangeNormalId(kDayTextId, {data_.Key});
    else
      l->SetText(Mox::LanguageManager::HasInstance()
                     ? Mox::LanguageManager::Instance().GetFormatText(kDayTextId, {data_.Key})
                     : std::to_string(data_.Key));
  }
  // Passed to AddLine as showLight. Amounts of 5 and 3 with valid types give two lines with the
  // flag on; 5 and 0 give one line with it off.
  const bool two = data_.Reward1 > 0 && data_.Reward2 > 0;
  if (data_.Reward1 > 0) {
    if (data_.RewardType1 > 0) AddLine(static_cast<RewardType>(data_.RewardType1), data_.Reward1, two);
    if (data_.Reward2 > 0 && data_.RewardType2 > 0)
      AddLine(static_cast<RewardType>(data_.RewardType2), data_.Reward2, two);
  } else if (data_.HasReward2()) {
    AddLine(static_cast<RewardType>(data_.RewardType2), data_.Reward2, false);
  }
  // The lines stand side by side, centred in the container (made smaller for two on a small card).
  const float n = static_cast<float>(rewards_.size());
  if (auto* c = contaniner_.Get()) {
    // Counts the lines that were really built, so a card whose second line could not be made keeps
    // full scale.
    const float s = rewards_.size() > 1 ? twoLineScale : 1.0f;
    c->Transform().scale = {s, s};
  }
  // Spreads the lines evenly around the centre: two lines at the default spacing of 70 sit at -35
  // and 35, and a single line sits at 0.
  for (size_t i = 0; i < rewards_.size(); ++i)
    if (SigninRewardItem* r = rewards_[i].Get())
      r->Owner()->Transform().anchoredPosition = {(static_cast<float>(i) - (n - 1) / 2) * lineSpacing, 0};
}

void SigninItem::AddLine(RewardType type, int count, bool showLight) {
  engine::SceneObject* parent = contaniner_.Get();
  if (!parent) return;
  engine::SceneObject* go = engine::Templates::Instantiate(preItem, parent);
  SigninRewardItem* line = go ? go->GetComponent<SigninRewardItem>() : nullptr;
  // An instance without the expected component is destroyed so that no stray object stays in the
  // container. The card goes on with fewer lines.
  if (!line) {
    engine::Log::Errorf("SigninItem: the reward line template '{}' gives no SigninRewardItem", preItem);
    if (go) go->Destroy();
    return;
  }
  go->Transform().scale = {1, 1};
  go->Transform().anchoredPosition = {0, 0};
  line->SetReward(type, count, showLight);
  rewards_.push_back(line->GetHandleAs<SigninRewardItem>());
}

// Claimed is tested first, so today's card stops being Today once it is paid. For Key 3 the day
// index is 2: unclaimed, it is Future while today's index is 1, Today at 2 and Missed at 4.
// Without a controller the answer is Future, which both click handlers refuse.
SigninItem::State SigninItem::state() const {
  SigninCtrl* ctrl = SigninCtrl::Get();
  if (!ctrl) return State::Future;
  const int d = data_.Key - 1;
  const int t = ctrl->model().getSigninDay();
  if (ctrl->model().isSignin(d)) return State::Claimed;
  if (d == t) return State::Today;
  return d < t ? State::Missed : State::Future;
}

void SigninItem::RefreshItem() {
  const State s = state();
  const bool claimed = s == State::Claimed;
  const bool today = s == State::Today;
  if (auto* o = pnlRetroactive_.Get()) o->SetActive(s == State::Missed);
  if (auto* o = pnlFinsh_.Get()) o->SetActive(claimed);
  // Switched off for every state here; only the today-or-missed branch below turns it on again.
  if (auto* o = reddot_.Get()) o->SetActive(false);
  if (auto* o = lblGet_.Get()) o->SetActive(today);
  for (auto& h : rewards_)
    if (SigninRewardItem* r = h.Get()) r->SetGray(claimed);

  engine::Image* bg = bg_.Get();
  engine::Label* title = lblDay_.Get();
  // A null colour leaves the outlines' present colour alone, which suits the claimed card, where
  // they are just disabled.
  auto outlines = [title](bool on, const char* color) {
    if (!title) return;
    for (auto* o : title->Owner()->GetComponents<engine::Outline>()) {
      o->SetEnabled(on);
      if (color) o->effectColor = Hex(color);
    }
  };
  if (claimed) {
    if (bg) bg->SetSprite(itemInfo.spFinsh);
    if (title) {
      // The today-or-missed branch hides the title, so a card that has just been claimed must show
      // it again.
      title->Owner()->SetActive(true);
      title->color = Hex("#8F97AE");
    }
    outlines(false, nullptr);
  } else if (s == State::Future) {
    if (bg) bg->SetSprite(itemInfo.spNormal);
    if (title) {
      title->Owner()->SetActive(true);
      title->color = Hex(isBigItem ? "#FDFF77" : "#FFFEFE");
    }
    outlines(true, isBigItem ? "#E4429A" : "#26C4DD");
  } else {
    // Today and Missed share this look; the make-up panel, the get caption, the light and the
    // sign-in button tell them apart.
    if (bg) bg->SetSprite(itemInfo.spReceive);
    if (auto* o = reddot_.Get()) o->SetActive(true);
    if (title) title->Owner()->SetActive(false);
  }
  if (auto* o = light_.Get()) o->SetActive(today);
  // Also undoes the disabling in ReceiveReward if the card still counts as today after the
  // attempt.
  if (auto* b = btnSignin_.Get()) b->interactable = today;
  // The big card is a sliced stretch of the same sprite: it keeps its authored size.
  if (bg && !isBigItem) (void)bg->SetNativeSize();
}

// ---------------------------------------------------------------------------------------------
// Claiming
// ---------------------------------------------------------------------------------------------

void SigninItem::OnClickSigin() {
  // The state is checked again at the tap and not left to the button's look, which dates from the
  // last RefreshItem.
  if (state() != State::Today) return;
  PlayAdd();
  ReceiveReward();
}

void SigninItem::OnClickRetroactive() {
  // While a video is pending, further taps are dropped before the sound plays or a second request
  // is made.
  if (state() != State::Missed || videoAsk_.Waiting()) return;
  PlayAdd();
  engine::Handle<SigninItem> self = GetHandleAs<SigninItem>();
  // A copy of the day travels with the callback, because data_ is gone if the card is destroyed
  // before the video ends.
  const SigninConfig::SigninItemStruct day = data_;
  (void)videoAsk_.Ask(kVideoScene, [self, day] {
    if (SigninItem* item = self.Get()) {
      // A living card claims through its own method, so it also repaints and shows the flights. If
      // the day was claimed in the meantime, ClaimDay returns false and nothing more is paid.
      item->ReceiveReward();
    } else if (SigninCtrl* ctrl = SigninCtrl::Get()) {
      // The calendar closed while the video played: the day is still owed.
      (void)ctrl->ClaimDay(day);
    }
  });
}

void SigninItem::ReceiveReward() {
  // Disabled before the claim so the button can't take another tap during it. RefreshItem then
  // sets it from the new state; without a controller it stays disabled.
  if (auto* b = btnSignin_.Get()) b->interactable = false;
  SigninCtrl* ctrl = SigninCtrl::Get();
  if (!ctrl) {
    engine::Log::Error("SigninItem: no sign-in controller; nothing claimed");
    return;
  }
  const bool paid = ctrl->ClaimDay(data_);
  // Repaints even when the claim was refused, since a refusal can mean that the card was showing
  // an outdated state.
  RefreshItem();
  if (!paid) return;
  if (data_.HasReward1()) FeatureRewards::ShowFlight(data_.RewardType1, Owner(), kFlyCount, kFlyRange);
  if (data_.HasReward2()) FeatureRewards::ShowFlight(data_.RewardType2, Owner(), kFlyCount, kFlyRange);
}
