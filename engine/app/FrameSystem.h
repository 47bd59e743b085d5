// Services that take part in the frame loop (input, tweens, animators, audio, rendering)
// implement FrameSystem and are created through Application::Service<T>(). Within a stage,
// systems run by their StageOrder() (lower first); systems of the same order run in the order
// they were installed.
#pragma once

#include <optional>

namespace engine {

enum class FrameStage {
  Input,    // before starts: pointer events are dispatched
  Animate,  // after routines: tweens, animators, audio
  Render,   // last: draw the frame
};

// Where a system runs within its stages.
namespace FrameOrder {
inline constexpr int Backend = -100;  // device backends: window events are pumped before anyone reads them
inline constexpr int Default = 0;
}  // namespace FrameOrder

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Called once a frame at each stage the system asked for in Stages().
  virtual void RunStage(FrameStage stage) = 0;
  // Bit set of (1 << FrameStage) values.
  virtual unsigned Stages() const = 0;
  // Position within each stage (FrameOrder); read once, when the system is installed.
  virtual int StageOrder() const { return FrameOrder::Default; }
  // For the stepped clock: the delay in real seconds until this system next needs a frame
  // (0: the very next frame); none when it waits on nothing.
  virtual std::optional<double> NextDue() const { return std::nullopt; }
};

constexpr unsigned StageBit(FrameStage s) { return 1u << static_cast<unsigned>(s); }

}  // namespace engine
