// TurntableView: the prize wheel after each bingo. One segment per row of
// "Config/TurntableConfig", built when the view is first shown; then it spins by itself to a random segment (never
// the table's last), lights it up, and 2 s later opens "BigWinView", hands it the won record
// (BigWinView::SetParams) and closes itself; a reward view that does not open within 5 s
// closes the wheel anyway. Depends on BaseUI, UIManager, the wheel widget,
// TurntableItem, BigWinView, ConfigManager, SoundManager and the engine's templates and random source.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"
#include "game/common/config/TruntableConfig.h"

#include <string>
#include <vector>

namespace Mox {
class SpinWheelComponent;
}
class TurntableItem;

class TurntableView : public Mox::BaseUI {
 public:
  static constexpr const char* kRewardView = "BigWinView";
  static constexpr const char* kSpinSound = "Audio/Sound/DiskTurn";
  static constexpr const char* kStopSound = "Audio/Sound/add";
  static constexpr double kRewardDelaySeconds = 2;
  static constexpr double kRewardOpenTimeoutSeconds = 5;

  // ---- flow ---------------------------------------------------------------------------------
  // The wheel has stopped: light the win, then the reward view.
  void OnFinishedSpin();
  // The stop button does nothing: the wheel stops by itself.
  void OnClickStop() {}
  void ShowReward();

  // ---- state (read by tests) ----------------------------------------------------------------
  int rewardIndex() const { return rewardIndex_; }
  const std::vector<engine::Handle<TurntableItem>>& items() const { return items_; }
  Mox::SpinWheelComponent* spinWheel() const { return spinWheel_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  // One segment per table row, added to the wheel (its parts are all awake by now).
  void BuildSegments();
  engine::Routine RewardLater();

  std::string preItem_ = "UI/Turntable/TurntableItem";
  engine::Handle<Mox::SpinWheelComponent> spinWheel_;
  std::vector<TruntableConfig::TruntableItemStruct> config_;
  std::vector<engine::Handle<TurntableItem>> items_;
  int rewardIndex_ = -1;
  bool rewardShown_ = false;
  bool rewardHanded_ = false;  // the reward view opened and took the prize
};
