// InputDispatcher (frame system, Input stage): takes the frame's pointer events from the
// InputQueue service, hit-tests the UI tree top-most first (higher canvas layers, then
// later in the hierarchy; only raycast targets on canvases whose GraphicRaycaster is on and
// whose canvas groups block raycasts) and delivers down, up, click and drag to the nearest
// PointerHandler from the hit graphic up its parents. A click is a down and an up on the
// same handler. Typed text from the TextInputQueue goes to the focused TextInput.
// Tests and automation tap through the same path: TapAt / TapObject queue a real tap.
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/input/InputQueue.h"
#include "engine/input/PointerHandler.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiTree.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace engine {

class Application;
class Component;
class TextInput;

class InputDispatcher final : public FrameSystem {
 public:
  // Pointer travel (pixels) after which a press becomes a drag.
  float dragThreshold = 10;

  // ---- taps for tests and automation (delivered in the next Input stage) ---------------
  void TapAt(Vec2 position, int pointerId = 0);
  // Queues a tap at the world centre of the object at a scene path; false (and a log line)
  // when there is no such active object.
  bool TapObject(std::string_view path);
  // Queues the Back key (Escape on a desktop): delivered to the back handler in the next Input
  // stage, after the frame's pointer events.
  void PressBack() { backPending_ = true; }
  // Who takes the Back key (the view manager); none drops it.
  void SetBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }
  // The scene-space point a tap on this object aims at (its world centre, layout current).
  static std::optional<Vec2> TapPoint(SceneObject* object);

  // ---- what happened (for tests, automation and diagnostics) ---------------------------
  // The object of the graphic hit by the last pointer-down (empty when it hit nothing).
  const Handle<SceneObject>& LastPressHit() const { return lastPressHit_; }
  int LastPressFrame() const { return lastPressFrame_; }
  // Unscaled time of the last pointer-down (none before the first).
  std::optional<double> LastPressTime() const { return lastPressTime_; }
  // The top-most raycastable graphic's object at a point now (collects the UI tree).
  SceneObject* HitTest(Vec2 position);
  // The text input that typed text goes to (none when nothing is being edited).
  TextInput* Focused() const;
  // Gives a text input the keyboard (ends editing on the previous one); null clears it.
  void SetFocus(TextInput* input);

  // ---- dispatch --------------------------------------------------------------------------
  // Delivers one event now (the Input stage calls this for each queued event).
  void Dispatch(const PointerEvent& e);
  void RunStage(FrameStage stage) override;
  unsigned Stages() const override { return StageBit(FrameStage::Input); }
  std::optional<double> NextDue() const override;

 private:
  struct Press {
    Vec2 pressPosition;
    Vec2 lastPosition;
    Handle<SceneObject> pressObject;
    Handle<Component> downHandler;
    Handle<Component> clickHandler;
    Handle<Component> dragHandler;
    bool dragging = false;
    bool clickEligible = true;
  };
  Application* App() const;
  SceneObject* HitObject(Vec2 position);
  void Deliver(Press& press, const PointerEvent& e, SceneObject* hit);
  void DeliverText();
  void ChangeFocus(SceneObject* pressed);

  UiTree tree_;
  std::map<int, Press> presses_;
  Handle<SceneObject> lastPressHit_;
  int lastPressFrame_ = -1;
  std::optional<double> lastPressTime_;
  bool backPending_ = false;
  std::function<void()> backHandler_;
  Handle<Component> focused_;
};

// The nearest component from `object` up its parents that takes `kind` events (active and
// enabled), or nullptr.
Component* FindPointerHandler(SceneObject* object, PointerEvents kind);

}  // namespace engine
