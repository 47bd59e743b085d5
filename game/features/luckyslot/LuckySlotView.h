// LuckSlotView: the game's own three-reel lucky slot. Each spin is paid with a rewarded video;
// every reel stops on one of its first four symbols and every stopped symbol is a reward
// (no matching), drawn at once for cash symbols; a second later SlotRewardView lists the
// rewards and pays them when it closes. One tap asks for one video: taps while it is on its
// way or while the reels turn are ignored, and a video that does not pay gives no spin. Each
// spin counts one SlotGame step of the cash-out conditions. Close is ignored during a spin.
// Template type name "LuckSlotView"; property "spSpine" ([normal, pressed] sprites of the
// spin button). Depends on BaseUI, SlotRewardView, the reel widget ScrollMachine,
// ConfigManager's slot tables, AdCtrl, SoundManager, ScheduleManager, MoxSDKHelper,
// NativePlatform, the SDK's completion seam and amount formats, and the engine's armature.
#pragma once

#include "engine/core/Money.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "framework/scheduler/TimerHandle.h"
#include "framework/ui/BaseUI.h"
#include "game/common/config/LuckySlotConfig.h"
#include "sdk/core/RewardVideoAsk.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Image;
class Label;
}  // namespace engine
namespace Mox {
class ScrollMachine;
}

// One reel's result: the reward id it stopped on and, for cash, the amount drawn.
struct SlotResult {
  int id = 0;
  engine::Money reward;
};

class LuckSlotView : public Mox::BaseUI {
 public:
  static constexpr const char* kPage = "老虎机界面";
  static constexpr const char* kVideoScene = "老虎机";
  static constexpr const char* kCloseInterstitial = "老虎机奖励弹窗";
  static constexpr const char* kRewardView = "SlotRewardView";
  static constexpr const char* kAtlas = "Atlas/CommonUI";
  static constexpr int kSlotGameTask = 1;  // the cash-out task kind of a slot spin
  static constexpr double kReelDelaySeconds = 0.25;
  static constexpr double kEndSeconds = 1;
  static constexpr double kPressSeconds = 0.2;

  // ---- template -----------------------------------------------------------------------------
  engine::Handle<engine::Armature> armature;
  engine::Handle<engine::SceneObject> btnSpin;
  std::vector<engine::Handle<Mox::ScrollMachine>> matchs;
  std::array<std::string, 2> spSpine;
  std::vector<engine::Handle<engine::Label>> lblRewards;

  // ---- state --------------------------------------------------------------------------------
  bool isSpining = false;
  const SlotConfig* config = nullptr;
  std::vector<std::vector<int>> ids;  // per reel, its five reward ids
  std::vector<int> result;            // per reel, the id it stops on
  std::vector<SlotResult> resultItem;
  int finsh = 0;

  // ---- operations ---------------------------------------------------------------------------
  void OnClickSpin();
  void OnClickClose();
  void DoSpin();
  // The stop index of a reel of `count` symbols: one of the first count - 1.
  static int StopIndex(int count);
  // The sprite of a symbol (its audit icon in audit mode).
  std::string getIcon(int id) const;

  // A video asked for by a tap has not answered yet: further taps ask nothing.
  bool videoPending() const { return videoAsk_.Waiting(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void InitMatchs();
  void OnArmatureComplete(const std::string& animation);
  engine::Routine Play(engine::Handle<Mox::ScrollMachine> match, int index, double delay);
  void OnReelStopped();
  void ShowReward();
  engine::Routine PlayEnd();
  void SetSpinSprite(int index);

  engine::Connection animationDelegate_;
  Mox::TimerHandle pressTimer_;  // the spin button's pressed look
  Mox::SDK::RewardVideoAsk videoAsk_;
};

// SlotRewardView: the rewards of a lucky-slot spin, one icon and amount per reel; closing it
// pays them (tickets at once, coins and cash with their flights), once, however it closes. Template type name
// "SlotRewardView". Depends on BaseUI, ConfigManager's slot tables, RewardPayout, MoxSDKHelper,
// NativePlatform and the SDK's amount formats.
class SlotRewardView : public Mox::BaseUI {
 public:
  static constexpr const char* kPage = "奖励界面";
  static constexpr float kIconScale = 0.38f;

  std::vector<engine::Handle<engine::Image>> icons;
  std::vector<engine::Handle<engine::Label>> titles;
  std::vector<SlotResult> result;

  // Stores the results and fills the view.
  void SetParams(const std::vector<SlotResult>& results);
  void OnClickClose();
  bool paid() const { return paid_; }

 protected:
  void OnAwake() override;
  // Closed some other way than by its button: the rewards are still paid.
  void OnClose() override;

 private:
  void PayAll();

  bool paid_ = false;
};
