// A stand-in for a skeletal armature: animations by name, each a clip with a length and its
// own default play count, played a number of times with "start", "loopComplete" and
// "complete" events. It draws simply (the clip's keys and sprite frames) but keeps the timing
// exact: "complete" fires on the first frame at or after start + playTimes x length, once.
//
// Template properties ("Armature"):
//   {"animations": [{"name": "open", "length": 1.2, "playTimes": 1},
//                   {"name": "idle", "length": 2, "playTimes": 0, "scale": [[0, 1, 1], [1, 1.1, 1.1], [2, 1, 1]]}],
//    "animation": "idle", "playTimes": -1, "timeScale": 1}
// "animation" plays when the armature is first enabled (with "playTimes").
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PlayClock.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Armature : public Component, private Animated {
 public:
  // ---- types ------------------------------------------------------------------------------
  struct Animation {
    AnimationClip clip;  // clip.name is the animation's name
    int playTimes = 0;   // the animation's own count: 0 loops for ever
  };
  struct EventData {
    std::string type;           // "start", "loopComplete" or "complete"
    std::string animationName;  // the animation that played
    Armature* armature = nullptr;
  };
  using Listener = std::function<void(const std::string& type, const EventData& data)>;
  static constexpr const char* kStart = "start";
  static constexpr const char* kLoopComplete = "loopComplete";
  static constexpr const char* kComplete = "complete";

  // ---- animations -------------------------------------------------------------------------
  void AddAnimation(Animation animation);
  void AddAnimation(std::string name, double length, int playTimes = 0);
  bool HasAnimation(std::string_view name) const { return FindIndex(name) >= 0; }
  std::vector<std::string> AnimationNames() const;

  // ---- playback ---------------------------------------------------------------------------
  // Plays an animation from its start: playTimes > 0 plays it that many times, 0 loops for
  // ever, below 0 uses the animation's own count. False, with a log line, for an unknown name.
  bool Play(std::string_view name, int playTimes = -1);
  // Stops where it is: no further events.
  void Stop();
  // The animation played last ("" before any).
  const std::string& LastAnimationName() const;
  // Playing and neither complete nor stopped.
  bool IsPlaying() const;
  bool IsCompleted() const { return completed_; }
  // Plays finished so far of the current animation.
  int CurrentPlayTimes() const;
  // Seconds into the current play.
  double CurrentTime() const;
  void SetTimeScale(double scale);
  double TimeScale() const { return timeScale_; }

  // ---- events -----------------------------------------------------------------------------
  // Subscribes to the events of one type while the connection lives; listeners may play,
  // stop, and subscribe or disconnect.
  [[nodiscard]] Connection AddEventListener(std::string_view type, Listener listener);
  bool HasEventListener(std::string_view type) const;

  void ReadProperties(PropertyReader& props) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AdvanceAnimation() override;
  std::optional<double> NextAnimationDue() const override;
  int FindIndex(std::string_view name) const;
  // False when the play changed or the armature died during the dispatch.
  bool Emit(const char* type);

  using EventSignal = Signal<const std::string&, const EventData&>;
  std::vector<std::shared_ptr<const Animation>> animations_;
  // One signal per event type, in the order the types were first listened to.
  std::vector<std::pair<std::string, std::unique_ptr<EventSignal>>> events_;
  std::string autoPlay_;
  int autoPlayTimes_ = -1;
  bool autoPlayed_ = false;
  double timeScale_ = 1;

  int current_ = -1;
  std::string lastName_;
  int playTimes_ = 0;  // 0: for ever
  uint64_t generation_ = 0;
  PlayClock clock_;
  bool started_ = false;  // "start" has fired for this play
  bool stopped_ = false;
  bool completed_ = false;
  int64_t loopsDone_ = 0;
};

}  // namespace engine
