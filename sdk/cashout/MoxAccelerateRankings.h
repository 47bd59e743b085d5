// The accelerate game (SDK view AccelerateRankings) of a queued gear: green and red lights
// alternate every 0.2 s until the player stops them or 5 s have passed; stopping on green
// moves the gear forward by its rank band's step, on red back by the same step. Each game
// costs one of the record's spins; with none left, one rewarded video gives three. The result
// is the light on display when the game stops, and one game gives exactly one result (the
// button does nothing while the result is shown). The reset action returns the gear to locked
// and its cash to the balance. Timing follows the frame clock. Depends on MoxWithdrawModel,
// MoxWithdrawConfig, MoxSDKHelper, MoxUnitFormat and LanguagesTool.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/core/RewardVideoAsk.h"
#include "sdk/infra/SDKUIView.h"

#include <functional>
#include <string>

namespace Mox::SDK {

class MoxAccelerateRankings : public SDKUIView {
 public:
  enum class LigthType { Gree = 0, Red = 1 };
  static constexpr const char* kVideoScene = "提现-提升排行";
  static constexpr float kDelayTime = 0.2f;
  static constexpr int kAutoTime = 5;
  static constexpr int kSpinsPerVideo = 3;
  // Growth, settling and hold of the result panel (seconds).
  static constexpr float kResultGrow = 0.5f, kResultSettle = 0.15f, kResultHold = 1.0f;

  WithdrawGearsStruct config;
  std::function<void()> callback;

  void InitInfo();
  void RefreshSpine();
  void OnClickAccelerate();
  void OnClickClose();
  void ResetState();

  // "{0}d {1}h {2}min" with each part padded to two characters (negative parts keep their sign).
  static std::string FormatWaiting(int minutes);

  // ---- state ----------------------------------------------------------------------------------
  bool isRandom = false;  // a game runs (with its result)
  bool isStoping = false;
  float delayTime = kDelayTime;
  int autoTime = kAutoTime;
  float elapseTime = 0;
  LigthType lightType = LigthType::Gree;   // the light the next change shows
  LigthType shownLight = LigthType::Gree;  // the light on display
  bool needWatchAd = false;
  // A video asked for more spins has not answered yet: further presses ask nothing.
  bool waitingVideo() const { return videoAsk_.Waiting(); }
  // The last result: +1 forward, -1 back, 0 none yet.
  int lastResult = 0;
  int lastStep = 0;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StartGame();
  void StopGame();
  void ShowLights();
  void RefreshRanking();
  void RefreshStep();
  void EndResult();

  engine::Handle<engine::Label> lblPeople_, lblTime_, lblBalance_, lblWin_, lblLose_, greenRank_, redRank_,
      lblRankTips_, lblStart_;
  engine::Handle<engine::SceneObject> result_, win_, lose_, pnlTime_, video_;
  engine::Handle<engine::Toggle> toggleGreen_, toggleRed_;
  float lightElapsed_ = 0;
  bool showingResult_ = false;
  float resultElapsed_ = 0;
  engine::Handle<engine::SceneObject> resultPanel_;
  RewardVideoAsk videoAsk_;
};

}  // namespace Mox::SDK
