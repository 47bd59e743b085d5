// FlyBoxUI: the balloon's wait, flight and tap.
#include "game/features/flybox/FlyBoxUI.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonBinding.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/UserCtrl.h"
#include "game/features/flybox/FlyBoxRewardView.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/SDKUIManager.h"

void FlyBoxUI::ReadProperties(engine::PropertyReader& props) { props.Read("duration", duration); }

void FlyBoxUI::Awake() {
  if (auto* b = engine::RequireChild(this, "Bubble")) bubble_ = b->GetHandle();
  Mox::BindClick(this, "Bubble", &FlyBoxUI::OnClickBallute);
  if (auto* b = bubble_.Get()) b->SetActive(false);
}

void FlyBoxUI::Start() {
  if (ConfigManager::Instance().IsInitialized())
    interval = ConfigManager::Instance().systemConfig().FlyBoxInterval.Value;
  vPoints.clear();
  if (engine::SceneObject* points = Owner()->Find("Points"))
    for (int i = 0; i < points->ChildCount(); ++i) vPoints.push_back(points->Child(i)->Transform().anchoredPosition);
  CheckFlyBox();
}

void FlyBoxUI::OnDestroy() {
  timerId.Reset();
  KillFlight();
}

bool FlyBoxUI::MainOnTop() {
  return Mox::UIManager::Instance().IsTop(kMainView) && !Mox::SDK::SDKUIManager::Instance().HasShow();
}

void FlyBoxUI::KillFlight() {
  flight_.Kill();
  flightPaused_ = false;
}

// ---------------------------------------------------------------------------------------------
// The cycle
// ---------------------------------------------------------------------------------------------

void FlyBoxUI::CheckFlyBox() {
  KillFlight();  // a flight paused by a tap must not come back
  if (auto* b = bubble_.Get()) b->SetActive(false);
  timerId.Reset();
  phase_ = Phase::Waiting;
  engine::Handle<FlyBoxUI> self = GetHandleAs<FlyBoxUI>();
  timerId = Mox::ScheduleManager::AddCountdown(
      [self](bool isDone, double ex) {
        if (FlyBoxUI* f = self.Get()) f->OnCountdown(isDone, ex);
      },
      interval, 1, 0, false);
}

void FlyBoxUI::OnCountdown(bool isDone, double) {
  if (!isDone) return;
  timerId.Reset();  // it has ended
  phase_ = Phase::Due;
  if (MainOnTop()) DoFly();  // else Update flies it once the main view is on top again
}

void FlyBoxUI::DoFly() {
  UserCtrl* user = UserCtrl::Get();
  const bool hasReward = user && ConfigManager::Instance().IsInitialized() &&
                         ConfigManager::Instance().flybox().GetReward(user->model().flybox()) != nullptr;
  engine::SceneObject* b = bubble_.Get();
  if (!hasReward || !b || vPoints.empty()) {
    engine::Log::Warning("FlyBoxUI: no fly box reward for this count (or no balloon); this flight is skipped");
    CheckFlyBox();
    return;
  }
  KillFlight();
  phase_ = Phase::Flying;
  b->Transform().anchoredPosition = vPoints.front();
  b->SetActive(true);
  engine::Handle<FlyBoxUI> self = GetHandleAs<FlyBoxUI>();
  flight_ = engine::Tween::Path(b, vPoints, duration, engine::PathType::CatmullRom);
  // The balloon is tapped while it drifts: its flight is the time the player has to catch it.
  flight_.KeepMotion().SetEase(engine::Ease::Linear).OnComplete([self] {
    if (FlyBoxUI* f = self.Get()) f->CheckFlyBox();
  });
}

void FlyBoxUI::Update() {
  if (phase_ == Phase::Open) {
    // The reward view is gone without calling back (it failed to open, or was closed from
    // outside): the cycle goes on.
    const Mox::UIManager& ui = Mox::UIManager::Instance();
    if (!ui.IsOpen(kRewardView) && !ui.IsLoading(kRewardView)) CheckFlyBox();
    return;
  }
  if (phase_ == Phase::Due) {
    if (MainOnTop()) DoFly();
    return;
  }
  if (phase_ != Phase::Flying) return;
  // The flight holds still while something covers the main view.
  const bool onTop = MainOnTop();
  if (!onTop && !flightPaused_) {
    flight_.Pause();
    flightPaused_ = true;
  } else if (onTop && flightPaused_) {
    flight_.Play();
    flightPaused_ = false;
  }
}

void FlyBoxUI::OnClickBallute() {
  if (phase_ != Phase::Flying) return;
  Mox::SDK::NativePlatform::Instance().TraceElementClick("主界面", "主界面_气球");
  KillFlight();
  if (auto* b = bubble_.Get()) b->SetActive(false);
  phase_ = Phase::Open;
  engine::Handle<FlyBoxUI> self = GetHandleAs<FlyBoxUI>();
  Mox::UIManager::Instance().Show<FlyBoxRewardView>(kRewardView, [self](FlyBoxRewardView* view) {
    FlyBoxUI* f = self.Get();
    if (!f) return;
    if (!view) {
      f->CheckFlyBox();  // the view could not open: wait for the next balloon
      return;
    }
    view->SetParams([self] {
      if (FlyBoxUI* box = self.Get()) box->CheckFlyBox();
    });
  });
}
