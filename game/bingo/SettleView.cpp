// SettleView: the level's reward, the multiplier gauge and the rating prompt.
#include "game/bingo/SettleView.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/audio/SoundManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <fmt/format.h>

namespace {
// The cash-out task kind of a finished bingo game.
constexpr int kBingoGameTask = 0;
}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared rewarded video
// ---------------------------------------------------------------------------------------------
namespace LevelRewardVideo {
namespace {
// The current game's replacement of the rewarded video, if any.
struct Replacement {
  // Empty until a replacement is set; Show tests exactly that to choose between it and the SDK.
  Function function;
};
// Held through engine::Current, so the replacement belongs to the current game, not to the whole
// process.
Function& Override() { return engine::Current<Replacement>().function; }
}  // namespace

// Setting an empty function removes the replacement, and the next Show goes to the SDK again.
void SetFunction(Function function) { Override() = std::move(function); }

// The choice is made at each call. SettleView's videoAsk_ holds only the address of this function,
// so a replacement set after the view was made still takes effect.
void Show(const std::string& scene, std::function<void()> onReward,
          std::function<void(Mox::SDK::RewardVideoEnd)> onEnd) {
  if (Override())
    Override()(scene, std::move(onReward), std::move(onEnd));
  else
    Mox::SDK::MoxSDKHelper::Instance().showRewardVideoAd(scene, std::move(onReward), std::move(onEnd));
}
}  // namespace LevelRewardVideo

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------
int SettleView::MultipleOf(int index) const {
  // An index outside the gauge falls back to the first gear's multiple, so the array is never read
  // out of bounds.
  return index >= 0 && index < kGearCount ? multiple[static_cast<size_t>(index)] : multiple[0];
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------
void SettleView::ReadProperties(engine::PropertyReader& props) {
  // A template without the property keeps the default multiples and logs nothing.
  const nlohmann::ordered_json* value = props.Raw("multiple");
  if (!value) return;
  std::string problem;
  if (auto read = SettleGauge::ReadMultiples(*value, props.Where(), multiple, problem))
    multiple = *read;
  else
    engine::Log::Error(problem);
}

// Binds the view's parts, then draws and credits the base reward. The award is made here rather
// than in the button handlers, so the player has it even without pressing either button.
void SettleView::OnAwake() {
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Panel/BaseReward"))
    lblBaseReward_ = l->GetHandleAs<engine::Label>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Panel/Reward"))
    lblReward_ = l->GetHandleAs<engine::Label>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Panel/BtnDouble/Multiple"))
    lblMultiple_ = l->GetHandleAs<engine::Label>();
  // A gear that is not found leaves its handle empty; GetMultiple fills that place with kNoGear.
  for (int i = 0; i < kGearCount; ++i)
    if (auto* g = engine::RequireChild(this, fmt::format("Panel/Gauge/Gear{}", i)))
      gears_[static_cast<size_t>(i)] = g->GetHandle();
  if (auto* h = engine::RequireChild(this, "Panel/Gauge/Handle")) handle_ = h->GetHandle();
  // The button callbacks hold a handle instead of `this`, so a click that arrives after the view
  // has gone finds nothing and is dropped.
  engine::Handle<SettleView> self = GetHandleAs<SettleView>();
  if (auto* b = engine::RequireComponent<engine::Button>(this, "Panel/BtnReceive"))
    Listen(b->onClick, [self] {
      if (auto* v = self.Get()) v->OnClickReceive();
    });
  if (auto* b = engine::RequireComponent<engine::Button>(this, "Panel/BtnDouble"))
    Listen(b->onClick, [self] {
      if (auto* v = self.Get()) v->OnClickDoubleReceive();
    });

  auto* level = Mox::Ctrls::Get<LevelCtrl>();
  const auto config = ConfigManager::Instance().levelReward().GetConfig(1);
  // Drawn once per opening: the labels, the base credit and the multiplied payment all start from
  // this one amount.
  reward_ = engine::DrawMoney(engine::Random::Shared(), config.MinReward, config.MaxReward);
  {
    // The finished level's counts, its cash-out completion and its base reward land in one
    // commit: the base reward is won with the level. The buttons add what a multiplier brings.
    engine::PreferenceTransaction txn;
    // One finished bingo game for the cash-out tasks (their model answers through the SDK).
    if (auto& completed = Mox::SDK::SDKModules::Get().completionConditions) completed(kBingoGameTask);
    // Without a level controller the counts are skipped, but the reward is still credited and the
    // event below reports zeros.
    if (level) {
      LevelModel& m = level->model();
      m.SetFinishTimes(m.finishTimes() + 1);
      m.SetPassTotal(m.passTotal() + 1);
    }
    // Records the base reward in credited_, so that the payments made by the buttons add only what
    // exceeds it.
    Credit(reward_);
  }
  auto& native = Mox::SDK::NativePlatform::Instance();
  native.TracePageExposure("通关界面", "通关界面");
  if (auto* l = lblBaseReward_.Get()) l->SetText(Mox::SDK::MoxUnitFormat::ToAuditCash(reward_, true, "+", ""));
  nlohmann::ordered_json params;
  // Read after the block above has raised the counts, so the reported finish number includes this
  // level.
  params["LevelStart_number"] = level ? level->model().startTimes() : 0;
  params["LevelComplete_number"] = level ? level->model().finishTimes() : 0;
  native.ReportEvent("level", params);
  Mox::SoundManager::Instance().PlaySound("Audio/Sound/victory");
}

void SettleView::OnStart() {
  // Without a pointer there is no sweep, and GetMultiple stays at gear 0.
  if (engine::SceneObject* h = handle_.Get()) {
    sequence_ =
        engine::Sequence::Create()
            // The player stops the sweeping pointer on a multiplier: it keeps moving
            // with reduced motion too.
            .Append(engine::Tween::MoveX(h, kHandleX, kHandleSeconds).SetEase(engine::Ease::Linear).KeepMotion())
            .Append(engine::Tween::MoveX(h, -kHandleX, kHandleSeconds).SetEase(engine::Ease::Linear).KeepMotion())
            .SetLoops(-1)
            .SetLink(h);
  }
  // LateUpdate redraws only when the index changes, so the labels need this first fill; a pointer
  // that starts on gear 0 would otherwise leave them unset until it reached another gear.
  curIndex_ = GetMultiple();
  RefreshLabels();
}

void SettleView::LateUpdate() {
  // Once a reward is taken, the index and the labels stay as they were paid, even if the pointer
  // still moves.
  if (received_) return;
  const int index = GetMultiple();
  if (index == curIndex_) return;
  curIndex_ = index;
  RefreshLabels();
}

void SettleView::OnDestroy() {
  // The sweep loops without end, so it has to be stopped here; it would not finish by itself.
  sequence_.Kill();
  Mox::BaseUI::OnDestroy();
}

// Works from the pointer's present position, not from curIndex_. Pointer and gears are all
// children of Panel/Gauge, which is what makes their anchored x values comparable.
int SettleView::GetMultiple() const {
  const engine::SceneObject* h = handle_.Get();
  if (!h) return 0;
  std::array<GearSpan, kGearCount> spans{};
  // Each gear keeps its own slot even when one is missing, so the index found still selects the
  // matching entry of `multiple`.
  for (size_t i = 0; i < spans.size(); ++i)
    if (const engine::SceneObject* g = gears_[i].Get())
      spans[i] = {g->Transform().anchoredPosition.x, g->Transform().sizeDelta.x};
    else
      spans[i] = SettleGauge::kNoGear;
  return GearIndexAt(h->Transform().anchoredPosition.x, spans);
}

// Both labels show the full product, not the factor: a reward of 2 on a gear of 3 is shown as an
// amount of 6.
void SettleView::RefreshLabels() {
  const std::string text = Mox::SDK::MoxUnitFormat::ToAuditCash(reward_ * MultipleOf(curIndex_), true, "+", "");
  if (auto* l = lblReward_.Get()) l->SetText(text);
  if (auto* l = lblMultiple_.Get()) l->SetText(text);
}

// ---------------------------------------------------------------------------------------------
// Taking the reward
// ---------------------------------------------------------------------------------------------
void SettleView::Credit(engine::Money total) {
  if (!(total > credited_)) return;  // a multiplier never takes back what the level won
  engine::PreferenceTransaction txn;
  // Adds only the difference to the balance. With a base reward of 5 already credited, a multiple
  // of 3 gives a total of 15, so 10 is added and credited_ becomes 15.
  if (UserCtrl* user = UserCtrl::Get()) user->model().SetCash(user->model().cash() + (total - credited_));
  credited_ = total;
}

void SettleView::PayCash(engine::Money amount) {
  // What the base reward left to pay is credited at once, in one commit; the flight shows
  // the whole amount.
  Credit(amount);
  // The balance has already changed by now, so a missing FlyItem costs only the animation.
  if (FlyItem* fly = FlyItem::Instance())
    fly->FlyCurrency(CurrencyType::Cash, Owner(), CurrencyCash::GetTarget(), nullptr, kFlyCount, kFlyRange);
}

void SettleView::OnClickReceive() {
  if (received_) return;
  // Set before paying and closing, so a second click, or a video reward that arrives later,
  // returns early.
  received_ = true;
  Mox::SDK::NativePlatform::Instance().TraceElementClick("主界面", "通关界面_放弃按钮");
  // The opening has already credited this amount, so Credit returns without a change and only the
  // flight is seen.
  PayCash(reward_);
  Close();
  Mox::UIManager::Instance().Close("LevelView");
  if (AdCtrl* ad = AdCtrl::Get()) ad->ShowInterstitial(AdCtrl::kSceneSettle);
}

void SettleView::OnClickDoubleReceive() {
  // received_ is not set by the click, only by the reward. A video that ends without one leaves
  // both buttons usable, and the player can still take the base reward.
  if (received_) return;
  engine::Handle<SettleView> self = GetHandleAs<SettleView>();
  (void)videoAsk_.Ask("通关", [self] {
    // The reward comes later than the click: meanwhile the view may have gone, or the player may
    // have taken the base reward, so both are checked again.
    SettleView* v = self.Get();
    if (!v || v->received_) return;
    v->received_ = true;
    // The multiple that counts is the one under the pointer when the video rewards, not at the
    // click. The sweep stops first, then the index is read once, so the label and the payment use
    // the same gear.
    v->sequence_.Pause();
    v->curIndex_ = v->GetMultiple();
    v->RefreshLabels();
    Mox::SDK::NativePlatform::Instance().TraceElementClick("主界面", "通关界面_翻倍按钮");
    v->PayCash(v->reward_ * v->MultipleOf(v->curIndex_));
    v->Close();
    Mox::UIManager::Instance().Close("LevelView");
  });
}

// Both button paths call this after paying and touch no member of the view afterwards; keep it
// that way when adding steps. passTotal was already raised in OnAwake, so the level just finished
// counts: after two earlier levels it is 3 here and the prompt is queued.
void SettleView::Close() {
  CloseView();
  auto* level = Mox::Ctrls::Get<LevelCtrl>();
  // The rating prompt opens by itself: after the settlement has closed, in its turn.
  if (level && ShouldAskRating(level->model().passTotal()))
    Mox::UIManager::Instance().QueueByItself("RateUs", [] { Mox::SDK::MoxSDKHelper::Instance().ShowRateUs(); });
}
