// LevelView: the screen of a running bingo level. It builds the cards of the level's mode,
// shows the current ball with its countdown and the history of earlier balls, the number of
// balls left (blinking red when few are left), the speed button (the speed of the next ball),
// the random reward bar with its drops onto the cards, the start animation and the exit
// button, and plays the bingo lines. A tap on the ball row opens the called-numbers board
// (CalledBoard), which pauses nothing. It reacts to the level's events and calls LevelCtrl.
// Depends on BaseUI, CardPanel, LevelCtrl/LevelModel, FlyItem, the sound and language
// facades, the SDK's native bridge (vibration) and the engine's templates and tweens.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "game/bingo/LevelModel.h"
#include "game/common/BingoTypes.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Image;
class Label;
class Outline;
}  // namespace engine

class CalledBoard;
class CardPanel;
class LevelCtrl;

// The look of one speed on the speed button.
struct SpeedMenu {
  std::string sprite;   // button image
  engine::Color color;  // outline colour of the speed label
};

class LevelView : public Mox::BaseUI {
 public:
  static constexpr const char* kCardTemplate = "UI/Level/Card";
  static constexpr const char* kBallTemplate = "UI/Level/Ball";
  static constexpr const char* kReadyGoAnimation = "go";
  static constexpr float kBallMoveSeconds = 0.5f;
  static constexpr float kBallPopSeconds = 0.35f;
  static constexpr float kBallSettleSeconds = 0.1f;
  static constexpr float kBarSeconds = 0.3f;
  static constexpr float kBarResetDelay = 0.25f;
  static constexpr float kBarResetSeconds = 0.35f;
  static constexpr int kWarnBalls = 3;
  static constexpr int kVibrateMs = 200;
  static constexpr const char* kFallbackVoice = "English";

  // ---- the speed label text and look, by the speed of the next ball ------------------------
  static std::string SpeedText(SpeedType next);
  static const SpeedMenu& SpeedLook(SpeedType next);
  // The reward bar icon ("Atlas/CommonUI#Ic_loadr_coin01" ...).
  static std::string RewardIconSprite(RandomRewardType type, int rewardStar, bool auditMode);
  // The spoken number: "Audio/Sound/<language>/<number>", the English one when the language
  // has no recording of it.
  static std::string BallSoundPath(const std::string& language, int number);

  // ---- event handlers -----------------------------------------------------------------------
  void OnEventRandomBall(const DrawnBall& drawn);
  void OnEventBallCountdown(const std::optional<double>& left);
  void OnEventRefreshRandomReward(const std::optional<RewardDrop>& dropped);
  void OnEventBingo(const BingoLines& bingo);

  // ---- buttons ------------------------------------------------------------------------------
  void OnClickExitGame();
  void OnClickChangeSpeed();
  // The ball row: opens the called-numbers board over the level.
  void OnClickBallRow();

  // ---- state (read by tests and scripts) ----------------------------------------------------
  std::vector<CardPanel*> Cards() const;
  engine::SceneObject* currentBall() const { return currentBall_.Get(); }
  int HistoryCount() const { return static_cast<int>(balls_.size()); }
  bool isPlayTips() const { return isPlayTips_; }
  CalledBoard* calledBoard() const { return calledBoard_.Get(); }
  void RefreshSpeed();
  void RefreshBalls();

 protected:
  // Back in a level closes the called-numbers board when it shows; otherwise it asks before
  // leaving: it presses the exit button (the exit dialog).
  std::string BackButtonPath() const override;
  void OnAwake() override;
  void OnStart() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  // The level controller, looked up on use: the registry may dispose of it before this view.
  static LevelCtrl* ctrl();
  void Unsubscribe();
  void CreateCards();
  void CreateBall();
  void CheckCardShowTips();
  void RefreshRewardIcon();
  void ObtainRandomReward(const RewardDrop& drop, RandomRewardType type);
  void OnReadyGoComplete();

  std::array<engine::Handle<engine::SceneObject>, 3> cardContainer_;
  engine::Handle<engine::Label> lblSpeed_;
  engine::Handle<engine::Image> speedButton_;
  engine::Handle<engine::Outline> speedOutline_;
  engine::Handle<engine::Image> ballCountdown_;
  engine::Handle<engine::SceneObject> ballHolder_;
  engine::Handle<engine::SceneObject> phBall_;
  engine::Handle<engine::SceneObject> ballContainer_;
  std::vector<engine::Handle<engine::SceneObject>> ballPos_;
  engine::Handle<engine::Label> lblBallCount_;
  engine::Handle<engine::Image> barReward_;
  engine::Handle<engine::Image> rewardIcon_;
  engine::Handle<engine::SceneObject> readygo_;
  engine::Handle<engine::Armature> readygoArmature_;
  engine::Handle<engine::SceneObject> cardEnter_;
  engine::Handle<engine::SceneObject> barCountdown_;
  engine::Handle<CalledBoard> calledBoard_;

  std::vector<engine::Handle<CardPanel>> cards_;
  engine::Handle<engine::SceneObject> currentBall_;
  DrawnBall drawn_;                                         // the last ball the model announced
  std::vector<engine::Handle<engine::SceneObject>> balls_;  // newest first
  bool isPlayTips_ = false;
  engine::ScopedConnections listeners_;  // the level's events, while the view is open
  engine::Connection cardAnimationDelegate_;
};
