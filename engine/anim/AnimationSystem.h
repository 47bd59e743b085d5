// Advances the animation components (Animator, Armature, ParticleEmitter) once a frame in the
// frame loop's Animate stage, and tells the stepped clock when the next animation event
// (a clip end, an event key, a play count reached) is due. Components join while they are
// enabled and active; get it with AnimationSystem::Current() or app.Service<AnimationSystem>().
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/scene/Handle.h"

#include <optional>
#include <vector>

namespace engine {

class Component;

// Implemented by the components the system advances.
class Animated {
 public:
  virtual ~Animated() = default;
  // Once a frame: move on to the clock's current time, firing what was passed.
  virtual void AdvanceAnimation() = 0;
  // Real seconds until the next event this component must not skip; false when none.
  virtual std::optional<double> NextAnimationDue() const = 0;
};

class AnimationSystem final : public FrameSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;

  // The system of the running application (made on first use); nullptr when there is none.
  static AnimationSystem* Current();
  // The same, without making one (for leaving it: nothing to leave when it was never made).
  static AnimationSystem* Find();

  // Joins (or leaves) the frame's advance; joining twice is harmless.
  void Add(Component& owner, Animated& animated);
  void Remove(const Animated& animated);
  int Count() const;

  void RunStage(FrameStage stage) override;
  unsigned Stages() const override { return StageBit(FrameStage::Animate); }
  std::optional<double> NextDue() const override;

 private:
  struct Entry {
    Handle<Component> owner;
    Animated* animated = nullptr;  // valid while `owner` lives; null once removed
  };
  void Compact();

  std::vector<Entry> entries_;
  int walking_ = 0;
  bool holes_ = false;
};

}  // namespace engine
