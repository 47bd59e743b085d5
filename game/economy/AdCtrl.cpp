// The advertising controller: the new-player shield, the interstitial request and its cooldown.
#include "game/economy/AdCtrl.h"

#include "engine/core/Log.h"
#include "framework/registry/Ctrls.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/utilities/TimeUtils.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/core/platform/NativePlatform.h"

#include <memory>

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

AdCtrl* AdCtrl::Get() { return Mox::Ctrls::Get<AdCtrl>(); }

// ---------------------------------------------------------------------------------------------
// New-player shield
// ---------------------------------------------------------------------------------------------
void AdCtrl::OnInit() {
  if (!model().isFirstInterstitial()) return;
  // Stored at once, so the shield covers the first launch only, even if this one is cut short.
  model().SetIsFirstInterstitial(false);
  checkShield = true;
  const int time = Mox::SDK::NativePlatform::Instance().GetRemoteByInt(kShieldTimeKey, shieldTime);
  shieldTimer_ = Mox::ScheduleManager::AddCountdown(
      [this, time](bool isDone, double elapsed) {
        runTime = static_cast<float>(elapsed);
        if (!isDone) return;
        engine::Log::Debug("倒计时完成");
        shieldTimer_.Reset();  // it has ended
        checkShield = false;
        runTime = static_cast<float>(time);
      },
      time, 1, 0, /*usesRealTime=*/true);
  if (!shieldTimer_) engine::Log::Error("AdCtrl: no scheduler; the new-player shield never ends this launch");
}

// ---------------------------------------------------------------------------------------------
// Interstitials
// ---------------------------------------------------------------------------------------------
void AdCtrl::ShowInterstitial(const std::string& sceneName) {
  const int limit = Mox::SDK::NativePlatform::Instance().GetRemoteByInt(kShieldTimeKey, shieldTime);
  engine::Log::Debugf("插屏: {} {} {}", BoolText(checkShield), runTime, limit);
  if (checkShield && runTime < static_cast<float>(limit)) {
    engine::Log::Debug("2分钟内不弹出插屏");
    return;
  }
  if (isInterstitialCd) {
    engine::Log::Debug("插屏冷却中...");
    return;
  }
  // The advert may answer after this controller is gone (tests, shutdown): the answer checks.
  std::weak_ptr<char> alive = life_;
  Mox::SDK::MoxSDKHelper::Instance().showInterstitialAd(sceneName, [this, alive](const std::string& state) {
    if (alive.expired()) return;
    OnInterstitialState(state);
  });
}

void AdCtrl::OnInterstitialState(std::string_view state) {
  const auto parsed = Mox::SDK::ParseAdStateType(state);
  if (!parsed) {
    // Not a state the SDK sends; nothing changes.
    engine::Log::Warningf("AdCtrl: unknown interstitial state '{}' ignored", state);
    return;
  }
  if (*parsed == Mox::SDK::AdStateType::AdShown) {
    isInterstitialCd = true;
  } else if (*parsed == Mox::SDK::AdStateType::AdHidden) {
    StartInterstitialCountdown();
  }
}

void AdCtrl::StartInterstitialCountdown() {
  engine::Log::RoutineWarningf("开始插屏冷却: {}", Mox::TimeUtils::GetLocalTimeStamp());
  const int duration = Mox::SDK::NativePlatform::Instance().GetRemoteByInt(kIntervalKey, interstitialInterval);
  // A second close report restarts the cooldown instead of letting the first one end it early.
  cooldownTimer_ = Mox::ScheduleManager::AddCountdown(
      [this](bool isDone, double) {
        if (!isDone) return;
        cooldownTimer_.Reset();  // it has ended
        isInterstitialCd = false;
        engine::Log::RoutineWarningf("插屏冷却结束: {}", Mox::TimeUtils::GetLocalTimeStamp());
      },
      duration, 1);
  if (!cooldownTimer_) {
    engine::Log::Error("AdCtrl: no scheduler; the interstitial cooldown ends at once");
    isInterstitialCd = false;
  }
}
