// PointerHandler: the interface a component implements to receive pointer events from the
// InputDispatcher. Events go to the nearest handler found from the hit graphic's object up
// its parents that takes that kind of event (HandledPointerEvents), so a button's label
// passes its taps to the button behind it.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace engine {

class SceneObject;

enum class PointerEvents : unsigned {
  None = 0,
  Down = 1u << 0,
  Up = 1u << 1,
  Click = 1u << 2,
  BeginDrag = 1u << 3,
  Drag = 1u << 4,
  EndDrag = 1u << 5,
  AllDrag = BeginDrag | Drag | EndDrag,
  All = Down | Up | Click | AllDrag,
};
constexpr PointerEvents operator|(PointerEvents a, PointerEvents b) {
  return static_cast<PointerEvents>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr PointerEvents operator&(PointerEvents a, PointerEvents b) {
  return static_cast<PointerEvents>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasAny(PointerEvents set, PointerEvents bits) { return (set & bits) != PointerEvents::None; }

// What a handler learns about the pointer.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;                    // scene space, now
  Vec2 pressPosition;               // where it went down
  Vec2 delta;                       // movement since the last event of this pointer
  Handle<SceneObject> hitObject;    // the object of the top-most graphic under the pointer now
  Handle<SceneObject> pressObject;  // the object of the graphic it went down on
  bool dragging = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The kinds of events this handler takes; others pass on to handlers further up.
  virtual PointerEvents HandledPointerEvents() const = 0;

  virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
  // Sent to the handler that got the down, wherever the pointer is now.
  virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
  // Down and up on this same handler.
  virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
  virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
  virtual void OnDrag(const PointerEventData& e) { (void)e; }
  virtual void OnEndDrag(const PointerEventData& e) { (void)e; }
};

}  // namespace engine
