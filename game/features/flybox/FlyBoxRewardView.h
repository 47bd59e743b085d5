// FlyBoxRewardView: the fly box's reward. When created it draws a cash amount from the fly
// box table's range for the number of fly boxes the player has taken; the player takes it by
// watching a rewarded video (closing without it forfeits the amount). A paid video counts the
// fly box, credits the cash at once (the flight only shows it) and closes the view; a second
// tap while the video loads, or a second answer, pays nothing more. The close callback (set by
// the balloon) runs once when the view closes. Template parts: "Panel/LblReward",
// "Panel/BtnReceive", "Panel/BtnClose". Depends on BaseUI, ConfigManager, UserCtrl,
// FeatureRewards, MoxSDKHelper, MoxUnitFormat and the engine's random source.
#pragma once

#include "engine/core/Money.h"
#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"
#include "sdk/core/RewardVideoAsk.h"

#include <functional>

namespace engine {
class Label;
}
class UserCtrl;

class FlyBoxRewardView : public Mox::BaseUI {
 public:
  static constexpr const char* kVideoScene = "漂浮气泡";
  static constexpr int kFlyCount = 12;
  static constexpr int kFlyRange = 130;

  // The callback to run when the view closes.
  void SetParams(std::function<void()> closeCallback);
  // Bound to the receive button: the rewarded video, then the reward.
  void OnClickReceive();
  void OnClickClose();
  // Counts the fly box, credits the cash, shows the flight, closes. Runs once.
  void ReceiveReward();
  // Closes the view, then runs the callback (once).
  void Close();

  engine::Money reward;  // the cash offered
  bool hasReward() const { return hasReward_; }
  bool received() const { return received_; }
  std::function<void()> callback;

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  engine::Handle<engine::Label> lblReward_;
  UserCtrl* ctrl = nullptr;
  bool hasReward_ = false;
  bool received_ = false;
  bool closed_ = false;
  Mox::SDK::RewardVideoAsk videoAsk_;
};
