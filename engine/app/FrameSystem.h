// Services that take part in the frame loop (input, tweens, animators, audio, rendering)
// implement FrameSystem and are created through Application::Service<T>().
#pragma once

namespace engine {

enum class FrameStage {
  Input,    // before starts: pointer events are dispatched
  Animate,  // after routines: tweens, animators, audio
  Render,   // last: draw the frame
};

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Called once a frame at each stage the system asked for in Stages().
  virtual void RunStage(FrameStage stage) = 0;
  // Bit set of (1 << FrameStage) values.
  virtual unsigned Stages() const = 0;
  // For the stepped clock: the delay in real seconds until this system next needs a frame
  // (0: the very next frame); false when it waits on nothing.
  virtual bool NextDue(double& outDelaySeconds) const {
    (void)outDelaySeconds;
    return false;
  }
};

constexpr unsigned StageBit(FrameStage s) { return 1u << static_cast<unsigned>(s); }

}  // namespace engine
