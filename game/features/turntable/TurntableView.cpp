// TurntableView: builds the segments, spins once, hands the win to the reward view.
#include "game/features/turntable/TurntableView.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "framework/audio/SoundManager.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonBinding.h"
#include "framework/widgets/SpinWheelComponent.h"
#include "game/bingo/BigWinView.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/turntable/TurntableItem.h"

#include <fmt/format.h>

// Runs one prize spin from start to reward. OnStart builds the segments, picks the winner and
// starts the wheel; the wheel's completed event leads to OnFinishedSpin, which lights the winner
// and starts RewardLater. ShowReward then passes the prize to the reward view and closes this one.
// rewardIndex_ ties the steps together and indexes both config_ and items_, so the two must keep
// the same order.
void TurntableView::ReadProperties(engine::PropertyReader& props) { props.Read("preItem", preItem_); }

void TurntableView::OnAwake() {
  Mox::BindClick(this, "Panel/BtnStop", &TurntableView::OnClickStop);
  auto* wheel = engine::RequireComponent<Mox::SpinWheelComponent>(this, "Panel/Wheel");
  if (!wheel) return;
  spinWheel_ = wheel->GetHandleAs<Mox::SpinWheelComponent>();
  engine::Handle<TurntableView> self = GetHandleAs<TurntableView>();
  // The handle turns an event that arrives after the view is gone into a no-op.
  Listen(wheel->completed, [self] {
    if (TurntableView* v = self.Get()) v->OnFinishedSpin();
  });
}

void TurntableView::BuildSegments() {
  Mox::SpinWheelComponent* wheel = spinWheel_.Get();
  if (!wheel) return;
  if (!ConfigManager::Instance().IsInitialized()) {
    engine::Log::Error("TurntableView: the game tables are not loaded; the wheel is empty");
    return;
  }
  // Filled before any segment is made, so OnStart still has a prize to hand over when the template
  // fails.
  config_ = ConfigManager::Instance().truntable().configs;
  for (const auto& record : config_) {
    engine::SceneObject* go = engine::Templates::Instantiate(preItem_, Owner());
    TurntableItem* item = go ? go->GetComponent<TurntableItem>() : nullptr;
    if (!item) {
      engine::Log::Errorf("TurntableView: the segment template '{}' gives no TurntableItem", preItem_);
      if (go) go->Destroy();
      // An incomplete wheel counts as none: the count of 0 sends OnStart down its fallback path.
      items_.clear();
      return;
    }
    go->SetName(fmt::format("Segment{}", record.Key));
    item->InitItem(record);
    wheel->AddItem(go);
    items_.push_back(item->GetHandleAs<TurntableItem>());
  }
}

void TurntableView::OnStart() {
  BuildSegments();
  Mox::SpinWheelComponent* wheel = spinWheel_.Get();
  const int count = static_cast<int>(items_.size());
  if (!wheel || count < static_cast<int>(TruntableConfig::kMinSegments)) {
    // The table is checked at load, so this is a broken template: hand over a prize anyway
    // rather than leave the level waiting on a wheel that never stops.
    engine::Log::Errorf("TurntableView: {} segments, the wheel can't spin", count);
    // Empty when the wheel part is missing or the tables are not loaded, since BuildSegments
    // returns before filling it; then there is no prize to give and the view just closes.
    if (!config_.empty()) {
      rewardIndex_ = 0;
      ShowReward();
    } else {
      CloseView();
    }
    return;
  }
  // The table's last segment never wins.
  rewardIndex_ = engine::Random::Shared().Range(0, count - 1);
  // The winner is fixed before the wheel turns; the spin only has to stop on it.
  wheel->Spine(rewardIndex_);
  Mox::SoundManager::Instance().PlaySound(kSpinSound);
}

void TurntableView::OnFinishedSpin() {
  // Ignores a completed event that comes without a valid winner, for instance before one is
  // picked.
  if (rewardIndex_ < 0 || rewardIndex_ >= static_cast<int>(items_.size())) return;
  if (TurntableItem* item = items_[static_cast<size_t>(rewardIndex_)].Get()) item->ShowSelect();
  Mox::SoundManager::Instance().PlaySound(kStopSound);
  StartRoutine(RewardLater());
}

engine::Routine TurntableView::RewardLater() {
  co_await engine::WaitSeconds(kRewardDelaySeconds);
  ShowReward();
  // A reward view that can't be opened must not keep the wheel (and the paused level) up.
  co_await engine::WaitRealSeconds(kRewardOpenTimeoutSeconds);
  // Set by ShowReward's callback; still false after the wait means the callback has not run with
  // this view alive.
  if (!rewardHanded_) {
    engine::Log::Errorf("TurntableView: [{}] did not open; the wheel closes without handing over the prize",
                        kRewardView);
    CloseView();
  }
}

void TurntableView::ShowReward() {
  // rewardShown_ lets the prize be handed over once, whichever path gets here first. The range is
  // checked against config_, not items_, because the fallback pays with no segments built.
  if (rewardShown_ || rewardIndex_ < 0 || rewardIndex_ >= static_cast<int>(config_.size())) return;
  rewardShown_ = true;
  // A copy, which the callback captures by value, so the prize can still be passed on if this view
  // has gone by then.
  const TruntableConfig::TruntableItemStruct won = config_[static_cast<size_t>(rewardIndex_)];
  engine::Handle<TurntableView> self = GetHandleAs<TurntableView>();
  Mox::UIManager::Instance().Show<BigWinView>(kRewardView, [self, won](BigWinView* view) {
    TurntableView* v = self.Get();
    if (view)
      view->SetParams(TurntablePrize{won.Key, won.Reward, won.RewardType, won.Icon, won.VerifyIcon});
    else
      engine::Log::Errorf("TurntableView: the view [{}] has no BigWinView; the prize is not handed over", kRewardView);
    // Runs even when the reward view lacks its component, so the wheel closes in that case too.
    if (v) {
      v->rewardHanded_ = true;
      v->CloseView();
    }
  });
}
