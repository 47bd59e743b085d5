// OnlineBoxUI: the online box on the main view. It counts down the wait of the current stage
// (the time shown as mm:ss on the waiting box); when the wait is over the box turns ready, the
// stage advances, and the lucky card view opens as soon as the main view is the top view and
// no SDK view shows (checked at once, and 1.5 s after any view closes). The next stage's
// countdown starts when the card view closes. A tap on the box while it counts shows a toast
// saying when it opens (text kWaitToastText, one toast at a time). Template type name "OnlineBoxUI" on the box's
// button; properties "spBox" ([ready sprite, waiting sprite]), "lblTime" (child path of
// the time label) and "timeBg" (child path of the backing drawn under the time, shown with it;
// optional). Depends on OnlineBoxCtrl, LuckCardView, ScheduleManager, UIManager,
// EventManager, SoundManager, the SDK view manager and the framework's animated button.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "framework/events/EventManager.h"
#include "framework/scheduler/TimerHandle.h"
#include "sdk/infra/SDKSignal.h"

#include <array>
#include <string>

namespace engine {
class Image;
class Label;
}  // namespace engine
namespace Mox {
class ButtonAnimated;
}
class OnlineBoxCtrl;

class OnlineBoxUI : public engine::Component {
 public:
  static constexpr const char* kCardView = "LuckCardView";
  static constexpr const char* kMainView = "MainView";
  static constexpr const char* kReadySound = "Audio/Sound/urgeWord";
  static constexpr double kTickSeconds = 0.1;
  static constexpr double kCheckDelaySeconds = 1.5;
  // "Your gift opens in {0}", {0} = the time left as mm:ss.
  static constexpr const char* kWaitToastText = "11600";

  // ---- template -----------------------------------------------------------------------------
  engine::Handle<engine::Image> box;
  engine::Handle<Mox::ButtonAnimated> btnBox;
  engine::Handle<engine::Label> lblTime;
  std::array<std::string, 2> spBox;  // [0] ready, [1] waiting

  // ---- state --------------------------------------------------------------------------------
  OnlineBoxCtrl* ctrl = nullptr;
  Mox::TimerHandle timerId;
  float totalTime = 0;
  bool isFinsh = false;

  // ---- operations ---------------------------------------------------------------------------
  // Starts the wait of the current stage.
  void StartCountdown();
  // The countdown's tick: the remaining time, or (done) the box turns ready.
  void OnCountdown(bool isDone, float ex);
  // Opens the card view when the box is ready and the main view is on top with no SDK view.
  void CheckOpen();
  void OnEventUIClose();
  void OnSDKUIClose();
  // Opens the card view whatever the countdown says (the button, while it takes taps).
  void OnClickOnlineBox();
  // A tap while the box counts (the button takes none): the toast with the time left.
  void OnTapWhileCounting();
  // Whole seconds left of the running countdown (0 when none runs).
  int SecondsLeft() const { return secondsLeft_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayCheck();
  void ShowCardView();
  // Shows or hides the time with its backing.
  void ShowTime(bool visible);

  std::string lblTimePath_ = "LblTime";
  std::string timeBgPath_;
  engine::Handle<engine::SceneObject> timeBg_;
  engine::Handle<engine::SceneObject> waitToast_;
  int secondsLeft_ = 0;
  engine::Connection uiClose_;
  Mox::SDK::SDKConnection sdkClose_;
};
