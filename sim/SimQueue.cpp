// The simulator's timeline.
#include "sim/SimQueue.h"

#include <algorithm>

// Keeps actions in a heap with the earliest in front, where At pushes and RunDue pops.
void SimQueue::At(double time, std::function<void()> action) {
  heap_.push_back({time, seq_++, std::move(action)});
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void SimQueue::RunDue(double now) {
  while (!heap_.empty() && heap_.front().time <= now + 1e-9) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    // Taken out before it runs, since the action may call At and change heap_.
    std::function<void()> action = std::move(heap_.back().action);
    heap_.pop_back();
    action();
  }
}
