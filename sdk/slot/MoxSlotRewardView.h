// The SDK slot's reward view (MoxSdkUIType::SlotReward) and one line of it
// (MoxSlotRewardItem): lists a spin's rewards and pays them into the SDK balances when it is
// closed, once however often its button is tapped. Parts by child path: "Panel" (animator with
// "open" and "idle"), "Panel/Container" (parent of the lines), "Panel/BtnClose"; a line has
// "Icon" and "LblAmount". Depends on MoxSlotModel (payment), MoxSlotConfig (icons),
// MoxUnitFormat, SDKAudioManager, engine templates, UI and animator.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Money.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/SDKUIView.h"

#include <functional>
#include <string>
#include <vector>

namespace Mox::SDK {

class MoxSlotRewardItem : public engine::Component {
 public:
  // The icon at native size; the amount as cash with its unit or as "+coins".
  void SetReward(MoxRewardType type, engine::Money reward, const std::string& sprite);
  engine::Image* icon() const { return icon_.Get(); }
  engine::Label* lblAmount() const { return lblAmount_.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Label> lblAmount_;
};

class MoxSlotRewardView : public SDKUIView {
 public:
  // One line per reward (types: [MoxRewardType, symbol id]); `onClose` runs after payment.
  void SetReward(const std::vector<std::vector<int>>& types, const std::vector<engine::Money>& amounts,
                 std::function<void()> onClose);
  // Pays (once), closes the view and runs the close callback.
  void OnClickClose();

  void ReadProperties(engine::PropertyReader& props) override;

  static constexpr float kLineStep = 110;  // between the centres of two lines

  std::string preItem = "MoxSDK/Views/SlotRewardItem";
  std::vector<MoxRewardType> rewardTypes;
  std::vector<engine::Money> rewards;
  std::function<void()> callback;
  std::vector<engine::Handle<MoxSlotRewardItem>> items;
  bool paid() const { return paid_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine OpenThenIdle();
  engine::Handle<engine::SceneObject> container_;
  engine::Handle<engine::Animator> animator_;
  bool paid_ = false;
};

}  // namespace Mox::SDK
