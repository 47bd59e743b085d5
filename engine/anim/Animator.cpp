// State animator: playing states on a pause-aware clock, firing clip events and ends, and
// reading states from templates.
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Plays one state at a time from a list of shared, constant states, measuring progress in state
// seconds on a clock with the speeds applied. Play, SetTrigger and a state's follow-up all go
// through PlayIndex, which restarts the clock, poses the owner and bumps generation_. An advance
// fires what lies between lastTime_ and the clock, within kSlack, and poses the owner. Emit
// watches generation_, so a listener that switches state cuts the old state's events short.
constexpr double kSlack = 1e-9;
// A big step over many cycles of a looping state replays at most this many.
constexpr int64_t kMaxReplayedCycles = 64;
// Listeners that keep switching states in one frame: the rest waits for the next frame.
constexpr int kMaxSwitchesPerFrame = 16;
}  // namespace

// ---------------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------------
void Animator::AddState(State state) {
  state.clip.Normalize();
  const int i = FindIndex(state.clip.name);
  // Replaced, not changed in place: an advance under way keeps the state it holds.
  auto shared = std::make_shared<const State>(std::move(state));
  // The new state takes the old one's slot, so current_ stays valid. If that state is playing, it
  // carries on with the new clip.
  if (i >= 0)
    states_[static_cast<size_t>(i)] = std::move(shared);
  else
    states_.push_back(std::move(shared));
}

void Animator::AddState(std::string name, double length, bool loop) {
  State s;
  s.clip.name = std::move(name);
  s.clip.length = std::max(0.0, length);
  s.loop = loop;
  AddState(std::move(s));
}

int Animator::FindIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->clip.name == name) return static_cast<int>(i);
  return -1;
}

// The pointer is null for an unknown name. It belongs to states_, so replacing the state can leave
// it dangling.
const Animator::State* Animator::FindState(std::string_view name) const {
  const int i = FindIndex(name);
  return i >= 0 ? states_[static_cast<size_t>(i)].get() : nullptr;
}

void Animator::AddTransition(std::string trigger, std::string state) {
  transitions_[std::move(trigger)] = std::move(state);
}

// ---------------------------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------------------------
double Animator::StateSpeed() const {
  if (current_ < 0) return speed_;
  return speed_ * states_[static_cast<size_t>(current_)]->speed;
}

bool Animator::Play(std::string_view state, double normalizedTime) {
  const int i = FindIndex(state);
  if (i < 0) {
    Log::Warningf("Animator: '{}' has no state '{}'", Owner() ? Owner()->Path() : "?", state);
    return false;
  }
  const double length = states_[static_cast<size_t>(i)]->clip.length;
  // The fraction becomes state seconds: 0.5 of a 0.3 second clip starts at 0.15. There is no upper
  // limit, so 1.5 starts a looping state in its second cycle.
  return PlayIndex(i, std::max(0.0, normalizedTime) * length);
}

bool Animator::PlayIndex(int index, double offsetSeconds) {
  current_ = index;
  // Bumped even when the same state starts again, so a replay also ends a dispatch under way.
  ++generation_;
  // Makes the first advance include events exactly at the start offset, such as one at time 0.
  fresh_ = true;
  ended_ = false;
  lastTime_ = offsetSeconds;
  clock_.SetSpeed(StateSpeed());
  clock_.Restart(offsetSeconds);
  if (!IsActiveAndEnabled()) clock_.Pause();  // time runs once the animator is enabled
  const State& s = *states_[static_cast<size_t>(index)];
  double pose = offsetSeconds;
  // The clock keeps the whole offset, while the pose needs the time inside the cycle: 2.5 seconds
  // into a loop of length 1 shows 0.5.
  if (s.loop && s.clip.length > 0) pose = std::fmod(offsetSeconds, s.clip.length);
  if (Owner()) s.clip.ApplyTo(*Owner(), pose, s.loop);
  return true;
}

bool Animator::SetTrigger(std::string_view trigger) {
  // A mapped trigger wins over a state of the same name. If the mapped state is missing, Play
  // fails and the trigger's own name is not tried.
  auto it = transitions_.find(trigger);
  if (it != transitions_.end()) return Play(it->second);
  if (HasState(trigger)) return Play(trigger);
  Log::Warningf("Animator: '{}' has no state for trigger '{}'", Owner() ? Owner()->Path() : "?", trigger);
  return false;
}

void Animator::Stop() {
  current_ = -1;
  ++generation_;
}

Animator::StateInfo Animator::GetCurrentStateInfo() const {
  StateInfo info;
  if (current_ < 0) return info;
  const State& s = *states_[static_cast<size_t>(current_)];
  info.name = s.clip.name;
  info.length = s.clip.length;
  info.loop = s.loop;
  // Not wrapped: a loop of length 2 reads 2.5 after 5 state seconds. Zero length reads as 1.
  info.normalizedTime = s.clip.length > 0 ? clock_.Elapsed() / s.clip.length : 1.0;
  return info;
}

const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return current_ < 0 ? kNone : states_[static_cast<size_t>(current_)]->clip.name;
}

bool Animator::IsPlaying() const {
  if (current_ < 0) return false;
  const State& s = *states_[static_cast<size_t>(current_)];
  return s.loop || clock_.Elapsed() < s.clip.length - kSlack;
}

void Animator::SetSpeed(double speed) {
  speed_ = std::max(0.0, speed);
  clock_.SetSpeed(StateSpeed());
}

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------
Connection Animator::Connect(Listener listener) { return events_.Connect(std::move(listener)); }

bool Animator::Emit(Event::Kind kind, const std::string& name) {
  const uint64_t generation = generation_;
  // The event copies both names, since a listener may replace the state they come from.
  const Event e{kind, CurrentState(), name};
  Handle<Component> self = GetHandle();
  // A listener that plays another state or destroys the animator ends the dispatch.
  return events_.InvokeWhile([&] { return self && !IsDestroying() && generation_ == generation; }, e);
}

// ---------------------------------------------------------------------------------------------
// Advance
// ---------------------------------------------------------------------------------------------
void Animator::AdvanceAnimation() {
  // False asks for another pass with the state that is now current. Two zero-length states that
  // follow each other would otherwise keep this loop running without end.
  for (int i = 0; i < kMaxSwitchesPerFrame; ++i)
    if (AdvanceOnce()) return;
}

bool Animator::AdvanceOnce() {
  if (current_ < 0 || !Owner()) return true;
  const std::shared_ptr<const State> hold = states_[static_cast<size_t>(current_)];  // listeners may replace it
  const State& s = *hold;
  const double length = s.clip.length;
  const double now = clock_.Elapsed();
  const bool first = fresh_;
  // Cleared, and lastTime_ moved on, before events go out: a listener's Play sets both for the new
  // state, and writing them later would undo that.
  fresh_ = false;
  const double from = lastTime_;
  lastTime_ = now;
  // Clip events between two state times (inclusive of `a` on the first advance).
  auto passEvents = [&](double a, double b, bool inclusive) {
    for (const ClipEvent& ev : s.clip.events) {
      // The span is open at `a` unless inclusive, and closed at `b`: with advances at 0.5 and then
      // 0.6, an event at 0.5 fires in the first and not again.
      const bool hit = (ev.time > a + kSlack || (inclusive && ev.time >= a - kSlack)) && ev.time <= b + kSlack;
      if (hit && !Emit(Event::Kind::Clip, ev.name)) return false;
    }
    return true;
  };

  if (s.loop && length > 0) {
    // The slack lifts a time just short of a boundary into the next cycle: with length 1,
    // 2.9999999999 is cycle 3.
    const auto cycleOf = [&](double t) { return static_cast<int64_t>(std::floor((t + kSlack) / length)); };
    const int64_t fromCycle = cycleOf(from);
    const int64_t toCycle = cycleOf(now);
    int64_t c = fromCycle;
    // Drops the oldest cycles: going from cycle 0 to 100 starts at 36, which gives 64 End events.
    if (toCycle - fromCycle > kMaxReplayedCycles) c = toCycle - kMaxReplayedCycles;
    for (; c <= toCycle; ++c) {
      const double base = static_cast<double>(c) * length;
      // With length 1, going from 0.8 to 2.3 gives the spans 0.8 to 1, 0 to 1 and 0 to 0.3. Later
      // cycles include their start, so an event at time 0 fires in them too.
      const double a = c == fromCycle ? from - base : 0;
      const double b = c == toCycle ? now - base : length;
      if (!passEvents(a, b, first || c != fromCycle)) return false;
      if (c < toCycle && !Emit(Event::Kind::End, "")) return false;
    }
    // Posed after the events: a switch reported by Emit has already returned, which leaves the new
    // state's pose in place.
    s.clip.ApplyTo(*Owner(), now - static_cast<double>(toCycle) * length, true);
    return true;
  }

  s.clip.ApplyTo(*Owner(), std::min(now, length));
  if (!passEvents(from, std::min(now, length), first)) return false;
  // ended_ is set before End goes out, so a listener's Play can clear it for the new state.
  if (!ended_ && now >= length - kSlack) {
    ended_ = true;
    const uint64_t generation = generation_;
    if (!Emit(Event::Kind::End, "")) return false;
    // A listener's choice comes first: the follow-up starts only if no play or Stop came in during
    // End.
    if (generation_ == generation && !s.next.empty()) {
      const int next = FindIndex(s.next);
      if (next < 0) {
        Log::Warningf("Animator: '{}' state '{}' is followed by a missing state '{}'", Owner()->Path(), s.clip.name,
                      s.next);
        return true;
      }
      // Carries the overshoot into the next state, converting between the two speeds. With
      // animator speed 1, ending 0.2 state seconds late at state speed 2 is 0.1 clock seconds, or
      // 0.05 into a state of speed 0.5. The tiny minimum avoids dividing by 0.
      PlayIndex(next, std::max(0.0, now - length) / std::max(1e-12, StateSpeed()) * speed_ *
                          states_[static_cast<size_t>(next)]->speed);
      return false;  // advance the next state in this frame too
    }
  }
  return true;
}

std::optional<double> Animator::NextAnimationDue() const {
  if (current_ < 0) return std::nullopt;
  const State& s = *states_[static_cast<size_t>(current_)];
  if (fresh_) return 0.0;
  const double length = s.clip.length;
  const double now = clock_.Elapsed();
  double target = std::numeric_limits<double>::infinity();
  if (s.loop && length > 0) {
    // Start of the current cycle: with length 2 at time 5 the base is 4 and the target 6, or 5.5
    // if an event sits at 1.5.
    const double base = std::floor((now + kSlack) / length) * length;
    target = base + length;
    for (const ClipEvent& ev : s.clip.events)
      if (base + ev.time > now + kSlack) target = std::min(target, base + ev.time);
  } else {
    if (ended_) return std::nullopt;
    target = length;
    for (const ClipEvent& ev : s.clip.events)
      if (ev.time > now + kSlack) target = std::min(target, ev.time);
  }
  return clock_.DelayUntil(target);
}

// ---------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------
void Animator::OnEnable() {
  if (auto* system = AnimationSystem::Current()) system->Add(*this, *this);
  clock_.Resume();
  // The default state gets one chance, at the first enable, and gives way to a state played before
  // that. Later enables resume what OnDisable paused.
  if (!defaultPlayed_) {
    defaultPlayed_ = true;
    if (!defaultState_.empty() && current_ < 0) Play(defaultState_);
  }
}

void Animator::OnDisable() {
  clock_.Pause();
  if (auto* system = AnimationSystem::Find()) system->Remove(*this);
}

// ---------------------------------------------------------------------------------------------
// Template properties
// ---------------------------------------------------------------------------------------------
void Animator::ReadProperties(PropertyReader& props) {
  // States are read first because the checks of defaultState and the transitions look names up in
  // the finished list.
  if (const auto* states = props.Raw("states")) {
    if (!states->is_array()) {
      props.Error("property 'states' must be a list of states");
    } else {
      for (const auto& node : *states) {
        std::string error;
        auto clip = AnimationClip::FromJson(node, error);
        // An unreadable clip drops just this state; a wrong optional field below is reported and
        // keeps its default.
        if (!clip) {
          props.Error(fmt::format("Animator state: {}", error));
          continue;
        }
        State s;
        s.clip = std::move(*clip);
        if (auto it = node.find("loop"); it != node.end()) {
          if (it->is_boolean())
            s.loop = it->get<bool>();
          else
            props.Error(fmt::format("Animator state '{}': \"loop\" must be true or false", s.clip.name));
        }
        if (auto it = node.find("next"); it != node.end()) {
          if (it->is_string())
            s.next = it->get<std::string>();
          else
            props.Error(fmt::format("Animator state '{}': \"next\" must be a state name", s.clip.name));
        }
        if (auto it = node.find("speed"); it != node.end()) {
          if (it->is_number() && it->get<double>() >= 0)
            s.speed = it->get<double>();
          else
            props.Error(fmt::format("Animator state '{}': \"speed\" must be 0 or more", s.clip.name));
        }
        if (node.contains("playTimes"))
          props.Error(fmt::format("Animator state '{}': \"playTimes\" belongs to armatures", s.clip.name));
        AddState(std::move(s));
      }
    }
  }
  if (const auto* transitions = props.Raw("transitions")) {
    if (!transitions->is_object()) {
      props.Error("property 'transitions' must map trigger names to state names");
    } else {
      for (auto it = transitions->begin(); it != transitions->end(); ++it) {
        if (it->is_string())
          AddTransition(it.key(), it->get<std::string>());
        else
          props.Error(fmt::format("transition '{}' must name a state", it.key()));
      }
    }
  }
  std::string defaultState;
  if (props.Read("defaultState", defaultState)) {
    if (!HasState(defaultState))
      props.Error(fmt::format("defaultState '{}' is not one of the states", defaultState));
    else
      SetDefaultState(defaultState);
  }
  double speed = 1;
  if (props.Read("speed", speed)) {
    if (speed < 0)
      props.Error("property 'speed' must be 0 or more");
    else
      SetSpeed(speed);
  }
  bool unscaled = false;
  if (props.Read("unscaledTime", unscaled)) SetUnscaledTime(unscaled);
  // Covers the whole map, so transitions added in code are checked too. A broken one is reported
  // but stays in the map.
  for (const auto& [trigger, state] : transitions_)
    if (!HasState(state)) props.Error(fmt::format("transition '{}' names a missing state '{}'", trigger, state));
}

}  // namespace engine
