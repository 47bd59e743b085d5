// Sequences: tweens, waits and callbacks laid out on one timeline and played as one tween.
//
//   Sequence::Create()
//       .AppendInterval(0.2f)
//       .Append(Tween::Move(card, center, 0.5f))
//       .AppendInterval(0.25f)
//       .Append(Tween::Move(card, slot, 0.5f))
//       .Join(Tween::Scale(card, 1.0f, 0.5f))      // alongside the move before it
//       .AppendCallback([] { ... })
//       .SetLoops(-1);
//
// Add children before the sequence first plays (it starts on the next Animate stage).
#pragma once

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenControls.h"

#include <functional>

namespace engine {

class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<TweenCore> core) : TweenControls(std::move(core)) {}
  // A new, empty sequence, playing from this frame's time.
  static Sequence Create();

  // ---- building ---------------------------------------------------------------------------
  // At the end of the timeline.
  template <class S>
  Sequence& Append(const TweenControls<S>& tween) {
    return Build([&](SequenceCore& s) { s.Append(tween.Lock()); }, tween);
  }
  // At the start time of the tween added last (plays alongside it).
  template <class S>
  Sequence& Join(const TweenControls<S>& tween) {
    return Build([&](SequenceCore& s) { s.Join(tween.Lock()); }, tween);
  }
  // At a time on the timeline.
  template <class S>
  Sequence& Insert(float atTime, const TweenControls<S>& tween) {
    return Build([&](SequenceCore& s) { s.Insert(FloatSeconds(atTime), tween.Lock()); }, tween);
  }
  // At the start, moving everything else later by its length.
  template <class S>
  Sequence& Prepend(const TweenControls<S>& tween) {
    return Build([&](SequenceCore& s) { s.Prepend(tween.Lock()); }, tween);
  }
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);

 private:
  SequenceCore* Core() const;
  template <class F, class S>
  Sequence& Build(F&& f, const TweenControls<S>& tween) {
    if (SequenceCore* s = Core()) {
      if (!tween.IsActive())
        LogEmptyChild();
      else
        f(*s);
    }
    return *this;
  }
  static void LogEmptyChild();
};

}  // namespace engine
