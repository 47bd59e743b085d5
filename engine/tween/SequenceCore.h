// A sequence: child tweens and callbacks placed at times on one timeline, played (and
// looped, and eased) as one tween. Children render in order of their start time, so a later
// tween of the same property wins and starts from where an earlier one left it; a restart
// loop first rewinds every child to its start.
#pragma once

#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SequenceCore final : public TweenCore {
 public:
  explicit SequenceCore(TweenManager* manager);

  // ---- building (only before the sequence first plays) ------------------------------------
  // Each returns false, with a log line, when the child cannot join (already playing, dead,
  // in another sequence, this sequence itself, or the sequence has started).
  bool Append(const std::shared_ptr<TweenCore>& child);
  bool Join(const std::shared_ptr<TweenCore>& child);
  bool Insert(double atTime, const std::shared_ptr<TweenCore>& child);
  bool Prepend(const std::shared_ptr<TweenCore>& child);
  bool AppendInterval(double seconds);
  bool PrependInterval(double seconds);
  bool InsertCallback(double atTime, std::function<void()> callback);
  bool AppendCallback(std::function<void()> callback) { return InsertCallback(Duration(), std::move(callback)); }
  bool IsLocked() const { return HasRendered(); }

  // ---- inspection -------------------------------------------------------------------------
  int ChildCount() const;
  template <class F>
  void ForEachChild(F&& f) const {
    for (const auto& item : items_)
      if (item.tween) f(*item.tween);
  }

  void Rewind() override;

 protected:
  GotoResult Apply(int64_t loop, double local, int64_t previousLoop, double previousLocal, Mode mode) override;
  double InnerNextEvent(int64_t loop, double local) const override;
  void ReleaseCallbacks() override;

 private:
  struct Item {
    double start = 0;
    std::shared_ptr<TweenCore> tween;  // a child tween, or
    std::function<void()> callback;    // a callback
  };
  bool CanBuild(const char* operation) const;
  bool CanAdopt(const std::shared_ptr<TweenCore>& child) const;
  void Place(double atTime, Item item);
  void Shift(double seconds);
  // Sequence time of a loop-local time (direction and ease applied).
  double SequenceTime(int64_t loop, double local) const;
  // Renders every child and fires every callback between two sequence times.
  GotoResult RenderRange(double from, double to, bool inclusive, Mode mode);
  void RewindChildren();

  std::vector<Item> items_;  // sorted by start; equal starts keep insertion order
  double lastStart_ = 0;     // where the last appended/inserted tween starts (for Join)
  bool innerStarted_ = false;
  double previousTime_ = 0;  // sequence time of the last render
};

}  // namespace engine
