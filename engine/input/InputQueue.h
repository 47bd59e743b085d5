// Raw pointer input waiting for dispatch: backends (the SDL window, automation taps) push
// events; the input dispatcher takes them in the frame's Input stage. Positions are in
// scene space (pixels, origin lower-left, y up).
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class PointerAction { Down, Move, Up, Cancel };

struct PointerEvent {
  PointerAction action = PointerAction::Down;
  Vec2 position;
  int pointerId = 0;  // mouse: 0; touches: their finger id
};

class InputQueue {
 public:
  void Push(const PointerEvent& e) { events_.push_back(e); }
  // A tap: down and up at one point, delivered in the same frame.
  void PushTap(Vec2 position, int pointerId = 0) {
    Push({PointerAction::Down, position, pointerId});
    Push({PointerAction::Up, position, pointerId});
  }
  std::vector<PointerEvent> Take() {
    std::vector<PointerEvent> out;
    out.swap(events_);
    return out;
  }
  bool Empty() const { return events_.empty(); }

 private:
  std::vector<PointerEvent> events_;
};

}  // namespace engine
