// The SDK slot machine's view: opening, the spin, the celebrations and the reward view.
#include "sdk/slot/MoxSlotView.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/SDKAudioManager.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/slot/MoxSlotModel.h"
#include "sdk/slot/MoxSlotRewardView.h"

#include <fmt/format.h>

namespace Mox::SDK {

namespace {

// Looks a part up by child path and keeps it as a handle. A missing part gives an empty handle, so
// each later use has to test Get() and the view carries on without that part.
template <class T>
engine::Handle<T> Find(engine::Component* owner, std::string_view path) {
  T* c = engine::RequireComponent<T>(owner, path);
  return c ? c->template GetHandleAs<T>() : engine::Handle<T>{};
}

engine::Handle<engine::SceneObject> FindObject(engine::Component* owner, std::string_view path) {
  engine::SceneObject* o = engine::RequireChild(owner, path);
  return o ? o->GetHandle() : engine::Handle<engine::SceneObject>{};
}

}  // namespace

void MoxSlotView::ReadProperties(engine::PropertyReader& props) { props.Read("preFireworks", preFireworks); }

void MoxSlotView::SetParams(std::function<void(bool)> cb) { callback = std::move(cb); }

void MoxSlotView::PlaySound(const char* name) const {
  if (SDKAudioManager* audio = SDKAudioManager::Instance()) audio->SoundPlay(name);
}

void MoxSlotView::SetActive(const engine::Handle<engine::SceneObject>& object, bool on) const {
  if (engine::SceneObject* o = object.Get()) o->SetActive(on);
}

// A delay of zero or less skips the wait, so the action runs as soon as the routine itself runs.
// OnObtainReward(0) uses this when an unpaid result is shown at opening.
engine::Routine MoxSlotView::After(float delay, std::function<void()> action) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  action();
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------

void MoxSlotView::Awake() {
  // The lookups come first because the table check further down can return early, and the
  // listeners set up before it already need the buttons.
  armature_ = Find<engine::Armature>(this, "Panel/Machine");
  for (int r = 0; r < MoxSlotConfig::kReelCount; ++r)
    reels[static_cast<size_t>(r)] = Find<MoxSlotReel>(this, fmt::format("Panel/Machine/Reel{}", r));
  btnSpin_ = Find<engine::Button>(this, "Panel/BtnSpin");
  lblSpin_ = Find<engine::Label>(this, "Panel/BtnSpin/LblSpin");
  video_ = FindObject(this, "Panel/BtnSpin/Video");
  confetti_ = FindObject(this, "Panel/Effects/Confetti");
  cash_ = Find<engine::Armature>(this, "Panel/Effects/Cash");
  coin_ = Find<engine::Armature>(this, "Panel/Effects/Coin");
  jackpot_ = Find<engine::Armature>(this, "Panel/Effects/Jackpot");
  bigwin_ = Find<engine::Armature>(this, "Panel/Effects/BigWin");
  goodjob_ = Find<engine::Armature>(this, "Panel/Effects/GoodJob");

  // The listeners hold a handle instead of a raw pointer, so a press that arrives after the view
  // is gone finds nothing and does nothing.
  engine::Handle<MoxSlotView> self = GetHandleAs<MoxSlotView>();
  if (engine::Button* b = btnSpin())
    Listen(b->onClick, [self] {
      if (MoxSlotView* v = self.Get()) v->OnClickSpin();
    });
  if (auto* close = engine::RequireComponent<engine::Button>(this, "Panel/BtnClose"))
    Listen(close->onClick, [self] {
      if (MoxSlotView* v = self.Get()) v->OnClockClose();
    });

  const MoxSlotConfig& table = MoxSlotConfig::Instance();
  if (!table.config || !table.reels) {
    // Nothing to spin: the view closes on its first frame, before it is drawn.
    engine::Log::Errorf("<color=#FF0000>Slot: the slot machine can't open, {}</color>", table.unavailableReason());
    return;
  }
  for (int r = 0; r < MoxSlotConfig::kReelCount; ++r) {
    // A missing reel leaves ready_ false just as a missing table does, and Start then closes the
    // view. A spin therefore never begins on a partly filled machine.
    MoxSlotReel* rl = reel(r);
    if (!rl) return;
    // Both lists are emptied and then filled in the same pass, one picture and one entry per strip
    // position, so the same index means the same position in each. An entry whose symbol has no
    // item still gets a sprite name, with an empty icon part, to keep the two lists in step.
    rl->randomSprites.clear();
    rl->entries.clear();
    for (const SlotStripEntry& e : (*table.reels)[static_cast<size_t>(r)]) {
      const RellItem* item = table.GetItem(e[0]);
      rl->randomSprites.push_back(fmt::format("MoxSDK/Atlas/Slot#{}", item ? item->Icon : std::string()));
      rl->entries.push_back(e);
    }
  }
  ready_ = true;
  PlaySound("slotappear");
}

void MoxSlotView::Start() {
  if (!ready_) {
    Close();
    return;
  }
  engine::Handle<MoxSlotView> self = GetHandleAs<MoxSlotView>();
  // The machine's animations drive the sequence of a win: the end of one named animation triggers
  // the next step in OnMachineComplete. The listeners are attached before the first Play.
  if (engine::Armature* a = armature())
    Keep(a->AddEventListener(engine::Armature::kComplete,
                             [self](const std::string&, const engine::Armature::EventData& e) {
                               if (MoxSlotView* v = self.Get()) v->OnMachineComplete(e.animationName);
                             }));
  // A banner plays "open" once when PlayBanner shows it and then goes over to "stand", until
  // PlayBanner's timer hides it. The name test keeps the end of any other animation from
  // restarting "stand".
  for (const auto& banner : {jackpot_, goodjob_, bigwin_})
    if (engine::Armature* a = banner.Get())
      Keep(a->AddEventListener(engine::Armature::kComplete,
                               [](const std::string&, const engine::Armature::EventData& e) {
                                 if (e.animationName == "open" && e.armature) e.armature->Play("stand", 0);
                               }));
  // PlayBanner shows only one of these two bursts for a win, so hiding both when either completes
  // needs no record of which one was running.
  for (const auto& burst : {cash_, coin_})
    if (engine::Armature* a = burst.Get())
      Keep(a->AddEventListener(engine::Armature::kComplete,
                               [self](const std::string&, const engine::Armature::EventData&) {
                                 MoxSlotView* v = self.Get();
                                 if (!v) return;
                                 for (const auto& b : {v->cash_, v->coin_})
                                   if (engine::Armature* x = b.Get()) x->Owner()->SetActive(false);
                               }));
  if (engine::Armature* a = armature()) a->Play("stand", 0);
  // Each reel starts at a random position of its strip. The lower bound of 1 on the size keeps the
  // range from being empty: a strip of 0 pictures gives Range(0, 1) and one of 20 gives Range(0,
  // 20).
  for (int r = 0; r < MoxSlotConfig::kReelCount; ++r)
    if (MoxSlotReel* rl = reel(r))
      rl->Layout(engine::Random::Cosmetic().Range(0, std::max(1, static_cast<int>(rl->randomSprites.size()))));
  RefreshState();

  MoxSlotModel& model = MoxSlotModel::Instance();
  if (model.HasUnpaid()) {
    engine::Log::Info("<color=#00FF00>Slot: the last spin was not paid; its reward view opens now</color>");
    // The stored amounts already went through FinalRewards when the spin was drawn, so they are
    // shown as they are and the doubling steps are not run on them again. isSpining has to be set
    // before OnObtainReward, whose delayed action is what clears it.
    rewardsType = model.data.unpaidTypes;
    rewards = model.data.unpaidRewards;
    isSpining = true;  // no spin and no close until the reward view is up
    OnObtainReward(0);
  }
}

// ---------------------------------------------------------------------------------------------
// Spin button
// ---------------------------------------------------------------------------------------------

void MoxSlotView::RefreshState() {
  MoxSlotModel& model = MoxSlotModel::Instance();
  engine::Button* b = btnSpin();
  // During the cooldown the label belongs to RefreshCD, and this method returns before it touches
  // the video marker or the text. Calling it repeatedly is harmless: countingDown_ lets only one
  // countdown routine run at a time.
  if (model.spinCd() > 0) {
    if (b) b->SetInteractable(false);
    if (!countingDown_) {
      countingDown_ = true;
      StartRoutine(RefreshCD());
    }
    return;
  }
  SetActive(video_, model.needWatchVideo());
  if (engine::Label* l = lblSpin()) l->SetText(LanguagesTool::Instance().GetText("10046"));
  if (b) b->SetInteractable(true);
}

engine::Routine MoxSlotView::RefreshCD() {
  // The remaining time is read from the model on each pass, not counted down here, so a cooldown
  // that changes meanwhile shows correctly at the next second.
  while (MoxSlotModel::Instance().spinCd() > 0) {
    if (engine::Label* l = lblSpin()) l->SetText(MoxSDKUtils::ParseSecond(MoxSlotModel::Instance().spinCd(), false));
    co_await engine::WaitSeconds(1);
  }
  // The flag is cleared before RefreshState, so that if the cooldown is running again by then, a
  // new countdown can start. Otherwise the call enables the button and restores its text.
  countingDown_ = false;
  RefreshState();
}

// ---------------------------------------------------------------------------------------------
// Spinning
// ---------------------------------------------------------------------------------------------

void MoxSlotView::OnClickSpin() {
  PlaySound("click");
  MoxSlotModel& model = MoxSlotModel::Instance();
  // Watching the video does not spin. It clears the model's flag and refreshes the button, and the
  // player has to press again. The model is updated even if the view has gone by then, while
  // isWatchVideo is set only on a living view and is reported when it closes.
  if (model.needWatchVideo()) {
    engine::Handle<MoxSlotView> self = GetHandleAs<MoxSlotView>();
    (void)videoAsk_.Ask(kVideoScene, [self] {
      MoxSlotModel::Instance().SetNeedWatchVideo(false);
      if (MoxSlotView* v = self.Get()) {
        v->isWatchVideo = true;
        v->RefreshState();
      }
    });
    return;
  }
  if (isSpining || !ready_) return;
  if (model.spinCd() > 0) return;  // the button is disabled then; a scripted press is refused too

  // The draw's guarantee points, the prize owed and the spin's cash-out count: one commit.
  engine::PreferenceTransaction txn;
  std::vector<SlotStripEntry> drawn = model.GetRandomResult();
  // The check comes before any state of the view changes, so a bad draw leaves the machine idle
  // and the button usable.
  if (drawn.size() != static_cast<size_t>(MoxSlotConfig::kReelCount)) {
    engine::Log::Errorf("<color=#FF0000>Slot: the draw gave {} reels, no spin</color>", drawn.size());
    return;
  }
  SetActive(confetti_, false);
  isSpining = true;
  if (engine::Armature* a = armature()) a->Play("run", 0);
  // The result has to be in place before the reels are started, since StartReelLater reads its
  // target from it, and before InitRewards, which draws the amounts from it.
  result = std::move(drawn);
  const SpecialRewardItem* special = model.GetResultConfig(result);
  // No matching special entry means an ordinary win. The entry is copied, so later steps of the
  // spin don't depend on the pointer into the table.
  rewardConfig = special ? std::optional<SpecialRewardItem>(*special) : std::nullopt;
  rewardMode = special ? special->RewardMode : SlotRewardMode::ORDINARY;

  PlaySound("slot_machine");
  // These counters index the reels and the amounts in OnReelStop, so they must be back at zero
  // before the first reel can stop.
  reelsStopped_ = 0;
  amountsShown_ = 0;
  if (engine::Button* b = btnSpin()) b->Owner()->SetActive(false);
  // Reel 0 starts at once, reel 1 after 0.2 s and reel 2 after 0.4 s. OnReelStop counts on the
  // stops arriving in that same order.
  for (int c = 0; c < MoxSlotConfig::kReelCount; ++c) {
    if (MoxSlotReel* rl = reel(c)) rl->Recover();
    StartRoutine(StartReelLater(c, 0.2f * static_cast<float>(c)));
  }
  InitRewards();
  // Kept until the reward view is closed, so that a kill before then still pays.
  model.SetUnpaid(rewardsType, FinalRewards(result, rewardMode, rewards));
  if (auto& count = SDKModules::Get().completionConditions)
    count(kSlotGameTask);
  else
    engine::Log::Debug("Slot: no cash-out completions installed; the spin is not counted");
}

engine::Routine MoxSlotView::StartReelLater(int c, float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  MoxSlotReel* rl = reel(c);
  if (!rl) co_return;
  engine::Handle<MoxSlotView> self = GetHandleAs<MoxSlotView>();
  // The third value of the drawn entry goes to the reel as its target. The first value, tested by
  // IsSeven elsewhere, is the symbol.
  rl->StartScroll(result[static_cast<size_t>(c)][2], [self] {
    if (MoxSlotView* v = self.Get()) v->OnReelStop();
  });
}

void MoxSlotView::InitRewards() {
  rewardsType.clear();
  rewards.clear();
  // An ordinary win passes no special entry, so the amounts are drawn from the result alone. The
  // two lists run in parallel: rewardsType[k] describes rewards[k].
  MoxSlotModel::DrawRewards(result, rewardMode == SlotRewardMode::ORDINARY || !rewardConfig ? nullptr : &*rewardConfig,
                            rewardsType, rewards);
}

std::vector<engine::Money> MoxSlotView::FinalRewards(const std::vector<SlotStripEntry>& drawnResult,
                                                     SlotRewardMode mode, std::vector<engine::Money> drawn) {
  return MoxSlotModel::FinalRewards(drawnResult, mode, std::move(drawn));
}

void MoxSlotView::OnReelStop() {
  // The number of reels stopped so far serves as the index of the one stopping now, which holds
  // only while the reels stop from first to last. A stop beyond the result is ignored.
  const int r = reelsStopped_;
  if (r >= static_cast<int>(result.size())) return;
  MoxSlotReel* rl = reel(r);
  // A seven carries no amount, so it must not use one up. With a seven on reel 1, reel 0 shows
  // rewards[0] and reel 2 shows rewards[1]. The counter moves on even when the picture is missing,
  // so that later amounts stay with their own reels.
  if (!MoxSlotModel::IsSeven(result[static_cast<size_t>(r)][0])) {
    const size_t k = static_cast<size_t>(amountsShown_);
    MoxSlotReelItem* item = rl ? rl->GetAwardItem() : nullptr;
    if (item && k < rewards.size() && k < rewardsType.size())
      item->ShowReward(static_cast<MoxRewardType>(rewardsType[k][0]), rewards[k]);
    ++amountsShown_;
  }
  ++reelsStopped_;
  if (reelsStopped_ < MoxSlotConfig::kReelCount) return;
  // The celebration waits for the last reel. An ordinary win pulses the stopped pictures and goes
  // on after 0.5 s; a special win goes on after 1 s and leaves its pulses to OnLightingComplete.
  if (rewardMode == SlotRewardMode::ORDINARY) {
    for (int c = 0; c < MoxSlotConfig::kReelCount; ++c)
      if (MoxSlotReelItem* item = reel(c) ? reel(c)->GetAwardItem() : nullptr) item->PlayScale([] {}, {1, 1, 1});
    StartRoutine(After(0.5f, [this] { OnScrollComplete(); }));
  } else {
    StartRoutine(After(1.0f, [this] { OnScrollComplete(); }));
  }
}

void MoxSlotView::OnScrollComplete() {
  if (rewardMode == SlotRewardMode::ORDINARY) {
    OnOrdinaryReward();
    return;
  }
  // The special sequence continues when "lighting" completes: OnMachineComplete then calls
  // OnLightingComplete.
  if (engine::Armature* a = armature()) a->Play("lighting", 1);
  PlaySound(rewardMode == SlotRewardMode::JACKPOT  ? "jackpot"
            : rewardMode == SlotRewardMode::BIGWIN ? "bigwin"
                                                   : "goodjob");
}

// ---------------------------------------------------------------------------------------------
// Ordinary win
// ---------------------------------------------------------------------------------------------

void MoxSlotView::OnOrdinaryReward() {
  std::vector<int> sevens;
  for (int c = 0; c < static_cast<int>(result.size()); ++c)
    if (MoxSlotModel::IsSeven(result[static_cast<size_t>(c)][0])) sevens.push_back(c);
  // Both counters are set before any seven starts, because each callback compares them to find out
  // whether it is the last one.
  sevensDone_ = 0;
  sevensCount_ = static_cast<int>(sevens.size());
  if (!sevens.empty()) {
    if (engine::Armature* a = armature()) a->Play("after", 0);
    engine::Handle<MoxSlotView> self = GetHandleAs<MoxSlotView>();
    for (int p : sevens) {
      MoxSlotReel* rl = reel(p);
      MoxSlotReelItem* item = rl ? rl->GetAwardItem() : nullptr;
      if (!rl || !item) {
        // A seven without a reel or picture is counted as done at once; otherwise the total would
        // never be reached and the reward view would not open. If that is true of every seven, the
        // check after the loop finishes the win.
        ++sevensDone_;
        continue;
      }
      rl->OnlyShowResult();
      item->doubleCallback = [self, p] {
        MoxSlotView* v = self.Get();
        if (!v) return;
        // The reel gets its other pictures back first, then the amounts double, and only then is
        // the win completed. The last seven has thus changed the amounts before the reward view's
        // copy is taken.
        if (MoxSlotReel* r = v->reel(p)) r->ReplyShow();
        v->ShowDoubleReward();
        if (++v->sevensDone_ == v->sevensCount_) v->OnOrdinaryComplete();
      };
      item->DelayPlay(0);
    }
    if (sevensDone_ == sevensCount_) OnOrdinaryComplete();
  } else {
    OnOrdinaryComplete();
  }
  PlaySound("add");
}

void MoxSlotView::ShowDoubleReward() {
  // Runs once per seven, so the doublings multiply: an amount of 5 becomes 10 after one seven and
  // 20 after two.
  for (engine::Money& amount : rewards) amount = amount * 2;
  size_t k = 0;
  for (int c = 0; c < static_cast<int>(result.size()); ++c) {
    if (MoxSlotModel::IsSeven(result[static_cast<size_t>(c)][0])) continue;
    MoxSlotReelItem* item = reel(c) ? reel(c)->GetAwardItem() : nullptr;
    if (item && k < rewards.size() && k < rewardsType.size())
      item->ScrollToReward(static_cast<MoxRewardType>(rewardsType[k][0]), rewards[k]);
    ++k;
  }
}

void MoxSlotView::OnOrdinaryComplete() {
  NativePlatform::Instance().Vibrate(300);
  PlayFireworks(0);
  // Playing "finish" is what leads on to the reward view: its completion makes OnMachineComplete
  // call OnObtainReward(1).
  if (engine::Armature* a = armature()) a->Play("finish", 2);
}

void MoxSlotView::OnMachineComplete(const std::string& animation) {
  engine::Armature* a = armature();
  if (!a) return;
  if (animation == "finish") {
    a->Play("after", 0);
    OnObtainReward(1);
  } else if (animation == "lighting") {
    OnLightingComplete();
  } else if (animation == "light_finish") {
    a->Play("light_stand", 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Special win
// ---------------------------------------------------------------------------------------------

void MoxSlotView::OnLightingComplete() {
  if (engine::Armature* a = armature()) a->Play("light_stand", 0);
  // Every reel must report once, through its pulse or directly when a part is missing. The shared
  // closure acts only on the report that brings the count to kReelCount, so the celebration starts
  // once.
  pulsesDone_ = 0;
  engine::Handle<MoxSlotView> self = GetHandleAs<MoxSlotView>();
  auto allDone = [self] {
    MoxSlotView* v = self.Get();
    if (!v || ++v->pulsesDone_ != MoxSlotConfig::kReelCount) return;
    NativePlatform::Instance().Vibrate(300);
    if (engine::Armature* a = v->armature()) a->Play("light_finish", 1);
    v->PlayFireworks(0);
    v->PlayFireworks(0.15f);
    v->PlayFireworks(0.3f);
    v->PlayBanner();
    // The view is asked for 2 s later. The banner hides after 1.5 s, so it is gone before the
    // reward view opens.
    v->OnObtainReward(2);
  };
  for (int c = 0; c < MoxSlotConfig::kReelCount; ++c) {
    MoxSlotReel* rl = reel(c);
    MoxSlotReelItem* item = rl ? rl->GetAwardItem() : nullptr;
    if (!rl || !item) {
      allDone();
      continue;
    }
    rl->OnlyShowResult();
    item->PlayScale([self, c, allDone] {
      if (MoxSlotView* v = self.Get())
        if (MoxSlotReel* r = v->reel(c)) r->ReplyShow();
      allDone();
    });
  }
}

void MoxSlotView::PlayBanner() {
  auto show = [](const engine::Handle<engine::Armature>& h, const char* animation) {
    if (engine::Armature* a = h.Get()) {
      a->Owner()->SetActive(true);
      a->Play(animation, 1);
    }
  };
  engine::Handle<engine::Armature> banner;
  if (rewardMode == SlotRewardMode::JACKPOT) {
    SetActive(confetti_, true);
    if (engine::SceneObject* c = confetti_.Get()) engine::ParticleEmitter::PlayAll(c);
    show(cash_, "begin");
    banner = jackpot_;
  } else {
    // Outside the jackpot the burst follows the kind of reward: coins for a coin reward, cash for
    // any other or when there is no special entry.
    const bool coin = rewardConfig && rewardConfig->RewardType == MoxRewardType::Coin;
    show(coin ? coin_ : cash_, "begin");
    banner = rewardMode == SlotRewardMode::BIGWIN ? bigwin_ : goodjob_;
  }
  show(banner, "open");
  // The timer captures the banner's handle by value, since the local variable is gone when it
  // fires.
  StartRoutine(After(1.5f, [banner] {
    if (engine::Armature* a = banner.Get()) a->Owner()->SetActive(false);
  }));
}

// ---------------------------------------------------------------------------------------------
// Fireworks and the reward view
// ---------------------------------------------------------------------------------------------

void MoxSlotView::PlayFireworks(float delay) { StartRoutine(Fireworks(delay)); }

engine::Routine MoxSlotView::Fireworks(float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  engine::SceneObject* go = engine::Templates::Instantiate(preFireworks, Owner());
  if (!go) co_return;
  go->Transform().anchoredPosition = {0, 50};
  go->Transform().scale = {1, 1};
  // The object may be destroyed during the waits, so it is kept as a handle and looked up again
  // after each one. It is removed about 2 s after its particles start, which keeps fireworks from
  // piling up over many spins.
  engine::Handle<engine::SceneObject> fx = go->GetHandle();
  co_await engine::EndOfFrame();
  if (engine::SceneObject* o = fx.Get()) engine::ParticleEmitter::PlayAll(o);
  co_await engine::WaitSeconds(2);
  if (engine::SceneObject* o = fx.Get()) o->Destroy();
}

void MoxSlotView::OnObtainReward(float delay) {
  StartRoutine(After(delay, [this] {
    // On the path from Start the button is still visible, so it is hidden here as well. onClose
    // brings it back and refreshes it, which starts the cooldown display if one is running.
    if (engine::Button* b = btnSpin()) b->Owner()->SetActive(false);
    rewardViewAsked_ = true;
    engine::Handle<MoxSlotView> self = GetHandleAs<MoxSlotView>();
    auto onClose = [self] {
      MoxSlotView* v = self.Get();
      if (!v) return;
      if (engine::Button* b = v->btnSpin()) b->Owner()->SetActive(true);
      v->RefreshState();
    };
    SDKUIManager::Instance().Show(
        MoxSdkUIType::SlotReward, nullptr,
        [self, onClose, types = rewardsType, amounts = rewards](engine::SceneObject* view) {
          auto* reward = view ? view->GetComponent<MoxSlotRewardView>() : nullptr;
          if (reward) {
            reward->SetReward(types, amounts, onClose);
            return;
          }
          // The result stays unpaid in the record and is paid on the next open.
          engine::Log::Error("<color=#FF0000>Slot: the reward view has no MoxSlotRewardView</color>");
          onClose();
        });
    // With no reward view shown there is nothing to close, so onClose can't be relied on to bring
    // the button back. It is restored here instead.
    if (!SDKUIManager::Instance().IsShow(MoxSdkUIType::SlotReward)) {
      if (engine::Button* b = btnSpin()) b->Owner()->SetActive(true);
      RefreshState();
    }
    // Ends the spin for OnClickSpin and OnClockClose, which both refuse while the flag is set.
    // Until this point the machine can't be closed by its button.
    isSpining = false;
  }));
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------

void MoxSlotView::OnClockClose() {
  if (isSpining) return;
  Close();
  PlaySound("click");
  if (callback) callback(isWatchVideo);
}

}  // namespace Mox::SDK
