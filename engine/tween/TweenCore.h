// The state of one tween or sequence, shared by the manager (which owns it), the sequence it
// may sit in, and the handles callers hold (weakly). A core renders itself at a position on
// its own timeline (delay, then loops of one duration); what it drives is up to the subclass:
// a property between two values (PropertyTween), a path (PathTween), nothing (a timer) or
// child tweens (SequenceCore).
//
// Depends on the scene's handles (targets that may die) and on the frame clocks.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Component;
class SceneObject;
class SequenceCore;
class TweenManager;

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

// Slack for "at or after" comparisons of accumulated time.
constexpr double kTweenTimeSlack = 1e-9;

// Seconds given as a float, read as the decimal the caller wrote (0.3f is 0.3, not
// 0.30000001192...), so that a tween of 0.3 s ends on the frame at game time 0.3.
double FloatSeconds(float seconds);

// The identity a tween is filed under for kill/pause-by-target: the most-derived object's
// address, so that a pointer to any base of an object names the same target.
template <class T>
const void* TweenTargetId(const T* target) {
  if constexpr (std::is_polymorphic_v<T>)
    return dynamic_cast<const void*>(target);
  else
    return static_cast<const void*>(target);
}

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  // ---- types ------------------------------------------------------------------------------
  enum class Mode {
    Play,    // normal playback: callbacks fire
    Silent,  // rewinds and jumps: values change, callbacks stay quiet
  };
  struct GotoResult {
    bool alive = true;        // false: a target died; the tween must end silently
    bool reachedEnd = false;  // the position reached the end of the last loop (first time)
  };

  // Starts playing at the current frame's time.
  explicit TweenCore(TweenManager* manager);
  virtual ~TweenCore();
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // ---- settings (before the tween starts, or while it plays where it makes sense) ---------
  void SetDuration(double seconds) {
    requestedDuration_ = seconds > 0 ? seconds : 0;
    Refit();
  }
  void SetDelay(double seconds) { delay_ = seconds > 0 ? seconds : 0; }
  void SetLoops(int loops, LoopType type);
  void SetEase(Ease ease) {
    ease_ = ease;
    customEase_ = nullptr;
  }
  void SetEase(EaseFunction ease) { customEase_ = std::move(ease); }
  void SetUnscaled(bool unscaled);
  void SetRelative(bool relative) { relative_ = relative; }
  void SetFrom() { from_ = true; }
  void SetId(std::string id) { id_ = std::move(id); }
  void SetTargetId(const void* target) { target_ = target; }
  // Ends the tween silently once the object (or component) is destroyed.
  void LinkTo(SceneObject* object);
  void LinkTo(Component* component);
  // Marks the tween as motion of a scene object (the transform factories do): with reduced
  // motion on when it was made, it takes no time, or holds still when it loops for ever (see
  // engine/tween/Motion.h).
  void MarkMotion();
  // This motion is what the player acts on: it plays in full even with reduced motion.
  void KeepMotion();

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ---- queries ----------------------------------------------------------------------------
  double Duration() const { return duration_; }
  double Delay() const { return delay_; }
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  bool Unscaled() const { return unscaled_; }
  // Delay plus all loops; infinity for endless loops.
  double Span() const;
  const std::string& Id() const { return id_; }
  const void* TargetId() const { return target_; }
  bool IsDead() const { return dead_; }
  bool IsPaused() const { return paused_; }
  bool IsNested() const { return parent_ != nullptr; }
  // Reduced motion holds this endless motion tween at its start.
  bool IsStill() const { return still_; }
  bool HasRendered() const { return rendered_; }
  // False once a linked object is gone.
  bool TargetAlive() const;
  // Position on the timeline at the last render (delay included).
  double LastPosition() const { return lastPos_; }
  int64_t CompletedLoops() const;
  TweenManager* Manager() const { return manager_; }

  // ---- root timing (tweens the manager plays directly) ------------------------------------
  // The timeline position now: time played since creation, pauses excluded.
  double Position() const;
  void Pause();
  void Play();
  // Back to the start of the timeline (values rewound), playing.
  void Restart();

  // ---- rendering --------------------------------------------------------------------------
  // Renders the state at `pos` (clamped to the timeline) and fires what it passes.
  GotoResult Goto(double pos, Mode mode);
  // Renders the start state of every part that has rendered, quietly, and forgets progress.
  virtual void Rewind();
  // The first timeline position after `pos` at which something happens (a start, a loop
  // end, the end, a callback inside a sequence); infinity when nothing will.
  virtual double NextEvent(double pos) const;

 protected:
  // Captures start values when the tween first renders (after its delay, or at once for
  // From tweens).
  virtual void Startup() {}
  // Draws loop `loop` at `local` seconds into it. `previous*` tell where the last render was
  // (for subclasses that pass over a range, like sequences).
  virtual GotoResult Apply(int64_t loop, double local, int64_t previousLoop, double previousLocal, Mode mode) = 0;
  // The progress along one loop for a loop-local time (direction and ease applied).
  double Progress(int64_t loop, double local) const;
  // The next inner event within loop `loop` after `local` (loop-local seconds); infinity
  // when the subclass has none.
  virtual double InnerNextEvent(int64_t loop, double local) const {
    (void)loop;
    (void)local;
    return std::numeric_limits<double>::infinity();
  }
  bool IsReversedLoop(int64_t loop) const { return loopType_ == LoopType::Yoyo && (loop % 2) == 1; }
  bool HasLinearEase() const { return !customEase_ && ease_ == Ease::Linear; }
  double Clock() const;
  // Drops callbacks (and what they hold) once the tween is over.
  virtual void ReleaseCallbacks();
  // Forgets playback progress (after a rewind).
  void ResetProgress();

  bool relative_ = false;
  bool from_ = false;

 private:
  friend class TweenManager;
  friend class SequenceCore;
  void Fire(std::function<void()>& callback);
  // Duration and stillness from the requested duration, the loops and the motion switch.
  void Refit();

  TweenManager* manager_ = nullptr;
  SequenceCore* parent_ = nullptr;
  double duration_ = 0;           // the duration played (none for reduced motion)
  double requestedDuration_ = 0;  // the duration asked for
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = kDefaultEase;
  EaseFunction customEase_;
  bool unscaled_ = false;
  std::string id_;
  const void* target_ = nullptr;
  Handle<SceneObject> linkObject_;
  Handle<Component> linkComponent_;
  bool linkedObject_ = false;
  bool linkedComponent_ = false;
  bool motion_ = false;
  bool keepMotion_ = false;
  bool reducedMotion_ = false;  // the motion switch when the tween was made
  bool still_ = false;

  // Playback state.
  bool dead_ = false;
  bool ending_ = false;  // a kill with completion is jumping it to its end
  bool paused_ = false;
  bool startedUp_ = false;
  bool startFired_ = false;
  bool rendered_ = false;
  double lastPos_ = 0;
  int64_t lastLoop_ = 0;
  double lastLocal_ = 0;
  bool lastAtEnd_ = false;
  double accumulated_ = 0;
  double runningSince_ = 0;
};

}  // namespace engine
