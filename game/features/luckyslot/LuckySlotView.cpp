// LuckSlotView and SlotRewardView: the lucky slot's spins and their rewards.
#include "game/features/luckyslot/LuckySlotView.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/audio/SoundManager.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonBinding.h"
#include "framework/widgets/ScrollMachine.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/EconomyTypes.h"
#include "game/features/RewardPayout.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <fmt/format.h>

#include <cmath>

namespace {

Mox::SDK::NativePlatform& Native() { return Mox::SDK::NativePlatform::Instance(); }

const SlotConfig* SlotTables() {
  if (!ConfigManager::Instance().IsInitialized()) return nullptr;
  return &ConfigManager::Instance().slot();
}

std::string SymbolSprite(const SlotRewardItem& item) {
  const bool audit = Mox::SDK::MoxSDKHelper::Instance().isAuditMode();
  return std::string(LuckSlotView::kAtlas) + "#" + (audit ? item.AuditIcon : item.Icon);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// LuckSlotView
// ---------------------------------------------------------------------------------------------

void LuckSlotView::ReadProperties(engine::PropertyReader& props) {
  std::vector<std::string> sprites;
  if (props.Read("spSpine", sprites)) {
    if (sprites.size() == 2)
      spSpine = {sprites[0], sprites[1]};
    else
      engine::Log::Errorf("LuckSlotView: spSpine needs the normal and the pressed sprite, not {}", sprites.size());
  }
}

void LuckSlotView::OnAwake() {
  config = SlotTables();
  Native().TracePageExposure(kPage, kPage);
  if (auto* a = engine::RequireComponent<engine::Armature>(this, "Panel/Machine"))
    armature = a->GetHandleAs<engine::Armature>();
  if (engine::SceneObject* b = engine::RequireChild(this, "Panel/BtnSpin")) btnSpin = b->GetHandle();
  for (size_t i = 0; i < SlotConfig::kReels; ++i) {
    if (auto* m =
            engine::RequireComponent<Mox::ScrollMachine>(this, fmt::format("Panel/Machine/Reels/Reel{}/Strip", i)))
      matchs.push_back(m->GetHandleAs<Mox::ScrollMachine>());
    if (auto* l = engine::RequireComponent<engine::Label>(this, fmt::format("Panel/Machine/Rewards/Reward{}", i)))
      lblRewards.push_back(l->GetHandleAs<engine::Label>());
  }
  Mox::BindClick(this, "Panel/BtnSpin", &LuckSlotView::OnClickSpin);
  Mox::BindClick(this, "Panel/BtnClose", &LuckSlotView::OnClickClose);
  if (engine::SceneObject* b = btnSpin.Get()) b->SetActive(false);
  for (const auto& l : lblRewards)
    if (auto* label = l.Get()) label->Owner()->SetActive(false);
  if (engine::Armature* a = armature.Get()) {
    engine::Handle<LuckSlotView> self = GetHandleAs<LuckSlotView>();
    animationDelegate_ = a->AddEventListener(engine::Armature::kComplete,
                                             [self](const std::string&, const engine::Armature::EventData& e) {
                                               if (LuckSlotView* v = self.Get()) v->OnArmatureComplete(e.animationName);
                                             });
  }
  InitMatchs();
}

std::string LuckSlotView::getIcon(int id) const {
  const SlotRewardItem* item = config ? config->getReward(id) : nullptr;
  return item ? SymbolSprite(*item) : std::string{};
}

void LuckSlotView::InitMatchs() {
  if (!config) {
    engine::Log::Error("LuckSlotView: the game tables are not loaded; the reels are empty");
    return;
  }
  for (size_t i = 0; i < matchs.size() && i < config->configs.size(); ++i) {
    Mox::ScrollMachine* reel = matchs[i].Get();
    const auto symbols = config->configs[i].Items();
    std::vector<int> reelIds(symbols.begin(), symbols.end());
    if (reel)
      for (int id : reelIds) reel->randomSprites.push_back(getIcon(id));
    ids.push_back(std::move(reelIds));
  }
}

void LuckSlotView::OnStart() {
  if (engine::Armature* a = armature.Get())
    a->Play("open", 1);
  else
    OnArmatureComplete("open");
}

int LuckSlotView::StopIndex(int count) {
  // Bound count - 1: the reel's last symbol only passes by.
  return count > 1 ? engine::Random::Shared().Range(0, count - 1) : 0;
}

void LuckSlotView::OnArmatureComplete(const std::string& animation) {
  if (animation != "open") return;
  if (engine::Armature* a = armature.Get()) a->Play("idle", -1);
  if (engine::SceneObject* b = btnSpin.Get()) b->SetActive(true);
  for (size_t i = 0; i < matchs.size() && i < ids.size(); ++i)
    if (Mox::ScrollMachine* reel = matchs[i].Get()) reel->Layout(StopIndex(static_cast<int>(ids[i].size())));
}

void LuckSlotView::OnClickSpin() {
  if (isSpining || videoPending()) return;
  Native().TraceElementClick(kPage, "老虎机_spin按钮");
  Mox::SoundManager::Instance().PlaySound("Audio/Sound/slot_machine");
  engine::Handle<LuckSlotView> self = GetHandleAs<LuckSlotView>();
  (void)videoAsk_.Ask(kVideoScene, [self] {
    LuckSlotView* v = self.Get();
    if (!v || v->isSpining) return;
    engine::PreferenceTransaction txn;  // the spin's count joins the video's commit
    v->DoSpin();
    if (auto& count = Mox::SDK::SDKModules::Get().completionConditions)
      count(kSlotGameTask);
    else
      engine::Log::Info("LuckSlotView: the cash-out conditions are not installed; the spin is not counted");
  });
}

void LuckSlotView::SetSpinSprite(int index) {
  engine::SceneObject* b = btnSpin.Get();
  auto* image = b ? b->GetComponent<engine::Image>() : nullptr;
  if (!image || spSpine[static_cast<size_t>(index)].empty()) return;
  image->sprite = spSpine[static_cast<size_t>(index)];
  image->SetNativeSize();
}

void LuckSlotView::DoSpin() {
  if (ids.size() < matchs.size() || matchs.empty()) {
    engine::Log::Error("LuckSlotView: the reels have no symbols; no spin");
    return;
  }
  isSpining = true;
  resultItem.clear();
  SetSpinSprite(1);
  engine::Handle<LuckSlotView> self = GetHandleAs<LuckSlotView>();
  pressTimer_ = Mox::ScheduleManager::AddCountdown(
      [self](bool done, double) {
        if (LuckSlotView* v = self.Get(); v && done) v->SetSpinSprite(0);
      },
      kPressSeconds, kPressSeconds);
  finsh = 0;
  if (engine::Armature* a = armature.Get()) a->Play("run", -1);
  for (const auto& l : lblRewards)
    if (auto* label = l.Get()) label->Owner()->SetActive(false);
  result.clear();
  for (size_t a = 0; a < matchs.size(); ++a) {
    const int index = StopIndex(static_cast<int>(ids[a].size()));
    result.push_back(ids[a][static_cast<size_t>(index)]);
    StartRoutine(Play(matchs[a], index, static_cast<double>(a) * kReelDelaySeconds));
  }
}

engine::Routine LuckSlotView::Play(engine::Handle<Mox::ScrollMachine> match, int index, double delay) {
  co_await engine::WaitSeconds(delay);
  Mox::ScrollMachine* reel = match.Get();
  if (!reel) {
    OnReelStopped();
    co_return;
  }
  engine::Handle<LuckSlotView> self = GetHandleAs<LuckSlotView>();
  reel->StartScroll(index, [self] {
    if (LuckSlotView* v = self.Get()) v->OnReelStopped();
  });
}

void LuckSlotView::OnReelStopped() {
  if (++finsh != static_cast<int>(matchs.size())) return;
  ShowReward();
  StartRoutine(PlayEnd());
}

void LuckSlotView::ShowReward() {
  Mox::SoundManager::Instance().PlaySound("Audio/Sound/add");
  for (size_t i = 0; i < result.size(); ++i) {
    SlotResult item{result[i], engine::Money()};
    const SlotRewardItem* cfg = config ? config->getReward(item.id) : nullptr;
    engine::Label* label = i < lblRewards.size() ? lblRewards[i].Get() : nullptr;
    if (label) label->Owner()->SetActive(true);
    if (cfg && cfg->RewardType == static_cast<int>(RewardType::Cash)) {
      // In whole cents, so the amount shown is the amount paid.
      item.reward = engine::DrawMoney(engine::Random::Shared(), cfg->MinReward, cfg->MaxReward);
      if (label) label->SetText(Mox::SDK::MoxUnitFormat::ToAuditCash(item.reward, true, "", ""));
    } else if (cfg && label) {
      label->SetText(std::to_string(cfg->Reward));
    }
    resultItem.push_back(item);
  }
}

engine::Routine LuckSlotView::PlayEnd() {
  if (engine::Armature* a = armature.Get()) a->Play("idle", -1);
  co_await engine::WaitSeconds(kEndSeconds);
  isSpining = false;
  const std::vector<SlotResult> results = resultItem;
  Mox::UIManager::Instance().Show<SlotRewardView>(kRewardView, [results](SlotRewardView* view) {
    if (view)
      view->SetParams(results);
    else
      engine::Log::Errorf("LuckSlotView: the view [{}] has no SlotRewardView; the spin's rewards are lost",
                          kRewardView);
  });
}

void LuckSlotView::OnClickClose() {
  if (isSpining) return;
  CloseView();
  Native().TraceElementClick(kPage, "老虎机_关闭按钮");
  if (AdCtrl* ads = AdCtrl::Get()) ads->ShowInterstitial(kCloseInterstitial);
}

// ---------------------------------------------------------------------------------------------
// SlotRewardView
// ---------------------------------------------------------------------------------------------

void SlotRewardView::OnAwake() {
  Native().TracePageExposure(kPage, kPage);
  for (size_t i = 0; i < SlotConfig::kReels; ++i) {
    if (auto* image = engine::RequireComponent<engine::Image>(this, fmt::format("Panel/Items/Item{}/Icon", i)))
      icons.push_back(image->GetHandleAs<engine::Image>());
    if (auto* label = engine::RequireComponent<engine::Label>(this, fmt::format("Panel/Items/Item{}/Title", i)))
      titles.push_back(label->GetHandleAs<engine::Label>());
  }
  Mox::BindClick(this, "Panel/BtnClose", &SlotRewardView::OnClickClose);
}

void SlotRewardView::SetParams(const std::vector<SlotResult>& results) {
  result = results;
  const SlotConfig* config = SlotTables();
  for (size_t i = 0; i < result.size(); ++i) {
    const SlotRewardItem* cfg = config ? config->getReward(result[i].id) : nullptr;
    if (!cfg) continue;
    if (engine::Image* image = i < icons.size() ? icons[i].Get() : nullptr) {
      image->sprite = SymbolSprite(*cfg);
      image->SetNativeSize();
      image->Owner()->Transform().scale = {kIconScale, kIconScale};
    }
    if (engine::Label* label = i < titles.size() ? titles[i].Get() : nullptr)
      label->SetText(cfg->RewardType == static_cast<int>(RewardType::Cash)
                         ? Mox::SDK::MoxUnitFormat::ToAuditCash(result[i].reward, true, "", "")
                         : std::to_string(cfg->Reward));
  }
}

void SlotRewardView::OnClickClose() {
  if (paid_) return;
  Native().TraceElementClick(kPage, "奖励界面_关闭按钮");
  PayAll();
  CloseView();
}

void SlotRewardView::OnClose() { PayAll(); }

void SlotRewardView::PayAll() {
  if (paid_) return;
  paid_ = true;
  engine::PreferenceTransaction txn;  // every reel's reward in one commit
  const SlotConfig* config = SlotTables();
  for (const SlotResult& r : result) {
    const SlotRewardItem* cfg = config ? config->getReward(r.id) : nullptr;
    if (!cfg) continue;
    if (cfg->RewardType == static_cast<int>(RewardType::Cash))
      RewardPayout::PayCash(r.reward, Owner());
    else
      RewardPayout::Pay(cfg->RewardType, cfg->Reward, Owner());
  }
}
