// OnlineBoxUI: the stage countdown on the main view and the opening of the lucky cards.
#include "game/features/onlinebox/OnlineBoxUI.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"
#include "framework/utilities/TimeUtils.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/features/luckycard/LuckCardView.h"
#include "game/features/onlinebox/OnlineBoxCtrl.h"
#include "sdk/infra/SDKUIManager.h"

#include <algorithm>
#include <cmath>

// Runs the online box as a loop: a countdown for the current stage, a ready state, the card view,
// then the next countdown when that view's callback fires. isFinsh carries the ready state between
// the timer callback, the checks made after views close and the queued opening. The stage index
// lives in the controller's model and moves on when a wait ends, not when the cards are taken.
// Most callbacks hold a handle to the component and do nothing once it is gone.
void OnlineBoxUI::ReadProperties(engine::PropertyReader& props) {
  std::vector<std::string> sprites;
  if (props.Read("spBox", sprites)) {
    // Both sprites are taken or neither: any count other than two leaves spBox as it was and logs
    // the count.
    if (sprites.size() == 2)
      spBox = {sprites[0], sprites[1]};
    else
      engine::Log::Errorf("OnlineBoxUI: spBox needs the ready and the waiting sprite, not {}", sprites.size());
  }
  props.Read("lblTime", lblTimePath_);
  props.Read("timeBg", timeBgPath_);
}

void OnlineBoxUI::Awake() {
  ctrl = OnlineBoxCtrl::Get();
  if (auto* image = Owner()->GetComponent<engine::Image>()) box = image->GetHandleAs<engine::Image>();
  if (auto* button = Owner()->GetComponent<Mox::ButtonAnimated>()) {
    btnBox = button->GetHandleAs<Mox::ButtonAnimated>();
    engine::Handle<OnlineBoxUI> self = GetHandleAs<OnlineBoxUI>();
    Listen(button->onClick, [self] {
      if (OnlineBoxUI* ui = self.Get()) ui->OnClickOnlineBox();
    });
    Listen(button->onRefused, [self] {
      if (OnlineBoxUI* ui = self.Get()) ui->OnTapWhileCounting();
    });
  }
  if (auto* label = engine::RequireComponent<engine::Label>(this, lblTimePath_))
    lblTime = label->GetHandleAs<engine::Label>();
  if (!timeBgPath_.empty()) {
    if (engine::SceneObject* bg = Owner()->Find(timeBgPath_))
      timeBg_ = bg->GetHandle();
    else
      engine::Log::Errorf("OnlineBoxUI: no time backing at {}", timeBgPath_);
  }
}

void OnlineBoxUI::ShowTime(bool visible) {
  if (auto* label = lblTime.Get()) label->Owner()->SetActive(visible);
  if (auto* bg = timeBg_.Get()) bg->SetActive(visible);
}

void OnlineBoxUI::Start() {
  // The countdown starts before the listeners exist, so isFinsh has already been cleared when the
  // first close event arrives.
  StartCountdown();
  uiClose_ = Mox::EventManager::addEventListener(Mox::EventManager::EVENT_UI_CLOSE, this, &OnlineBoxUI::OnEventUIClose);
  // This callback captures the raw pointer, unlike the handle-based ones, so the connection must
  // be dropped in OnDestroy before the component goes away.
  sdkClose_ = Mox::SDK::SDKUIManager::Instance().AddCloseCallback([this] { OnSDKUIClose(); });
}

void OnlineBoxUI::OnDestroy() {
  uiClose_.Reset();
  sdkClose_.Disconnect();
  timerId.Reset();
}

// Restarts the box from the model's current stage. Both early returns come before anything is
// changed, so without a controller or a stage the previous sprite, label and timer stay as they
// were.
void OnlineBoxUI::StartCountdown() {
  if (!ctrl) ctrl = OnlineBoxCtrl::Get();
  if (!ctrl) {
    engine::Log::Error("OnlineBoxUI: the online box controller is not made; the box stays closed");
    return;
  }
  auto stage = ctrl->model().getOnlineConfig();
  if (!stage) return;  // logged by the model
  timerId.Reset();
  totalTime = static_cast<float>(stage->Countdown);
  if (auto* b = btnBox.Get()) b->interactable = false;
  isFinsh = false;
  if (auto* image = box.Get()) {
    image->sprite = spBox[1];
    image->SetNativeSize();
  }
  ShowTime(true);
  // Set before the first tick so that the label and the wait toast have the full time from the
  // start.
  secondsLeft_ = static_cast<int>(totalTime);
  if (auto* label = lblTime.Get()) label->SetText(Mox::TimeUtils::FormatSecond(secondsLeft_, false));
  engine::Handle<OnlineBoxUI> self = GetHandleAs<OnlineBoxUI>();
  timerId = Mox::ScheduleManager::AddCountdown(
      [self](bool done, double elapsed) {
        if (OnlineBoxUI* ui = self.Get()) ui->OnCountdown(done, static_cast<float>(elapsed));
      },
      totalTime, kTickSeconds, 0, false);
}

void OnlineBoxUI::OnCountdown(bool isDone, float ex) {
  if (!isDone) {
    // Rounding up keeps a started second on display: with a total of 60, 0.1 elapsed still gives
    // 60 and 59.5 elapsed gives 1. The clamp covers a tick that arrives later than the total.
    secondsLeft_ = std::max(0, static_cast<int>(std::ceil(totalTime - ex)));
    if (auto* label = lblTime.Get()) label->SetText(Mox::TimeUtils::FormatSecond(secondsLeft_, false));
    return;
  }
  timerId.Reset();  // it has ended
  secondsLeft_ = 0;
  Mox::SoundManager::Instance().PlaySound(kReadySound);
  // Advanced here so that the next StartCountdown reads the following stage, for example index 0
  // becomes 1. The model clamps an index past the last stage when it looks the stage up.
  if (ctrl) ctrl->model().setGears(ctrl->model().gears() + 1);
  if (auto* image = box.Get()) {
    image->sprite = spBox[0];
    image->SetNativeSize();
  }
  ShowTime(false);
  // Must be set before CheckOpen, which returns at once while it is false.
  isFinsh = true;
  CheckOpen();
}

// May be called at any time: if a condition fails, isFinsh stays true and a later close event
// tries again.
void OnlineBoxUI::CheckOpen() {
  if (!isFinsh) return;
  if (Mox::SDK::SDKUIManager::Instance().HasShow()) return;
  if (!Mox::UIManager::Instance().IsTop(kMainView)) return;
  // The cards open by themselves: they wait their turn, and only while the main view is still
  // on top; a turn missed is taken at the next check.
  engine::Handle<OnlineBoxUI> self = GetHandleAs<OnlineBoxUI>();
  Mox::UIManager::Instance().ShowByItself(
      kCardView,
      [self](engine::SceneObject* object) {
        OnlineBoxUI* ui = self.Get();
        auto* view = object ? object->GetComponent<LuckCardView>() : nullptr;
        if (!ui || !view) return;
        // Cleared only once the view really exists, so a failed opening can be retried, while
        // further checks find nothing left to open.
        ui->isFinsh = false;
        view->SetParams([self] {
          if (OnlineBoxUI* box = self.Get()) box->StartCountdown();
        });
      },
      [self] {
        // Tests isFinsh again because several checks can each queue a request for the same ready
        // box; after one has opened the cards, the others no longer qualify.
        OnlineBoxUI* ui = self.Get();
        return ui && ui->isFinsh && Mox::UIManager::Instance().IsTop(kMainView);
      });
}

void OnlineBoxUI::ShowCardView() {
  engine::Handle<OnlineBoxUI> self = GetHandleAs<OnlineBoxUI>();
  Mox::UIManager::Instance().Show<LuckCardView>(kCardView, [self](LuckCardView* view) {
    if (!view) return;
    view->SetParams([self] {
      if (OnlineBoxUI* ui = self.Get()) ui->StartCountdown();
    });
  });
}

void OnlineBoxUI::OnEventUIClose() { StartRoutine(DelayCheck()); }

void OnlineBoxUI::OnSDKUIClose() { StartRoutine(DelayCheck()); }

// Reads the state after the wait, not when the view closed, so overlapping routines each judge the
// situation as it is when they resume.
engine::Routine OnlineBoxUI::DelayCheck() {
  co_await engine::WaitSeconds(kCheckDelaySeconds);
  CheckOpen();
}

void OnlineBoxUI::OnClickOnlineBox() { ShowCardView(); }

void OnlineBoxUI::OnTapWhileCounting() {
  // Without a running timer there is no time to report, and a ready box is no longer counting.
  if (isFinsh || !timerId) return;
  if (waitToast_.Get()) return;  // the last one still shows
  const std::string text = Mox::LanguageManager::Instance().GetFormatText(
      kWaitToastText, {Mox::TimeUtils::FormatSecond(secondsLeft_, false)});
  if (engine::SceneObject* toast = Mox::UIManager::Instance().ShowToast(text)) waitToast_ = toast->GetHandle();
}
