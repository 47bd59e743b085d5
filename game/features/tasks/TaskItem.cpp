// One task line: its state, its reward and claiming it.
#include "game/features/tasks/TaskItem.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/localisation/LanguageComponent.h"
#include "framework/widgets/ButtonAnimated.h"
#include "framework/widgets/ButtonBinding.h"
#include "game/features/FeatureRewards.h"
#include "game/features/tasks/TaskCtrl.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <fmt/format.h>

#include <algorithm>

// Shows one task's progress and reward and lets the player claim it. InitTask stores the task and
// its reward row, then RefreshTask derives the three state flags from the model and draws every
// part from them. A click goes through TaskCtrl, which decides and pays; the line then refreshes,
// moves to the end of its siblings and tells its owner to lay out again.
void TaskItem::Awake() { FindParts(); }

void TaskItem::FindParts() {
  if (partsFound_) return;
  // Guards the click binding below as well: Awake and InitTask both come here, and the button must
  // be bound once.
  partsFound_ = true;
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Bg")) bg_ = i->GetHandleAs<engine::Image>();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "PnlProgress/Progress"))
    progress_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "PnlProgress/LblProgress"))
    lblProgress_ = l->GetHandleAs<engine::Label>();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "RewardIcon"))
    rewardIcon_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LblReward"))
    lblReward_ = l->GetHandleAs<engine::Label>();
  if (auto* c = engine::RequireComponent<Mox::LanguageComponent>(this, "LblTitle"))
    lblTitle_ = c->GetHandleAs<Mox::LanguageComponent>();
  if (auto* o = engine::RequireChild(this, "Finsh")) finsh_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Reddot")) reddot_ = o->GetHandle();
  if (auto* b = engine::RequireComponent<Mox::ButtonAnimated>(this, "BtnReceive"))
    btnReceive_ = b->GetHandleAs<Mox::ButtonAnimated>();
  Mox::BindClick(this, "BtnReceive", &TaskItem::OnClickReceive);
}

void TaskItem::InitTask(const TaskConfig::TaskItemStruct& data, std::function<void()> onMoved) {
  FindParts();
  data_ = data;
  onMoved_ = std::move(onMoved);
  TaskCtrl* ctrl = TaskCtrl::Get();
  // Looked up once per InitTask and kept, so a line goes on showing the same reward after its
  // claim.
  config_ = ctrl ? ctrl->model().getRewardConfig(data_.Key) : nullptr;
  RefreshTask();
}

void TaskItem::RefreshTask() {
  TaskCtrl* ctrl = TaskCtrl::Get();
  const int n = ctrl && ctrl->model().data ? ctrl->model().data->finshTimes : 0;
  // At least 1, because c divides the progress below.
  const int c = std::max(1, data_.Conditions);
  isFinsh = n >= c;
  // isReceive adds a 0 entry for an unknown task and saves it. Testing isFinsh first keeps
  // unfinished tasks out of the record, where 0 means finished but not claimed.
  isClaimed = isFinsh && ctrl && ctrl->model().isReceive(data_.Key);
  canReceive = isFinsh && !isClaimed && config_ != nullptr;

  if (auto* b = btnReceive_.Get()) {
    // A finished task without a reward keeps its button visible, but grey and not clickable.
    b->interactable = canReceive;
    b->Owner()->SetActive(!isClaimed);  // the claimed mark stands in its place
    if (auto* img = b->Owner()->GetComponent<engine::Image>())
      img->SetSprite(std::string(kTaskAtlas) + (canReceive ? "btn_claim" : "btn_claim_grey"));
  }
  if (auto* o = finsh_.Get()) o->SetActive(isClaimed);
  if (auto* o = reddot_.Get()) o->SetActive(canReceive);
  if (auto* i = bg_.Get()) {
    i->SetSprite(std::string(kTaskAtlas) + (isClaimed    ? "Bar_dailytips03"
                                            : canReceive ? "Bar_dailytips02"
                                                         : "Bar_dailytips01"));
    (void)i->SetNativeSize();
  }
  // Capped at the goal: 5 starts against 3 show "3/3" and a full bar, while 1 start shows "1/3"
  // and a third of it.
  const int shown = std::min(n, c);
  if (auto* p = progress_.Get()) p->SetFillAmount(static_cast<float>(shown) / static_cast<float>(c));
  if (auto* l = lblProgress_.Get()) l->SetText(fmt::format("{}/{}", shown, c));
  if (auto* t = lblTitle_.Get()) t->SetFormatText({data_.Conditions});

  // The reward: none shown when the pool has nothing left to give.
  if (auto* i = rewardIcon_.Get()) {
    i->Owner()->SetActive(config_ != nullptr);
    if (config_) {
      i->SetSprite(kCommonAtlas +
                   (Mox::SDK::MoxSDKHelper::Instance().isAuditMode() ? config_->AuditIcon : config_->Icon));
      (void)i->SetNativeSize();
    }
  }
  if (auto* l = lblReward_.Get()) {
    l->Owner()->SetActive(config_ != nullptr);
    if (config_) {
      // The amount is written by kind; cash counts as whole money units and goes through the audit
      // format.
      switch (static_cast<RewardType>(config_->RewardType)) {
        case RewardType::Ticket:
          l->SetText(std::to_string(config_->Reward));
          break;
        case RewardType::Cash:
          l->SetText(Mox::SDK::MoxUnitFormat::ToAuditCash(engine::Money::Whole(config_->Reward), true, "", ""));
          break;
        case RewardType::Coin:
          l->SetText(Mox::SDK::MoxUnitFormat::ToCoin(config_->Reward, ""));
          break;
      }
    }
  }
}

void TaskItem::OnClickReceive() {
  TaskCtrl* ctrl = TaskCtrl::Get();
  // canReceive dates from the last refresh; ClaimTask checks the model again before it pays.
  if (!ctrl || !canReceive) return;
  const TaskConfig::TaskRewardStruct* paid = ctrl->ClaimTask(data_);
  if (paid) {
    engine::SceneObject* from = btnReceive_.Get() ? btnReceive_.Get()->Owner() : Owner();
    // Started before RefreshTask, which hides the claimed button that the flight starts from.
    FeatureRewards::ShowFlight(paid->RewardType, from, kFlyCount, kFlyRange);
  }
  RefreshTask();
  // A refused claim still refreshes the line, but leaves it in its place.
  if (!paid) return;
  Owner()->SetAsLastSibling();
  // Called after the move, since the layout reads the sibling order. It may be empty, as
  // InitTask's default is no callback.
  if (onMoved_) onMoved_();
}
