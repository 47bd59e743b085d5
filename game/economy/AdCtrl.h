// The advertising controller: decides whether an interstitial may be shown at one of the
// game's break points. Two rules limit them: a shield for a brand-new player (no interstitial
// during the first launch's first "new_user_shield_ad_time" seconds of real time), and a
// cooldown (after an interstitial has been shown and closed, none for "interstitial_interval"
// seconds of game time). Adverts go through the SDK facade; the remote values come through the
// native bridge with the defaults below. Rewarded videos are not limited here.
// Depends on the framework's registry and scheduler, the SDK facade and the native bridge.
#pragma once

#include "framework/registry/BaseController.h"
#include "framework/scheduler/TimerHandle.h"
#include "game/economy/AdModel.h"

#include <memory>
#include <string>
#include <string_view>

class AdCtrl : public Mox::ModelController<AdModel> {
 public:
  // Remote keys and the scene names of the game's break points.
  static constexpr const char* kShieldTimeKey = "new_user_shield_ad_time";
  static constexpr const char* kIntervalKey = "interstitial_interval";
  static constexpr const char* kSceneExitLevel = "退出游戏";
  static constexpr const char* kSceneSettle = "结算页";
  static constexpr const char* kSceneTurntable = "转盘奖励";
  static constexpr const char* kSceneLuckCardClose = "翻盘界面_关闭";
  static constexpr const char* kSceneSlotReward = "老虎机奖励弹窗";

  AdCtrl() = default;

  // The registered controller, or none before the controllers are made.
  static AdCtrl* Get();

  // ---- interstitials ------------------------------------------------------------------------
  // Shows an interstitial for the break point unless the shield or the cooldown forbids it.
  void ShowInterstitial(const std::string& sceneName);
  // Starts the cooldown (the advert has closed).
  void StartInterstitialCountdown();
  // What the facade reports about the advert it shows ("AdShown", "AdHidden", ...).
  void OnInterstitialState(std::string_view state);

  // ---- fields (not persisted) ---------------------------------------------------------------
  int shieldTime = 120;           // default of "new_user_shield_ad_time", seconds
  int interstitialInterval = 30;  // default of "interstitial_interval", seconds
  bool checkShield = false;       // the new-player shield is active
  float runTime = 0;              // seconds of the shield countdown elapsed
  bool isInterstitialCd = false;  // an interstitial is on screen or cooling down

 protected:
  // Arms the new-player shield on the first launch.
  void OnInit() override;

 private:
  Mox::TimerHandle shieldTimer_;  // the countdowns end with the controller
  Mox::TimerHandle cooldownTimer_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);  // watched by late advert answers
};
