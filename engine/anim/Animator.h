// A state animator: named states, each a clip with a length (optionally looping, optionally
// followed by another state), played one at a time. Views play "Open" and "Close" and need to
// know when they end: listeners hear an End event on the first frame at or after the clip's
// end, once per play (once per cycle for looping states), and the clip's named events when
// their times pass. Triggers map to states (a button's "Pressed").
//
// Template properties ("Animator"):
//   {"states": [{"name": "Open", "length": 0.3, "scale": [[0, 0, 0], [0.3, 1, 1]]},
//               {"name": "Idle", "length": 1, "loop": true},
//               {"name": "Pressed", "length": 0.1, "next": "Idle"}],
//    "defaultState": "Idle", "transitions": {"Pressed": "Pressed"},
//    "speed": 1, "unscaledTime": false}
// (clip properties: see AnimationClip.h).
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PlayClock.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Animator : public Component, private Animated {
 public:
  // ---- types ------------------------------------------------------------------------------
  struct State {
    AnimationClip clip;  // clip.name is the state's name
    bool loop = false;   // plays for ever (End fires after each cycle)
    std::string next;    // played when a non-looping state ends ("" stays on the last pose)
    double speed = 1;
  };
  // What the current state is doing (the "first layer's" state).
  struct StateInfo {
    std::string name;  // empty when no state plays
    double length = 0;
    double normalizedTime = 0;  // cycles played; above 1 once a non-looping state has ended
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
  };
  struct Event {
    enum class Kind { End, Clip };
    Kind kind = Kind::End;
    std::string state;  // the state that played
    std::string name;   // the clip event's name (Clip), "" for End
  };
  using Listener = std::function<void(const Event&)>;

  // ---- states -----------------------------------------------------------------------------
  // Adds a state (replacing one of the same name).
  void AddState(State state);
  void AddState(std::string name, double length, bool loop = false);
  bool HasState(std::string_view name) const { return FindIndex(name) >= 0; }
  const State* FindState(std::string_view name) const;
  // Played when the animator is first enabled.
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
  // SetTrigger(trigger) plays `state`.
  void AddTransition(std::string trigger, std::string state);

  // ---- playback ---------------------------------------------------------------------------
  // Starts a state from the beginning (or from a fraction of its length), even if it is the
  // one already playing. False, with a log line, when there is no such state.
  bool Play(std::string_view state, double normalizedTime = 0);
  // Plays the trigger's state, or the state named like the trigger.
  bool SetTrigger(std::string_view trigger);
  // No state plays any more (the pose stays).
  void Stop();
  StateInfo GetCurrentStateInfo() const;
  const std::string& CurrentState() const;
  // A state plays and has not ended (looping states never end).
  bool IsPlaying() const;
  void SetSpeed(double speed);
  double Speed() const { return speed_; }
  // Runs on unscaled time (views that animate while the game is slowed or stopped).
  void SetUnscaledTime(bool unscaled) { clock_.SetUnscaled(unscaled); }

  // ---- events -----------------------------------------------------------------------------
  // Subscribes while the connection lives. Listeners may play other states or disconnect.
  [[nodiscard]] Connection Connect(Listener listener);

  void ReadProperties(PropertyReader& props) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AdvanceAnimation() override;
  std::optional<double> NextAnimationDue() const override;
  int FindIndex(std::string_view name) const;
  bool PlayIndex(int index, double offsetSeconds);
  // Plays what the clock has passed since the last advance; false once a listener changed
  // the state (the new one is advanced next).
  bool AdvanceOnce();
  // Dispatches to listeners; false when the play changed or the animator died meanwhile.
  bool Emit(Event::Kind kind, const std::string& name);
  double StateSpeed() const;

  std::vector<std::shared_ptr<const State>> states_;
  std::map<std::string, std::string, std::less<>> transitions_;
  std::string defaultState_;
  Signal<const Event&> events_;
  double speed_ = 1;

  int current_ = -1;
  uint64_t generation_ = 0;  // counts plays, so a listener's Play is noticed
  PlayClock clock_;          // state seconds, speed applied
  bool fresh_ = true;        // the state has not been advanced since it started
  double lastTime_ = 0;      // state seconds at the last advance
  bool ended_ = false;       // the non-looping state's End has fired
  bool defaultPlayed_ = false;
};

}  // namespace engine
