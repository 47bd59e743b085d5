// A particle emitter for UI effects (fireworks, bursts): simple sprite particles emitted at a
// rate and in bursts, each with a lifetime, a speed and direction, gravity, and scale and
// alpha that change over its life. Draws use the cosmetic random stream, so effects never
// shift game outcomes. Particles live in the emitter object's space; the renderer can draw
// them as images from Particles().
//
// Timing holds with any frame step: particles are born at their exact due times (spread
// over a long step) and aged from their birth, so one big step equals many small ones.
//
// Template properties ("ParticleEmitter"): any field of ParticleSettings by name, e.g.
//   {"rate": 20, "burst": 30, "duration": 1, "loop": false, "lifetime": [0.5, 1],
//    "speed": [100, 300], "angle": 90, "spread": 360, "gravity": [0, -200],
//    "scale": [1, 0.2], "alpha": [1, 0], "sprite": "Atlas/Fx#star", "color": "#FFD700",
//    "size": [24, 24], "maxParticles": 200, "playOnAwake": true}
#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PlayClock.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

struct ParticleSettings {
  float rate = 10;     // particles per second while emitting
  int burst = 0;       // particles at the start of each cycle
  float duration = 1;  // seconds of one emission cycle
  bool loop = true;    // cycles for ever; otherwise stops emitting after one
  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 100, speedMax = 100;
  float angle = 90;    // direction in degrees (90: up)
  float spread = 0;    // full width of the cone of directions, in degrees
  Vec2 gravity{0, 0};  // units per second squared
  float startScale = 1, endScale = 1;
  float startAlpha = 1, endAlpha = 1;
  std::string sprite;  // sprite reference of each particle
  Color color = Color::White();
  Vec2 size{16, 16};       // of a particle at scale 1
  int maxParticles = 100;  // live at once; births beyond it are dropped
  bool playOnAwake = false;
};

struct Particle {
  Vec2 position;  // in the emitter object's space, from its pivot
  Vec2 velocity;  // at birth
  float age = 0;
  float lifetime = 1;
  float scale = 1;
  float alpha = 1;
};

class ParticleEmitter : public Component, private Animated {
 public:
  // ---- settings ---------------------------------------------------------------------------
  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }

  // ---- playback ---------------------------------------------------------------------------
  // Starts emitting from the start of a cycle (a running emitter restarts; live particles stay).
  void Play();
  // Stops emitting; the live particles run out their lives, unless `clear` removes them.
  void Stop(bool clear = false);
  // Emitting, or particles still live (after emission ended or was stopped).
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  // Emits `count` particles now.
  void Emit(int count);

  // ---- state ------------------------------------------------------------------------------
  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Particles born since the last Play, also those born and gone within one long step
  // (births dropped by maxParticles are not counted).
  int EmittedCount() const { return emitted_; }

  // Plays every emitter on the object and below it (an effect made of several).
  static int PlayAll(SceneObject* root);

  void ReadProperties(PropertyReader& props) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AdvanceAnimation() override;
  std::optional<double> NextAnimationDue() const override;
  // Adds a particle born `age` seconds ago (skipped when it is already dead).
  void Spawn(float age);
  void UpdateParticle(Particle& p) const;

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  PlayClock clock_;      // seconds since Play
  double lastTime_ = 0;  // clock reading at the last advance
  bool playing_ = false;
  bool emitting_ = false;
  bool burstsDue_ = false;   // the first cycle's burst waits for the first advance
  long long cycle_ = 0;      // cycles whose bursts have been emitted
  long long rateCount_ = 0;  // rate-driven births so far
  int emitted_ = 0;
};

}  // namespace engine
