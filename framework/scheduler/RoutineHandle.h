// A frame routine run by the ScheduleManager (for code that has no component of its own), as
// its starter holds it: the routine stops when the handle is dropped (destroyed, reassigned or
// Reset). Move-only. A handle made by a scheduler that has since gone does nothing.
//
//   opening_ = Mox::ScheduleManager::AddRoutine(OpenLevel());
#pragma once

#include "engine/routine/RoutineRunner.h"

#include <cstdint>
#include <utility>

namespace Mox {

class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineHandle&& other) noexcept
      : id_(std::exchange(other.id_, engine::RoutineId{})), run_(std::exchange(other.run_, 0)) {}
  RoutineHandle& operator=(RoutineHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, engine::RoutineId{});
      run_ = std::exchange(other.run_, 0);
    }
    return *this;
  }
  RoutineHandle(const RoutineHandle&) = delete;
  RoutineHandle& operator=(const RoutineHandle&) = delete;
  ~RoutineHandle() { Reset(); }

  // Stops the routine (if it still runs) and empties the handle.
  void Reset();
  // Whether the routine was started (it may have finished meanwhile).
  explicit operator bool() const { return static_cast<bool>(id_); }

  // Lets the routine run on to its end with nobody holding it: for a routine that must
  // outlive the one who started it. The handle is empty afterwards.
  void Forget() {
    id_ = {};
    run_ = 0;
  }

 private:
  friend class ScheduleManager;
  RoutineHandle(engine::RoutineId id, uint64_t run) : id_(id), run_(run) {}

  engine::RoutineId id_;
  uint64_t run_ = 0;  // which scheduler runs it (ScheduleManager's run count)
};

}  // namespace Mox
