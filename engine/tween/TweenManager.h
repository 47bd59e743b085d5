// The service that plays every tween of an application, in the frame loop's Animate stage
// (after routines, before late updates). It owns the running tweens; callers hold weak
// handles (engine::Tween, engine::Sequence). Get it with TweenManager::Current() or
// app.Service<TweenManager>(); the Tween factories do this for you.
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/tween/TweenCore.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class TweenManager final : public FrameSystem {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the running application; nullptr (and a log line) when there is none.
  static TweenManager* Current();

  // ---- creation ---------------------------------------------------------------------------
  // A new tween core, playing from this frame's time.
  template <class Core, class... Args>
  std::shared_ptr<Core> Make(Args&&... args) {
    auto core = std::make_shared<Core>(this, std::forward<Args>(args)...);
    roots_.push_back(core);
    return core;
  }

  // ---- control ----------------------------------------------------------------------------
  // Ends a tween: with `complete`, first jumps it to its end (callbacks on the way, then its
  // completion). A tween inside a sequence is controlled through its sequence.
  void Kill(TweenCore& tween, bool complete);
  // By target (see TweenTargetId) or by id; each returns how many tweens it touched.
  int KillTarget(const void* target, bool complete);
  int KillId(std::string_view id, bool complete);
  int PauseTarget(const void* target);
  int PlayTarget(const void* target);
  int KillAll(bool complete);
  // Running (or paused) tweens filed under the target.
  int CountTarget(const void* target, bool playingOnly = false) const;
  // Root tweens and sequences still running or paused.
  int ActiveCount() const;

  // ---- frame system -----------------------------------------------------------------------
  void RunStage(FrameStage stage) override;
  unsigned Stages() const override { return StageBit(FrameStage::Animate); }
  std::optional<double> NextDue() const override;

 private:
  bool IsRoot(const TweenCore& t) const { return !t.dead_ && !t.parent_; }
  // Marks a tween (and its children) over, fires its completion and kill callbacks, and
  // drops every callback.
  void End(TweenCore& tween, bool completed);
  static void MarkDead(TweenCore& tween);
  void Sweep();

  std::vector<std::shared_ptr<TweenCore>> roots_;
  int walking_ = 0;
};

}  // namespace engine
