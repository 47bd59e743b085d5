// The simulator's own timeline: actions of the bot and of the stand-ins for the views, due at
// game times. Actions run in time order, and in the order they were added when due together,
// so a run is the same for the same seed.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class SimQueue {
 public:
  // Runs `action` once the game clock has reached `time`.
  void At(double time, std::function<void()> action);
  bool Empty() const { return heap_.empty(); }
  // The time of the earliest action, or +infinity.
  double NextTime() const { return heap_.empty() ? std::numeric_limits<double>::infinity() : heap_.front().time; }
  // Runs every action due at `now` (with a hair of slack), including those they add.
  void RunDue(double now);
  // Forgets every action (the level they belong to is over).
  void Clear() { heap_.clear(); }

 private:
  struct Item {
    double time;
    uint64_t seq;
    std::function<void()> action;
  };
  static bool Later(const Item& a, const Item& b) { return a.time > b.time || (a.time == b.time && a.seq > b.seq); }

  std::vector<Item> heap_;
  uint64_t seq_ = 0;
};
