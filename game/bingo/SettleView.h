// SettleView: the end of a level. It counts the finished level, draws the level's cash
// reward and lets the player take it, or multiply it by the gear under a pointer that sweeps
// a gauge of seven gears after watching a rewarded video. Every third finished level asks for
// a rating once the view closes. Also the rewarded-video entry the level's reward views share.
// Depends on BaseUI, LevelCtrl/LevelModel, the game tables, UserCtrl, FlyItem, CurrencyCash,
// AdCtrl, the SDK facade, its native bridge and its cash format.
#pragma once

#include "engine/core/Money.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Sequence.h"
#include "framework/ui/BaseUI.h"
#include "game/bingo/SettleGauge.h"
#include "sdk/core/RewardVideoAsk.h"

#include <array>
#include <functional>
#include <span>
#include <string>

namespace engine {
class Label;
}

// The rewarded video of the level's reward views: the SDK's, or a replacement (scripts,
// tests). `onReward` runs only when the video has rewarded; `onEnd` hears once how the
// request ended (see MoxSDKHelper::showRewardVideoAd).
namespace LevelRewardVideo {
using Function = Mox::SDK::RewardVideoAsk::ShowFunction;
void SetFunction(Function function);
void Show(const std::string& scene, std::function<void()> onReward,
          std::function<void(Mox::SDK::RewardVideoEnd)> onEnd = {});
}  // namespace LevelRewardVideo

class SettleView : public Mox::BaseUI {
 public:
  using GearSpan = SettleGauge::GearSpan;

  static constexpr int kGearCount = SettleGauge::kGearCount;
  static constexpr float kHandleX = SettleGauge::kHandleX;
  static constexpr float kHandleSeconds = SettleGauge::kHandleSeconds;
  static constexpr int kFlyCount = 8;
  static constexpr int kFlyRange = 130;

  // ---- pure rules ---------------------------------------------------------------------------
  // The first gear whose span holds x (edges included); 0 when none does.
  static int GearIndexAt(float x, std::span<const GearSpan> gears) { return SettleGauge::GearIndexAt(x, gears); }
  // Every third finished level asks for a rating.
  static bool ShouldAskRating(int passTotal) { return passTotal > 0 && passTotal % 3 == 0; }

  // ---- buttons ------------------------------------------------------------------------------
  void OnClickReceive();
  void OnClickDoubleReceive();

  // ---- state --------------------------------------------------------------------------------
  // The gear index under the pointer now.
  int GetMultiple() const;
  int curIndex() const { return curIndex_; }
  engine::Money reward() const { return reward_; }
  int MultipleOf(int index) const;
  engine::SceneObject* handle() const { return handle_.Get(); }
  // Closes the view, then asks for a rating on every third finished level.
  void Close();

  // The gear multiples, a property of the view's template ("multiple": seven whole numbers of
  // at least 1); a template whose list is not that logs why and keeps these.
  std::array<int, kGearCount> multiple = SettleGauge::kDefaultMultiple;

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  // After the frame's tweens have moved the pointer.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void RefreshLabels();
  // Raises what the settlement has credited to `total` (in one commit); never lowers it.
  void Credit(engine::Money total);
  // Credits `amount` in all and flies it to the cash counter.
  void PayCash(engine::Money amount);

  engine::Handle<engine::Label> lblBaseReward_;
  engine::Handle<engine::Label> lblReward_;
  engine::Handle<engine::Label> lblMultiple_;
  std::array<engine::Handle<engine::SceneObject>, kGearCount> gears_;
  engine::Handle<engine::SceneObject> handle_;
  engine::Sequence sequence_;
  engine::Money reward_;
  engine::Money credited_;  // cash paid so far: the base reward, from the opening on
  int curIndex_ = 0;
  bool received_ = false;
  Mox::SDK::RewardVideoAsk videoAsk_{&LevelRewardVideo::Show};  // the doubling's video, one at a time
};
