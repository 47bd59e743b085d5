// LoadingView: logo, login with retries, preload, tables and controllers, then the main view.
#include "game/launch/LoadingView.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/templates/ChildLookup.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/audio/SoundManager.h"
#include "framework/preload/Preload.h"
#include "framework/preload/PreloadManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/bingo/GameLevelHost.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/UserCtrl.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/platform/NativePlatform.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// The current game's replacement of the login, if any.
struct LoginReplacement {
  // Empty by default, which makes InitSDK use the SDK's own login.
  LoadingView::LoginFunction login;
};
// Returns a reference into the current game's services, so SetLoginFunction writes the same
// function that InitSDK reads at each attempt.
LoadingView::LoginFunction& LoginOverride() { return engine::Current<LoginReplacement>().login; }

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------

void LoadingView::SetLoginFunction(LoginFunction login) { LoginOverride() = std::move(login); }

// Resolves the template's children into handles. A missing child leaves its handle empty, and the
// later steps test each handle before use, so the launch can go on without it. The bar stays
// hidden until a login succeeds.
void LoadingView::OnAwake() {
  if (auto* o = engine::RequireChild(this, "LoadBar")) loadBar = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "BtnStart")) btnStart = o->GetHandle();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LoadBar/LblProgress"))
    lblProgress = l->GetHandleAs<engine::Label>();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "LoadBar/Bar/Fill"))
    barProgress = i->GetHandleAs<engine::Image>();
  if (auto* a = engine::RequireComponent<engine::Armature>(this, "Logo")) logo = a->GetHandleAs<engine::Armature>();
  if (auto* start = btnStart ? btnStart.Get()->GetComponent<Mox::ButtonAnimated>() : nullptr) {
    engine::Handle<LoadingView> self = GetHandleAs<LoadingView>();
    Listen(start->onClick, [self] {
      if (auto* v = self.Get()) v->OnClickStart();
    });
  }
  if (auto* bar = loadBar.Get()) bar->SetActive(false);
}

// ---- the sequence ---------------------------------------------------------------------------

void LoadingView::OnStart() {
  if (auto* b = btnStart.Get()) b->SetActive(false);
  Mox::SoundManager::Instance().PlaySound(kLaunchSound);
  engine::Armature* armature = logo.Get();
  if (!armature) {
    // Without the logo the launch still goes on.
    InitSDK();
    return;
  }
  engine::Handle<LoadingView> self = GetHandleAs<LoadingView>();
  // The listener is attached before Play, so the end of the opening animation cannot be missed;
  // that event is what starts the login.
  animationDelegate_ =
      armature->AddEventListener(engine::Armature::kComplete, [self](const std::string& type, const auto& data) {
        if (auto* v = self.Get()) v->OnAnimationEventHandler(type, data.animationName);
      });
  armature->Play(kOpenAnimation, 1);
}

void LoadingView::OnAnimationEventHandler(const std::string& type, const std::string& animationName) {
  (void)animationName;
  if (type != engine::Armature::kComplete) return;
  if (auto* armature = logo.Get()) {
    // Disconnected before the idle animation starts, so that a completion event from it cannot
    // restart the music and log in a second time.
    animationDelegate_.Reset();
    armature->Play(kIdleAnimation, -1);
  }
  Mox::SoundManager::Instance().PlayMusic(kMusic, true, kMusicVolume);
  InitSDK();
}

// Makes one login attempt or, after too many failures, ends the launch at the dead-end view. A
// failed answer goes through OnLoginResult and RetryLater back to here, so the limit is tested at
// the start of each attempt.
void LoadingView::InitSDK() {
  // With a limit of 3 the test is retryTime_ > 2: counts 0, 1 and 2 still log in. The third
  // failure sets the count to 3, and the dead end opens on the next call, 2 s later.
  if (retryTime_ > kMaxFailedLogins - 1) {
    engine::Log::Warningf("LoadingView: {} failed logins; opening {}", retryTime_, kBrokenNetworkView);
    // The SDK's waiting view stays after a failed login; it would cover the dead end's button.
    Mox::SDK::MoxSDKHelper::Instance().EndLoginWaiting();
    Mox::UIManager::Instance().Show(kBrokenNetworkView);
    return;
  }
  ++loginCalls_;
  engine::Log::Infof("LoadingView: login attempt {} at {:.2f} s", loginCalls_, engine::Time::time());
  engine::Handle<LoadingView> self = GetHandleAs<LoadingView>();
  // The answer may come after the view has closed; the handle then yields null and the result is
  // dropped.
  auto answer = [self](bool ok) {
    if (auto* v = self.Get()) v->OnLoginResult(ok);
  };
  if (LoginOverride())
    LoginOverride()(answer);
  else
    Mox::SDK::MoxSDKHelper::Instance().Login(answer);
}

void LoadingView::OnLoginResult(bool ok) {
  if (!ok) {
    // Counts failures only, while loginCalls_ counts attempts started. During the second attempt
    // they stand at 1 and 2.
    ++retryTime_;
    engine::Log::Warningf("LoadingView: login attempt {} failed at {:.2f} s", loginCalls_, engine::Time::time());
    StartRoutine(RetryLater());
    return;
  }
  engine::Log::Infof("LoadingView: logged in at {:.2f} s", engine::Time::time());
  LoadResources();
  if (auto* b = btnStart.Get()) b->SetActive(false);
  if (auto* bar = loadBar.Get()) bar->SetActive(true);
}

engine::Routine LoadingView::RetryLater() {
  co_await engine::WaitSeconds(kRetrySeconds);
  InitSDK();
}

void LoadingView::OnClickStart() { InitSDK(); }

// Hands the preloader two callbacks: progress feeds the label and bar, and completion continues
// the launch in OnLoadComplete. Both go through a handle, since loading can outlast the view.
void LoadingView::LoadResources() {
  engine::Handle<LoadingView> self = GetHandleAs<LoadingView>();
  Mox::PreloadManager::Instance().PreloadResources(
      Mox::PreloadConfig::configs,
      [self](float progress) {
        if (auto* v = self.Get()) v->OnLoadProgress(progress);
      },
      [self] {
        if (auto* v = self.Get()) v->OnLoadComplete();
      });
}

std::string LoadingView::FormatProgress(float progress) {
  // fmt formats with the C locale's digits whatever the user's locale is.
  return fmt::format("{:.2f}%", static_cast<double>(progress) * 100.0);
}

// Takes a fraction, not a percentage: 0.5 writes "50.00%" and sets the fill to 0.5.
void LoadingView::OnLoadProgress(float progress) {
  if (auto* l = lblProgress.Get()) l->SetText(FormatProgress(progress));
  if (auto* i = barProgress.Get()) i->SetFillAmount(progress);
}

void LoadingView::OnLoadComplete() {
  // Tables that are already initialized are not loaded again. If loading fails, the return comes
  // before the controllers are made, so the main view never opens on missing tables.
  if (!ConfigManager::Instance().IsInitialized() && !ConfigManager::Instance().Initialize()) {
    engine::Log::Error("LoadingView: the game tables could not be loaded; the launch stops here");
    return;
  }
  Mox::Ctrls::InitCtrl();
  GameLevelHost::Install();
  // Must follow InitCtrl, which makes the controllers. Without a user controller or its data only
  // the event is skipped; the main view still opens.
  if (auto* user = Mox::Ctrls::Get<UserCtrl>(); user && user->model().data) {
    UserModel& model = user->model();
    if (!model.isTrackOrganic()) {
      nlohmann::ordered_json param;
      param[kGameStyleEvent] = Mox::SDK::MoxSDKHelper::Instance().isAuditMode();
      Mox::SDK::NativePlatform::Instance().ReportEvent(kGameStyleEvent, param);
      // Set after the report, so that the next pass finds the flag and does not send the event
      // again.
      model.SetIsTrackOrganic(true);
    }
  } else {
    engine::Log::Error("LoadingView: no user controller after the controllers were made");
  }
  engine::Log::Infof("LoadingView: opening {} at {:.2f} s", kMainView, engine::Time::time());
  engine::Handle<LoadingView> self = GetHandleAs<LoadingView>();
  // Closing waits for the Show callback, so the loading screen stays up while the main view is
  // being made.
  Mox::UIManager::Instance().Show(kMainView, [self](Mox::BaseUI*) {
    if (auto* v = self.Get()) v->CloseView();
  });
}
