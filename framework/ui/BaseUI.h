// BaseUI: the component on the root of every game view's template. The view manager opens a
// view by name (UIManager::Show), gives it a sort order and registers it; the view then runs
// its own life: when its component wakes it finds its canvas, its animator and its hit-testing
// and turns input off; when it starts it plays its "Open" animation, whose end turns input on
// and calls OnOpen(); closing plays "Close", whose end removes the view. Animations report
// their end through the clip events "OnOpenComplete" / "OnCloseComplete" (or, failing those,
// the end of the "Open" / "Close" state). A view without an animator (or without those states)
// opens and closes at once.
//
//   class ShopView : public Mox::BaseUI {
//    protected:
//     void OnAwake() override { closeButton_ = engine::RequireComponent<engine::Button>(this, "Close"); ... }
//     void OnOpen() override { ... }    // input is on
//   };
//
// Depends on the engine's canvas, raycaster and animator, and on UIManager for the final removal.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {
class Animator;
class Canvas;
class GraphicRaycaster;
}  // namespace engine

namespace Mox {

class BaseUI : public engine::Component {
 public:
  // ---- types --------------------------------------------------------------------------------
  // Where the view is in its life.
  enum class Phase {
    Created,  // awake, not started yet (input off, scale 0)
    Opening,  // started, its open animation plays (input off)
    Opened,   // open animation done (input on)
    Closing,  // close animation plays (input off)
    Closed,   // removed from the view manager
  };

  // Animation clip events and states a view listens for.
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kCloseState = "Close";
  static constexpr const char* kOpenCompleteEvent = "OnOpenComplete";
  static constexpr const char* kCloseCompleteEvent = "OnCloseComplete";

  // ---- events others may join ---------------------------------------------------------------
  engine::UiEvent<> onOpenEvent;   // when the view starts, before OnStart()
  engine::UiEvent<> onCloseEvent;  // when closing begins

  // ---- parts --------------------------------------------------------------------------------
  engine::Canvas* viewCanvas() const;
  engine::Animator* viewAnimator() const;
  engine::GraphicRaycaster* gr() const;

  // The view's sort order: its canvas's order (0 without a canvas). Setting it also sets the
  // canvas's order.
  int viewLayer() const;
  void setViewLayer(int layer);

  // ---- life ---------------------------------------------------------------------------------
  // Starts closing this view (its close animation, then removal). A view already closing or
  // closed ignores it, so a second tap cannot replay the animation or close it twice.
  void CloseView();
  // Turns the view's taps on or off without hiding it.
  void EnableGraphicRaycaster(bool enable);
  // End of the "Open" animation: input on, then OnOpen(). Only while opening.
  void OnOpenComplete();
  // End of the "Close" animation: OnClose(), then the view manager removes the view.
  void OnCloseComplete();
  Phase phase() const { return phase_; }
  // The Back key (Escape) reached this view on top: presses its back button as a tap would,
  // when the view is open, past its opening guard, and the button is there and takes input
  // (another kind of control, such as an animated button, gets a tap at its centre when
  // nothing covers it). False when nothing took the key.
  bool OnBackKey();

 protected:
  // The button the Back key presses, by child path; empty for none. Most views close by
  // "Panel/BtnClose"; a view whose way back is another button names it.
  virtual std::string BackButtonPath() const { return "Panel/BtnClose"; }
  // ---- hooks for concrete views (in this order) ---------------------------------------------
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnOpen() {}
  virtual void OnClose() {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class UIManager;
  // The view's own removal at the end of closing.
  void DoClose();
  void OnAnimatorEvent(bool isEnd, const std::string& stateOrEvent);

  engine::Handle<engine::Canvas> canvas_;
  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::GraphicRaycaster> gr_;
  engine::Connection animatorListener_;
  int viewLayer_ = 0;
  Phase phase_ = Phase::Created;
};

}  // namespace Mox
