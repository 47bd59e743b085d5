// Particle emission and ageing, with births placed at their exact times within a frame.
#include "engine/anim/ParticleEmitter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/templates/PropertyReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Simulates particles against a clock of seconds since Play. Each advance ages the live ones,
// drops the dead, then creates the bursts and rate births that have come due, each with the age it
// would already have. Motion is computed from age instead of being accumulated, so the frame step
// does not alter a path. The playing state outlasts the emitting state until no particle is left,
// and the cycle and birth counters carry the emission position from one advance to the next.
constexpr double kSlack = 1e-9;
constexpr float kDegToRad = 3.14159265358979f / 180.f;
// Births handled in one advance at most (a huge step on a fast emitter).
constexpr long long kMaxBirthsPerAdvance = 10000;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------------------------
void ParticleEmitter::Play() {
  playing_ = true;
  emitting_ = true;
  burstsDue_ = true;
  cycle_ = 0;
  rateCount_ = 0;
  emitted_ = 0;
  // Reset together with the clock, because the next advance ages particles by the clock reading
  // minus this value.
  lastTime_ = 0;
  clock_.Restart();
  // Restart leaves the clock running, so an inactive emitter is paused here and OnEnable resumes
  // it.
  if (!IsActiveAndEnabled()) clock_.Pause();
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  if (particles_.empty()) playing_ = false;  // otherwise it runs on until the last one dies
}

bool ParticleEmitter::IsEmitting() const { return emitting_; }

void ParticleEmitter::Emit(int count) {
  if (!playing_) {  // the particles need the clock even when nothing else is emitted
    playing_ = true;
    // With emission off, the next advance only ages these particles and adds no bursts or rate
    // births.
    emitting_ = false;
    burstsDue_ = false;
    lastTime_ = 0;
    clock_.Restart();
    if (!IsActiveAndEnabled()) clock_.Pause();
  }
  for (int i = 0; i < count; ++i) Spawn(0);
  // Nothing may have been born, for example with a count of 0, and then there is nothing to keep
  // playing for.
  if (particles_.empty() && !emitting_) playing_ = false;
}

int ParticleEmitter::PlayAll(SceneObject* root) {
  if (!root) return 0;
  std::vector<ParticleEmitter*> emitters;
  root->GetComponentsInChildren(emitters, true);
  for (auto* e : emitters) e->Play();
  return static_cast<int>(emitters.size());
}

// ---------------------------------------------------------------------------------------------
// Particles
// ---------------------------------------------------------------------------------------------
void ParticleEmitter::Spawn(float age) {
  // A birth over the limit returns before any random draw and before it is counted. A negative
  // limit acts as 0.
  if (static_cast<int>(particles_.size()) >= std::max(0, settings_.maxParticles)) return;
  Random& rng = Random::Cosmetic();
  Particle p;
  p.lifetime = rng.Range(std::min(settings_.lifetimeMin, settings_.lifetimeMax),
                         std::max(settings_.lifetimeMin, settings_.lifetimeMax));
  ++emitted_;
  if (age >= p.lifetime) return;  // born and gone within the step
  const float speed =
      rng.Range(std::min(settings_.speedMin, settings_.speedMax), std::max(settings_.speedMin, settings_.speedMax));
  // The draw is centred on the angle: angle 90 with spread 60 gives directions from 60 to 120
  // degrees.
  const float direction = (settings_.angle + rng.Range(-0.5f, 0.5f) * settings_.spread) * kDegToRad;
  p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
  p.age = age;
  // Places the particle for its starting age, so one born mid-step is already on its way when
  // first seen.
  UpdateParticle(p);
  particles_.push_back(p);
}

void ParticleEmitter::UpdateParticle(Particle& p) const {
  const float t = p.age;
  // Closed form from the birth velocity: 100 up with gravity -200 is at 50 - 25 = 25 after 0.5 s.
  p.position = p.velocity * t + settings_.gravity * (0.5f * t * t);
  // A lifetime of 0 counts as fully lived, which avoids dividing by zero.
  const float life = p.lifetime > 0 ? std::clamp(t / p.lifetime, 0.0f, 1.0f) : 1.0f;
  p.scale = settings_.startScale + (settings_.endScale - settings_.startScale) * life;
  p.alpha = settings_.startAlpha + (settings_.endAlpha - settings_.startAlpha) * life;
}

// ---------------------------------------------------------------------------------------------
// Advance
// ---------------------------------------------------------------------------------------------
void ParticleEmitter::AdvanceAnimation() {
  if (!playing_) return;
  const double now = clock_.Elapsed();
  const auto dt = static_cast<float>(std::max(0.0, now - lastTime_));
  const double from = lastTime_;
  lastTime_ = now;

  // Age what lives, drop what died.
  for (Particle& p : particles_) {
    // Ageing must come before the births below: Spawn receives the full age up to now, so a
    // newborn aged here as well would be too old.
    p.age += dt;
    UpdateParticle(p);
  }
  // Removing the dead before the births also frees their places under maxParticles.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());

  if (emitting_) {
    // The 1 ms floor keeps the division below valid for a duration of 0 or less.
    const double cycleLength = std::max(1e-3, static_cast<double>(settings_.duration));
    // Emission runs until the end of the first cycle, or for ever when looping.
    const double emitEnd = settings_.loop ? std::numeric_limits<double>::infinity() : cycleLength;
    // Births stop at the end of emission, yet their ages still run to now. With rate 10, duration
    // 1 and no loop, an advance reaching 1.25 s makes the tenth birth at 1.0 s with age 0.25.
    const double until = std::min(now, emitEnd);
    long long births = 0;
    // Bursts at the start of each cycle reached.
    const auto cyclesReached = static_cast<long long>(std::floor((until + kSlack) / cycleLength)) + 1;
    // Looping with duration 1 and 2.5 s reached gives 3 cycles, whose bursts fall at 0, 1 and 2 s.
    const long long lastCycle = settings_.loop ? cyclesReached : 1;
    if (burstsDue_) {
      burstsDue_ = false;
      cycle_ = 0;
    }
    // The cap is tested between cycles, so a burst is not cut short, and cycle_ keeps the place
    // for the next advance.
    for (; cycle_ < lastCycle && births < kMaxBirthsPerAdvance; ++cycle_) {
      const double at = static_cast<double>(cycle_) * cycleLength;
      if (at > until + kSlack) break;
      for (int i = 0; i < settings_.burst; ++i, ++births) Spawn(static_cast<float>(now - at));
    }
    // Rate births at k / rate seconds.
    if (settings_.rate > 0) {
      // The slack absorbs rounding: 0.29 s at rate 100 computes to just under 29 and would
      // otherwise lose a birth until later.
      const auto due = static_cast<long long>(std::floor(until * settings_.rate + kSlack));
      // Skips the oldest births when too many are due: with 25000 due and none made, counting
      // resumes at 15000.
      if (due - rateCount_ > kMaxBirthsPerAdvance) rateCount_ = due - kMaxBirthsPerAdvance;
      for (; rateCount_ < due; ++rateCount_, ++births) {
        const double at = static_cast<double>(rateCount_ + 1) / settings_.rate;
        // Raising the rate while running makes births due at moments already advanced past; they
        // are counted but not spawned.
        if (at < from - kSlack) continue;
        Spawn(static_cast<float>(now - at));
      }
    }
    if (now >= emitEnd - kSlack) emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

std::optional<double> ParticleEmitter::NextAnimationDue() const {
  if (!playing_) return std::nullopt;
  // Only the moments that change IsPlaying/IsEmitting matter to callers: the end of
  // emission and the death of the last particle. Births in between are placed exactly
  // whatever the step.
  double target = std::numeric_limits<double>::infinity();
  const double now = clock_.Elapsed();
  if (burstsDue_) return 0.0;
  if (emitting_ && !settings_.loop) target = std::max(1e-3, static_cast<double>(settings_.duration));
  if (!emitting_) {
    double last = 0;
    for (const Particle& p : particles_) last = std::max(last, static_cast<double>(p.lifetime - p.age));
    // Once emission is over, playing ends with the longest remaining life: with 0.3 s and 0.8 s
    // left, the target is 0.8 s from now.
    target = now + last;
  }
  if (!std::isfinite(target)) return std::nullopt;
  return clock_.DelayUntil(target);
}

// ---------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------
void ParticleEmitter::Awake() {
  if (settings_.playOnAwake) Play();
}

void ParticleEmitter::OnEnable() {
  if (auto* system = AnimationSystem::Current()) system->Add(*this, *this);
  clock_.Resume();
  // Only a playing emitter keeps its clock running. Time spent disabled is not counted, so live
  // particles continue from the age they had.
  if (!playing_) clock_.Pause();
}

void ParticleEmitter::OnDisable() {
  clock_.Pause();
  if (auto* system = AnimationSystem::Find()) system->Remove(*this);
}

// ---------------------------------------------------------------------------------------------
// Template properties
// ---------------------------------------------------------------------------------------------
void ParticleEmitter::ReadProperties(PropertyReader& props) {
  ParticleSettings& s = settings_;
  // A single number sets both ends, so "lifetime": 2 means exactly 2, and an absent property
  // leaves both as they were. Order matters for scale and alpha, which run from the first value to
  // the second, but not for lifetime and speed, where Spawn sorts the bounds.
  auto range = [&](const char* name, float& lo, float& hi) {
    std::vector<float> pair;
    if (props.Has(name) && props.Raw(name)->is_number()) {
      props.Read(name, lo);
      hi = lo;
      return;
    }
    if (!props.Read(name, pair)) return;
    if (pair.size() != 2)
      props.Error(fmt::format("property '{}' must be a number or [min, max]", name));
    else
      lo = pair[0], hi = pair[1];
  };
  props.Read("rate", s.rate);
  props.Read("burst", s.burst);
  props.Read("duration", s.duration);
  props.Read("loop", s.loop);
  range("lifetime", s.lifetimeMin, s.lifetimeMax);
  range("speed", s.speedMin, s.speedMax);
  props.Read("angle", s.angle);
  props.Read("spread", s.spread);
  props.Read("gravity", s.gravity);
  range("scale", s.startScale, s.endScale);
  range("alpha", s.startAlpha, s.endAlpha);
  props.Read("sprite", s.sprite);
  props.Read("color", s.color);
  props.Read("size", s.size);
  props.Read("maxParticles", s.maxParticles);
  props.Read("playOnAwake", s.playOnAwake);
  if (s.rate < 0) props.Error("property 'rate' must be 0 or more");
  if (s.burst < 0) props.Error("property 'burst' must be 0 or more");
  if (s.duration <= 0) props.Error("property 'duration' must be above 0");
  if (s.lifetimeMin <= 0 || s.lifetimeMax <= 0) props.Error("property 'lifetime' must be above 0");
  if (s.maxParticles < 0) props.Error("property 'maxParticles' must be 0 or more");
}

}  // namespace engine
