// BigWinView: the prize won on the turntable after a bingo. It shows the prize and its
// double, pays it plainly or (after a rewarded video) doubled, and then lets the level
// controller settle the level when every card is finished. A plain prize is followed by an
// interstitial offer. Depends on BaseUI, LevelCtrl, UserCtrl, FlyItem, the currency widgets,
// AdCtrl, the SDK's audit switch and its formats.
#pragma once

#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"
#include "game/bingo/SettleView.h"
#include "sdk/core/RewardVideoAsk.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Label;
}  // namespace engine

// One slot of the turntable: its prize.
struct TurntablePrize {
  int32_t Key = 0;
  int32_t Reward = 0;
  int32_t RewardType = 1;  // 1 coin, 2 cash, 3 ticket
  std::string Icon;        // sprite name in "Atlas/CommonUI"
  std::string VerifyIcon;  // the same in audit mode
};

class BigWinView : public Mox::BaseUI {
 public:
  // The prize labels: plain and doubled.
  struct Texts {
    std::string reward;
    std::string doubled;
  };
  static Texts PrizeTexts(const TurntablePrize& prize);

  // Called by the turntable once the view has opened.
  void SetParams(const TurntablePrize& data);
  void OnClickClose();
  void OnClickDouble();
  void ReceiveReward(bool isDouble);
  const TurntablePrize& data() const { return data_; }

 protected:
  void OnAwake() override;

 private:
  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Label> lblReward_;
  engine::Handle<engine::Label> lblDouble_;
  TurntablePrize data_;
  bool received_ = false;
  Mox::SDK::RewardVideoAsk videoAsk_{&LevelRewardVideo::Show};  // the doubling's video, one at a time
};
