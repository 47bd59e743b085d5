// Armature stand-in: playing named animations a number of times, with their events.
#include "engine/anim/Armature.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Plays one animation at a time and works out from the clock how many plays are finished. Play
// resets the flags, the loop count and the clock, and the advances that follow send the events:
// start first, then one loopComplete for each newly finished play, then complete. Play and Stop
// both bump generation_, which Emit watches to end a dispatch whose play is over. NextAnimationDue
// gives the wait until the next play boundary, with kSlack absorbing rounding when the boundary is
// tested.
constexpr double kSlack = 1e-9;
// A big step over many loops of an endless animation reports at most this many.
constexpr int64_t kMaxLoopEvents = 64;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Animations
// ---------------------------------------------------------------------------------------------
void Armature::AddAnimation(Animation animation) {
  animation.clip.Normalize();
  const int i = FindIndex(animation.clip.name);
  // Replaced, not changed in place: an advance under way keeps the animation it holds.
  auto shared = std::make_shared<const Animation>(std::move(animation));
  // Keeping the slot keeps current_ valid while the animation is replaced.
  if (i >= 0)
    animations_[static_cast<size_t>(i)] = std::move(shared);
  else
    animations_.push_back(std::move(shared));
}

// A negative count becomes 0 here, which loops for ever. In Play a negative count means the
// animation's own one instead.
void Armature::AddAnimation(std::string name, double length, int playTimes) {
  Animation a;
  a.clip.name = std::move(name);
  a.clip.length = std::max(0.0, length);
  a.playTimes = std::max(0, playTimes);
  AddAnimation(std::move(a));
}

int Armature::FindIndex(std::string_view name) const {
  for (size_t i = 0; i < animations_.size(); ++i)
    if (animations_[i]->clip.name == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> Armature::AnimationNames() const {
  std::vector<std::string> names;
  for (const auto& a : animations_) names.push_back(a->clip.name);
  return names;
}

// ---------------------------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------------------------
bool Armature::Play(std::string_view name, int playTimes) {
  const int i = FindIndex(name);
  if (i < 0) {
    Log::Warningf("Armature: '{}' has no animation '{}'", Owner() ? Owner()->Path() : "?", name);
    return false;
  }
  const Animation& a = *animations_[static_cast<size_t>(i)];
  current_ = i;
  lastName_ = a.clip.name;
  // Settled once per play: with an own count of 1, passing -1 plays once, 0 loops and 3 plays
  // three times.
  playTimes_ = playTimes < 0 ? a.playTimes : playTimes;
  ++generation_;
  // The start event waits for the next advance, so a listener added right after Play still hears
  // it.
  started_ = false;
  stopped_ = false;
  completed_ = false;
  loopsDone_ = 0;
  clock_.SetSpeed(timeScale_);
  clock_.Restart();
  if (!IsActiveAndEnabled()) clock_.Pause();
  if (Owner()) a.clip.ApplyTo(*Owner(), 0, playTimes_ <= 0);
  return true;
}

void Armature::Stop() {
  // current_ and the clock reading stay, so CurrentTime can still tell where it stopped. The new
  // generation silences the rest of a dispatch.
  if (current_ < 0) return;
  stopped_ = true;
  clock_.Pause();
  ++generation_;
}

const std::string& Armature::LastAnimationName() const { return lastName_; }

bool Armature::IsPlaying() const { return current_ >= 0 && !stopped_ && !completed_; }

int Armature::CurrentPlayTimes() const { return static_cast<int>(loopsDone_); }

double Armature::CurrentTime() const {
  if (current_ < 0) return 0;
  const double length = animations_[static_cast<size_t>(current_)]->clip.length;
  const double t = clock_.Elapsed();
  // The clock may have run past the end, and wrapping an exact multiple of the length would give
  // 0.
  if (completed_) return length;
  return length > 0 ? std::fmod(t, length) : 0;
}

void Armature::SetTimeScale(double scale) {
  timeScale_ = std::max(0.0, scale);
  clock_.SetSpeed(timeScale_);
}

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------
Connection Armature::AddEventListener(std::string_view type, Listener listener) {
  for (auto& [t, signal] : events_)
    if (t == type) return signal->Connect(std::move(listener));
  // Signals are held by pointer because a listener may subscribe to a new type during a dispatch:
  // the vector can then move its entries, but the signal in use stays put.
  events_.emplace_back(std::string(type), std::make_unique<EventSignal>());
  return events_.back().second->Connect(std::move(listener));
}

// An entry outlives its listeners, so a listed type counts only while its signal has some.
bool Armature::HasEventListener(std::string_view type) const {
  return std::any_of(events_.begin(), events_.end(),
                     [&](const auto& e) { return e.first == type && !e.second->Empty(); });
}

bool Armature::Emit(const char* type) {
  const uint64_t generation = generation_;
  const EventData data{type, lastName_, this};
  Handle<Component> self = GetHandle();
  // A listener that plays, stops or destroys the armature ends the dispatch.
  EventSignal* signal = nullptr;
  for (auto& [t, s] : events_)
    if (t == data.type) signal = s.get();
  // With nobody listening the play can't have changed, so the advance goes on.
  if (!signal) return true;
  return signal->InvokeWhile([&] { return self && !IsDestroying() && generation_ == generation; }, data.type, data);
}

// ---------------------------------------------------------------------------------------------
// Advance
// ---------------------------------------------------------------------------------------------
void Armature::AdvanceAnimation() {
  if (current_ < 0 || stopped_ || completed_ || !Owner()) return;
  const std::shared_ptr<const Animation> hold = animations_[static_cast<size_t>(current_)];  // listeners may replace it
  const Animation& a = *hold;
  const double length = a.clip.length;
  const double now = clock_.Elapsed();
  if (!started_) {
    // Set before the event goes out: a listener's Play resets it, and setting it afterwards would
    // lose the new play's start event.
    started_ = true;
    if (!Emit(kStart)) return;
  }
  // Plays finished by now (a zero-length animation finishes each play at once).
  int64_t done = 0;
  // With zero length, a count of 3 gives three loopComplete events and complete in one advance. An
  // endless one counts a single finished play and, as loopsDone_ then stays at 1, reports it once.
  if (length <= 0)
    done = playTimes_ > 0 ? playTimes_ : 1;
  else
    done = static_cast<int64_t>(std::floor((now + kSlack) / length));
  // An overshoot doesn't add plays: length 1.2 with a count of 1 gives 2 at time 3, cut to 1.
  if (playTimes_ > 0) done = std::min<int64_t>(done, playTimes_);
  const bool finished = playTimes_ > 0 && done >= playTimes_;

  if (finished)
    a.clip.ApplyTo(*Owner(), length, playTimes_ <= 0);
  else if (length > 0)
    a.clip.ApplyTo(*Owner(), now - static_cast<double>(done) * length, playTimes_ <= 0);

  int64_t from = loopsDone_;
  // Going from 0 to 100 finished plays starts at 36 and sends 64 events.
  if (done - from > kMaxLoopEvents) from = done - kMaxLoopEvents;
  // Stored before the events, so a listener's Play can reset it to 0. Listeners see the new total:
  // going from 1 to 3, both events read 3.
  loopsDone_ = done;
  for (int64_t i = from; i < done; ++i)
    if (!Emit(kLoopComplete)) return;
  if (finished) {
    // Set first, so listeners of complete find IsPlaying false and may start another play, which
    // clears the flag.
    completed_ = true;
    Emit(kComplete);
  }
}

std::optional<double> Armature::NextAnimationDue() const {
  if (current_ < 0 || stopped_ || completed_) return std::nullopt;
  if (!started_) return 0.0;
  const double length = animations_[static_cast<size_t>(current_)]->clip.length;
  if (length <= 0) return 0.0;
  // End of the play under way: with 2 plays of length 1.5 done, that is 4.5 on the clock.
  return clock_.DelayUntil(static_cast<double>(loopsDone_ + 1) * length);
}

// ---------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------
void Armature::OnEnable() {
  if (auto* system = AnimationSystem::Current()) system->Add(*this, *this);
  // A stopped animation stays paused when the armature is enabled again.
  if (!stopped_) clock_.Resume();
  if (!autoPlayed_) {
    autoPlayed_ = true;
    if (!autoPlay_.empty() && current_ < 0) Play(autoPlay_, autoPlayTimes_);
  }
}

void Armature::OnDisable() {
  clock_.Pause();
  if (auto* system = AnimationSystem::Find()) system->Remove(*this);
}

// ---------------------------------------------------------------------------------------------
// Template properties
// ---------------------------------------------------------------------------------------------
void Armature::ReadProperties(PropertyReader& props) {
  if (const auto* list = props.Raw("animations")) {
    if (!list->is_array()) {
      props.Error("property 'animations' must be a list of animations");
    } else {
      for (const auto& node : *list) {
        std::string error;
        auto clip = AnimationClip::FromJson(node, error);
        if (!clip) {
          props.Error(fmt::format("Armature animation: {}", error));
          continue;
        }
        Animation a;
        a.clip = std::move(*clip);
        if (auto it = node.find("playTimes"); it != node.end()) {
          if (it->is_number_integer() && it->get<int>() >= 0)
            a.playTimes = it->get<int>();
          else
            props.Error(
                fmt::format("Armature animation '{}': \"playTimes\" must be 0 (for ever) or more", a.clip.name));
        }
        // Fields meant for animator states are reported, but the animation is still added.
        for (const char* stateOnly : {"loop", "next", "speed"})
          if (node.contains(stateOnly))
            props.Error(
                fmt::format("Armature animation '{}': \"{}\" belongs to animator states", a.clip.name, stateOnly));
        AddAnimation(std::move(a));
      }
    }
  }
  std::string autoPlay;
  // Read after the animations so the name can be checked; an unknown one leaves autoPlay_
  // unchanged.
  if (props.Read("animation", autoPlay)) {
    if (!HasAnimation(autoPlay))
      props.Error(fmt::format("animation '{}' is not one of the animations", autoPlay));
    else
      autoPlay_ = autoPlay;
  }
  // A negative count is allowed here, since Play takes it as the animation's own count.
  props.Read("playTimes", autoPlayTimes_);
  double scale = 1;
  if (props.Read("timeScale", scale)) {
    if (scale < 0)
      props.Error("property 'timeScale' must be 0 or more");
    else
      SetTimeScale(scale);
  }
}

}  // namespace engine
