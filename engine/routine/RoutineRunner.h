// Runs the frame routines of all components: resumes each one whose wait is over, once per
// frame, and stops routines with their owner. Owned by the Application.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Component;

// Identifies one started routine; 0 is "none".
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Starts a routine for an owner (may be null: runs until done). Runs it to its first wait.
  RoutineId Start(Routine routine, Component* owner);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineId id) const;
  int Count() const;

  // The frame loop's steps.
  void StepFrame();
  void StepEndOfFrame();
  // The earliest game or real time at which a waiting routine becomes due, for the stepped
  // clock, as a delay in real seconds; none when nothing waits on time. `now` pairs are
  // (game, real).
  std::optional<double> NextDue(double gameNow, double realNow) const;

 private:
  struct Entry {
    RoutineId id;
    Routine::Handle root;
    const Component* owner = nullptr;
    Handle<Component> ownerHandle;
    bool hasOwner = false;
    bool running = false;
    bool stopped = false;
  };
  void Resume(Entry& e);
  void Sweep();
  static Routine::Handle Leaf(Routine::Handle root);

  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
