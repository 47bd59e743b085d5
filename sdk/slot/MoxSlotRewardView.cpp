// The SDK slot's reward view: its lines, the opening animation and the payment on close.
#include "sdk/slot/MoxSlotRewardView.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "sdk/infra/SDKAudioManager.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "sdk/slot/MoxSlotModel.h"

#include <fmt/format.h>

namespace Mox::SDK {

// ---------------------------------------------------------------------------------------------
// One line
// ---------------------------------------------------------------------------------------------

void MoxSlotRewardItem::Awake() {
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Icon")) icon_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LblAmount"))
    lblAmount_ = l->GetHandleAs<engine::Label>();
}

void MoxSlotRewardItem::SetReward(MoxRewardType type, engine::Money reward, const std::string& sprite) {
  if (engine::Image* i = icon()) {
    i->SetSprite(sprite);
    engine::Application* app = engine::Application::Current();
    engine::Renderer* renderer = app ? app->FindService<engine::Renderer>() : nullptr;
    // Without a renderer, or with a sprite it has no size for, the icon keeps the template's size.
    if (renderer && renderer->SpriteSize(sprite)) i->SetNativeSize();
  }
  // Every type other than cash is written as coins.
  if (engine::Label* l = lblAmount())
    l->SetText(type == MoxRewardType::Cash ? MoxUnitFormat::ToCash(reward, true)
                                           : MoxUnitFormat::ToCoin(static_cast<double>(reward.WholeTruncated()), "+"));
}

// ---------------------------------------------------------------------------------------------
// The view
// ---------------------------------------------------------------------------------------------

void MoxSlotRewardView::ReadProperties(engine::PropertyReader& props) { props.Read("preItem", preItem); }

void MoxSlotRewardView::Awake() {
  if (engine::SceneObject* c = engine::RequireChild(this, "Panel/Container")) container_ = c->GetHandle();
  if (auto* a = engine::RequireComponent<engine::Animator>(this, "Panel"))
    animator_ = a->GetHandleAs<engine::Animator>();
  // The click handler holds a handle, so a click that comes after the view is gone finds null and
  // pays nothing.
  engine::Handle<MoxSlotRewardView> self = GetHandleAs<MoxSlotRewardView>();
  if (auto* close = engine::RequireComponent<engine::Button>(this, "Panel/BtnClose"))
    Listen(close->onClick, [self] {
      if (MoxSlotRewardView* v = self.Get()) v->OnClickClose();
    });
  if (SDKAudioManager* audio = SDKAudioManager::Instance()) audio->SoundPlay("appear");
}

void MoxSlotRewardView::SetReward(const std::vector<std::vector<int>>& types, const std::vector<engine::Money>& amounts,
                                  std::function<void()> onClose) {
  rewards.clear();
  rewardTypes.clear();
  callback = std::move(onClose);
  const MoxSlotConfig& table = MoxSlotConfig::Instance();
  // Types and amounts are paired by index; entries beyond the shorter list are ignored.
  const size_t n = std::min(types.size(), amounts.size());
  for (size_t i = 0; i < n; ++i) {
    // Skipped before either list grows, so rewardTypes and rewards stay matched index by index for
    // PayRewards.
    if (types[i].size() != 2) continue;
    const auto type = static_cast<MoxRewardType>(types[i][0]);
    // Recorded before the line is built: a reward whose line template fails is not shown, but it
    // is still paid on close.
    rewardTypes.push_back(type);
    rewards.push_back(amounts[i]);
    engine::SceneObject* go = engine::Templates::Instantiate(preItem, container_.Get());
    MoxSlotRewardItem* item = go ? go->GetComponent<MoxSlotRewardItem>() : nullptr;
    if (!item) {
      engine::Log::Errorf("MoxSlotRewardView: the line template '{}' gives no MoxSlotRewardItem", preItem);
      if (go) go->Destroy();
      continue;
    }
    go->SetName(fmt::format("Reward{}", i));
    // The placement below spreads the lines evenly about y = 0: three lines stand at 110, 0 and
    // -110, two at 55 and -55. It uses n and i, so a skipped entry leaves its place empty.
    go->Transform().scale = {1, 1};
    // One line under the other, the list centred in the container.
    go->Transform().anchoredPosition = {
        0, (static_cast<float>(n) - 1) / 2 * kLineStep - static_cast<float>(i) * kLineStep};
    // An id the table does not know leaves the icon name empty; the line still shows its amount.
    const RellItem* symbol = table.GetItem(types[i][1]);
    item->SetReward(type, amounts[i], fmt::format("MoxSDK/Atlas/Slot#{}", symbol ? symbol->Icon : std::string()));
    items.push_back(item->GetHandleAs<MoxSlotRewardItem>());
  }
}

void MoxSlotRewardView::Start() { StartRoutine(OpenThenIdle()); }

engine::Routine MoxSlotRewardView::OpenThenIdle() {
  engine::Animator* a = animator_.Get();
  // A panel without an "open" state is left as it is, and "idle" is not started either.
  if (!a || !a->HasState("open")) co_return;
  a->Play("open");
  co_await engine::EndOfFrame();
  // The animator is fetched again after each wait, because the view may have been destroyed in the
  // meantime.
  if (!animator_.Get()) co_return;
  engine::Animator::StateInfo info = animator_.Get()->GetCurrentStateInfo();
  // The state just asked for may not be reported yet at the end of the frame, so one more frame is
  // allowed before its length is read. Otherwise the wait below would use another state's length.
  if (!info.IsName("open")) {
    co_await engine::NextFrame();
    if (!animator_.Get()) co_return;
    info = animator_.Get()->GetCurrentStateInfo();
  }
  co_await engine::WaitSeconds(info.length);
  if (engine::Animator* now = animator_.Get(); now && now->HasState("idle")) now->Play("idle");
}

void MoxSlotRewardView::OnClickClose() {
  if (paid_) return;
  // Set before paying, so a second tap, or a call made from inside the payment or the callback,
  // returns above. A repeated PayRewards would add the amounts again and count another completed
  // spin.
  paid_ = true;
  MoxSlotModel::Instance().PayRewards(rewardTypes, rewards);
  Close();
  // The balances are already paid and the view told to close when the callback runs. `callback` is
  // a member read after Close(), so Close() must leave this object alive until the method returns.
  if (auto done = std::move(callback)) {
    callback = nullptr;
    done();
  }
  if (SDKAudioManager* audio = SDKAudioManager::Instance()) audio->SoundPlay("click");
}

}  // namespace Mox::SDK
