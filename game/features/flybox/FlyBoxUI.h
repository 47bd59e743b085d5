// FlyBoxUI: the fly box balloon on the main view. It waits `interval` seconds (the system
// table's FlyBoxInterval) with the balloon hidden, then flies it once along its waypoints (a
// smooth curve, `duration` seconds, linear); a tap opens FlyBoxRewardView, and the next wait
// starts when that view closes or when the flight ends untouched. The balloon acts only while
// the main view is the top view and no SDK view is up: a flight that falls due meanwhile
// waits, and a flight under another view is paused. A flight is skipped (the next wait
// starts) when the fly box table has no reward for the player's count. Template: property
// "duration"; parts "Bubble" (the balloon's button) and "Points" (its children are the
// waypoints, in order). Depends on the scheduler, the view manager, the SDK view manager,
// ConfigManager, UserCtrl, NativePlatform and the engine's path tweens.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "framework/scheduler/TimerHandle.h"

#include <vector>

class FlyBoxRewardView;

class FlyBoxUI : public engine::Component {
 public:
  static constexpr const char* kRewardView = "FlyBoxRewardView";
  static constexpr const char* kMainView = "MainView";

  enum class Phase { Waiting, Due, Flying, Open };

  // Hides the balloon and starts the wait for the next flight.
  void CheckFlyBox();
  // The wait's tick; when done, the flight (now, or once the main view is on top).
  void OnCountdown(bool isDone, double ex);
  // Shows the balloon at the first waypoint and flies it along the path.
  void DoFly();
  // Bound to the balloon: opens the reward view.
  void OnClickBallute();

  float duration = 30;  // seconds of one flight
  double interval = 0;  // seconds between flights
  Mox::TimerHandle timerId;
  std::vector<engine::Vec2> vPoints;

  Phase phase() const { return phase_; }
  engine::SceneObject* bubble() const { return bubble_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The main view is on top and no SDK view covers it.
  static bool MainOnTop();
  void KillFlight();

  engine::Handle<engine::SceneObject> bubble_;
  engine::Tween flight_;
  Phase phase_ = Phase::Waiting;
  bool flightPaused_ = false;
};
