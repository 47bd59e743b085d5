// The SDK slot machine's view (MoxSdkUIType::Slot): one spin at a time. A spin asks the model
// for a result, turns the three reels to it 0.2 s apart, shows the amounts on the stopped
// pictures, plays the celebration of the result (an ordinary win where each seven doubles
// every amount, or the good-job, big-win and jackpot sequences) and opens the reward view,
// which pays when it is closed. The spin button shows the cooldown between spins and a video
// marker before the spins that need a rewarded video. A result drawn but never paid (the
// program was stopped meanwhile) is shown and paid when the view opens next. Parts are found
// by child path when the view awakes (see docs/automation.md for the paths). Depends on
// MoxSlotModel, MoxSlotConfig, MoxSlotReel, MoxSlotRewardView, SDKUIManager, SDKAudioManager,
// LanguagesTool, MoxSDKHelper (videos), NativePlatform (vibration), SDKModules (cash-out
// completions), engine UI, armatures, particles, routines.
#pragma once

#include "engine/anim/Armature.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "sdk/core/RewardVideoAsk.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/SDKUIView.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "sdk/slot/MoxSlotReel.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Mox::SDK {

class MoxSlotView : public SDKUIView {
 public:
  static constexpr const char* kVideoScene = "SDK-老虎机";
  static constexpr int kSlotGameTask = 1;  // WithdrawTaskType SlotGame

  // ---- interface ----------------------------------------------------------------------------
  // The callback run on close with whether a video was watched during this visit.
  void SetParams(std::function<void(bool)> callback);
  void OnClickSpin();
  void OnClockClose();
  // Spin button state: the cooldown (not interactable) or the spin text and the video marker.
  void RefreshState();

  // ---- steps of a spin (public for tests) ----------------------------------------------------
  void InitRewards();
  void OnScrollComplete();
  void OnOrdinaryReward();
  void ShowDoubleReward();
  void OnOrdinaryComplete();
  void PlayFireworks(float delay);
  void OnObtainReward(float delay);
  // The amounts a result pays once its sevens have doubled them (what the reward view lists).
  static std::vector<engine::Money> FinalRewards(const std::vector<SlotStripEntry>& result, SlotRewardMode mode,
                                                 std::vector<engine::Money> drawn);

  // ---- state (read by tests) -----------------------------------------------------------------
  bool isSpining = false;
  bool isWatchVideo = false;
  std::vector<SlotStripEntry> result;
  SlotRewardMode rewardMode = SlotRewardMode::ORDINARY;
  std::optional<SpecialRewardItem> rewardConfig;
  std::vector<std::vector<int>> rewardsType;  // per reward: [MoxRewardType, symbol id]
  std::vector<engine::Money> rewards;
  std::function<void(bool)> callback;
  std::array<engine::Handle<MoxSlotReel>, MoxSlotConfig::kReelCount> reels;
  std::string preFireworks = "MoxSDK/Views/SlotFireworks";
  MoxSlotReel* reel(int i) const {
    return i >= 0 && i < MoxSlotConfig::kReelCount ? reels[static_cast<size_t>(i)].Get() : nullptr;
  }
  engine::Armature* armature() const { return armature_.Get(); }
  engine::Button* btnSpin() const { return btnSpin_.Get(); }
  engine::Label* lblSpin() const { return lblSpin_.Get(); }
  bool rewardViewAsked() const { return rewardViewAsked_; }
  int reelsStopped() const { return reelsStopped_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnReelStop();
  void OnMachineComplete(const std::string& animation);
  void OnLightingComplete();
  void PlayBanner();
  void PlaySound(const char* name) const;
  void SetActive(const engine::Handle<engine::SceneObject>& object, bool on) const;
  engine::Routine StartReelLater(int c, float delay);
  engine::Routine After(float delay, std::function<void()> action);
  engine::Routine RefreshCD();
  engine::Routine Fireworks(float delay);

  engine::Handle<engine::Armature> armature_, bigwin_, goodjob_, jackpot_, cash_, coin_;
  engine::Handle<engine::SceneObject> confetti_, video_;
  engine::Handle<engine::Button> btnSpin_;
  engine::Handle<engine::Label> lblSpin_;
  bool ready_ = false;  // the table is loaded and the reels are filled
  int reelsStopped_ = 0;
  int amountsShown_ = 0;
  int sevensDone_ = 0;
  int sevensCount_ = 0;
  int pulsesDone_ = 0;
  bool countingDown_ = false;
  bool rewardViewAsked_ = false;
  RewardVideoAsk videoAsk_;  // the spin's video, one at a time
};

}  // namespace Mox::SDK
