// One reward line of a sign-in card: the reward's icon (from "Atlas/CommonUI" at native
// size, scaled per kind), its amount, and a glow shown on two-reward cards. A claimed card
// greys its lines. Template parts: "Light", "Icon", "LblReward". Depends on MoxUnitFormat,
// the SDK facade (audit mode) and the engine's image and label.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/economy/EconomyTypes.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class SigninRewardItem : public engine::Component {
 public:
  // Shows `count` of `type` (ticket: "tickets" at 0.85; cash: diamonds in audit mode, else
  // cash notes, at 0.4; coin: "Ic_coin_b" at 0.4) and the glow when showLight.
  void SetReward(RewardType type, int count, bool showLight);
  // A claimed line: no glow, icon and label at half alpha; else full alpha.
  void SetGray(bool isFinsh);

  engine::Image* icon() const { return icon_.Get(); }
  engine::Label* lblReward() const { return lblReward_.Get(); }
  engine::SceneObject* light() const { return light_.Get(); }

 protected:
  void Awake() override;

 private:
  void FindParts();

  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Label> lblReward_;
  engine::Handle<engine::SceneObject> light_;
  bool partsFound_ = false;
};
