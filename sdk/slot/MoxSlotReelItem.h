// One picture of an SDK slot reel: the symbol picture, an amount label that can count up,
// the seven's doubling animation ("change" on its armature) and two pulses. Parts are found
// by child path when it awakes: "Icon" (image), "Seven" (armature), "LblAmount" (label).
// Depends on engine UI, tweens, armature and routines, MoxUnitFormat, MoxSDKUtils.
#pragma once

#include "engine/anim/Armature.h"
#include "engine/core/Math.h"
#include "engine/core/Money.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/slot/MoxSlotConfig.h"

#include <functional>
#include <string>

namespace Mox::SDK {

class MoxSlotReelItem : public engine::Component {
 public:
  // ---- pictures -----------------------------------------------------------------------------
  // Shows the symbol's sprite (at native size when a renderer knows it), the seven hidden.
  void Layout(const SlotStripEntry& data, const std::string& sprite);
  // Back to the plain picture: count-up stopped, label and seven hidden, reward 0.
  void RecoverState();

  // ---- the seven ----------------------------------------------------------------------------
  void PlayDouble(float delay, std::function<void()> callback);
  // After `delay` seconds: the icon gives way to the seven playing "change" once; at its end
  // the doubleCallback runs once.
  void DelayPlay(float delay);

  // ---- pulses -------------------------------------------------------------------------------
  // Long pulse: up to 1.35 and 100 higher in 0.35 s, held 0.5 s, back in 0.1 s, then callback.
  void PlayScale(std::function<void()> callback);
  // Short pulse: up to 1.35 in 0.2 s, held 0.1 s, back in 0.2 s, then callback.
  void PlayScale(std::function<void()> callback, engine::Vec3 scale);

  // ---- amounts ------------------------------------------------------------------------------
  void ShowReward(MoxRewardType type, engine::Money amount);
  // Counts the label up from `reward` to `amount` in 0.5 s (cash in cents, coins whole).
  void ScrollToReward(MoxRewardType type, engine::Money amount);

  // ---- state ----------------------------------------------------------------------------------
  engine::Vec2 startPos;
  SlotStripEntry data;
  std::function<void()> doubleCallback;
  engine::Money reward;  // the amount on the label (coins whole)
  engine::Image* icon() const { return icon_.Get(); }
  engine::Armature* seven() const { return seven_.Get(); }
  engine::Label* lblAmount() const { return lblAmount_.Get(); }
  bool IsCounting() const { return static_cast<bool>(counting_); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayPlayRoutine(float delay);
  void StopCount();
  static std::string AmountText(MoxRewardType type, engine::Money amount);

  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Armature> seven_;
  engine::Handle<engine::Label> lblAmount_;
  engine::Connection animationDelegate_;
  engine::RoutineId counting_{};
};

}  // namespace Mox::SDK
