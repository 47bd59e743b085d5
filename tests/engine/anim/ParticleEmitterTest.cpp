// The particle emitter: bursts and rates give the right counts whatever the frame step,
// particles age and die, emission ends, the cap holds, and draws use the cosmetic stream.
#include "engine/anim/ParticleEmitter.h"
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

using namespace engine;

namespace {

// Checks how many particles an emitter gives birth to, where they are and when they die, on a
// clock moved by hand. MakeEmitter sets up an emitter with no random spread, so counts, positions
// and ages can be worked out on paper, and each test then changes the settings it is about. The
// usual path is Play, a step of 0 that brings the burst, and longer steps that bring the births by
// rate. The tests then read the counts and particles.
class ParticleTest : public ::testing::Test {
 protected:
  // Gives 5 particles at once and 10 per second for 1 s. Equal minimum and maximum values fix each
  // lifetime at 0.5 s and each speed at 100, and a spread of 0 sends them all along +x. Scale and
  // alpha fall from 1 to 0 over a lifetime.
  ParticleEmitter* MakeEmitter(SceneObject* on) {
    auto* e = on->AddComponent<ParticleEmitter>();
    ParticleSettings& s = e->Settings();
    s.rate = 10;
    s.burst = 5;
    s.duration = 1;
    s.loop = false;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.speedMin = s.speedMax = 100;
    s.angle = 0;
    s.spread = 0;
    s.startScale = 1;
    s.endScale = 0;
    s.startAlpha = 1;
    s.endAlpha = 0;
    return e;
  }
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* fx = SceneObject::Create("Fx");
};

}  // namespace

TEST_F(ParticleTest, BurstAndRateCountsDoNotDependOnTheFrameStep) {
  struct Outcome {
    int emitted;
    // Holds a copy, because the emitter goes away with the application of its run.
    std::vector<Particle> alive;
  };
  // Plays a fresh emitter for 0.75 s in frames of `step` (in an application of its own).
  auto run = [this](double step) {
    Application own{std::make_unique<SteppedClockSource>()};
    ParticleEmitter* e = MakeEmitter(SceneObject::Create("Fx"));
    e->Play();
    own.Step(0);
    EXPECT_EQ(e->ParticleCount(), 5) << "the burst comes at once";
    // The last frame is cut to what is left, so both runs cover 0.75 s in all. The tolerance stops
    // rounding in t from adding a frame.
    for (double t = 0; t < 0.75 - 1e-9; t += step) own.Step(std::min(step, 0.75 - t));
    return Outcome{e->EmittedCount(), e->Particles()};
  };
  const Outcome fine = run(1.0 / 60);
  const Outcome coarse = run(0.75);
  // 10 per second over 0.75 s is 7.5, and only whole particles are born: 7, plus the burst of 5.
  EXPECT_EQ(fine.emitted, 5 + 7);
  EXPECT_EQ(coarse.emitted, fine.emitted);
  ASSERT_EQ(fine.alive.size(), 5u) << "the burst died at 0.5 s; births from 0.3 s on live";
  ASSERT_EQ(coarse.alive.size(), fine.alive.size());
  for (size_t i = 0; i < fine.alive.size(); ++i) {
    // Births inside a long frame must count from their own moment, not from the frame's end. The
    // one born at 0.3 s is 0.45 s old and 45 units away in both runs.
    EXPECT_NEAR(coarse.alive[i].age, fine.alive[i].age, 1e-4);
    EXPECT_NEAR(coarse.alive[i].position.x, fine.alive[i].position.x, 1e-2);
  }
}

TEST_F(ParticleTest, ParticlesAgeAlongTheirPathAndFade) {
  ParticleEmitter* e = MakeEmitter(fx);
  e->Settings().rate = 0;
  e->Settings().gravity = {0, -100};
  e->Play();
  app.Step(0);
  app.Step(0.25);
  ASSERT_EQ(e->ParticleCount(), 5);
  const Particle& p = e->Particles().front();
  // 100 units per second for 0.25 s. Gravity adds half of -100 x 0.25 x 0.25, which is -3.125, on
  // y.
  EXPECT_NEAR(p.position.x, 25, 1e-3);
  EXPECT_NEAR(p.position.y, -0.5 * 100 * 0.25 * 0.25, 1e-3);
  // 0.25 s is half of the lifetime, so scale and alpha are half way down.
  EXPECT_NEAR(p.scale, 0.5f, 1e-4);
  EXPECT_NEAR(p.alpha, 0.5f, 1e-4);
}

TEST_F(ParticleTest, NonLoopingEmitterStopsAfterItsLastParticleDies) {
  ParticleEmitter* e = MakeEmitter(fx);
  e->Play();
  EXPECT_TRUE(e->IsPlaying());
  double stoppedAt = -1;
  while (Time::time() < 5) {
    // Goes from one due time to the next, so the frame lands on the moment the emitter stops
    // rather than after it.
    app.StepToNextDue(0, 1);
    if (!e->IsPlaying()) {
      stoppedAt = Time::time();
      break;
    }
  }
  EXPECT_NEAR(stoppedAt, 1.5, 1e-6) << "emission ends at 1 s; the last birth (at 1 s) dies at 1.5 s";
  // The birth at exactly 1 s still counts, which makes 10 by rate.
  EXPECT_EQ(e->EmittedCount(), 5 + 10);
  EXPECT_EQ(e->ParticleCount(), 0);
}

TEST_F(ParticleTest, LoopingBurstsRepeatEachCycleAndTheCapHolds) {
  ParticleEmitter* e = MakeEmitter(fx);
  ParticleSettings& s = e->Settings();
  s.loop = true;
  s.rate = 0;
  s.burst = 3;
  // Longer than the test, so no particle dies and only the cap can limit the count.
  s.lifetimeMin = s.lifetimeMax = 10;
  s.maxParticles = 7;
  e->Play();
  app.Step(0);
  app.Step(1.0);
  EXPECT_EQ(e->EmittedCount(), 6);
  // The bursts at 2 and 3 s would bring the total to 12, but there is room for just one more after
  // the first 6.
  app.Step(2.0);
  EXPECT_EQ(e->ParticleCount(), 7);
  EXPECT_TRUE(e->IsEmitting());
}

TEST_F(ParticleTest, StopLetsParticlesRunOutOrClearsThem) {
  ParticleEmitter* e = MakeEmitter(fx);
  // Looping, so that the end of emission comes from Stop and not from the duration.
  e->Settings().loop = true;
  e->Play();
  app.Step(0);
  app.Step(0.2);
  e->Stop();
  EXPECT_FALSE(e->IsEmitting());
  EXPECT_TRUE(e->IsPlaying());
  const int emitted = e->EmittedCount();
  app.Step(0.2);
  EXPECT_EQ(e->EmittedCount(), emitted);
  // 0.6 s after Stop, longer than the 0.5 s lifetime, so the last particle is gone and the emitter
  // no longer plays.
  app.Step(0.4);
  EXPECT_FALSE(e->IsPlaying());

  e->Play();
  app.Step(0);
  e->Stop(true);
  EXPECT_EQ(e->ParticleCount(), 0);
  EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleTest, DrawsUseOnlyTheCosmeticStream) {
  Random::Shared().Seed(42);
  // Has the same seed as the shared stream. The two still agree at the end only if nothing was
  // drawn from the shared one.
  Random probe(42);
  ParticleEmitter* e = MakeEmitter(fx);
  // Wide ranges give the emitter something to draw for each particle; with fixed values the test
  // would prove little.
  e->Settings().spread = 360;
  e->Settings().lifetimeMin = 0.2f;
  e->Settings().lifetimeMax = 2;
  e->Play();
  app.Step(0);
  app.Step(1);
  EXPECT_GT(e->EmittedCount(), 5);
  EXPECT_EQ(Random::Shared().NextU64(), probe.NextU64()) << "the game's stream did not move";
}

TEST_F(ParticleTest, PlayAllStartsEveryEmitterBelowAnEffect) {
  SceneObject* a = SceneObject::Create("A", fx);
  SceneObject* b = SceneObject::Create("B", a);
  b->SetActive(false);
  ParticleEmitter* ea = MakeEmitter(a);
  ParticleEmitter* eb = MakeEmitter(b);
  // The count includes the emitter on the inactive object, which is started although its time does
  // not run yet.
  EXPECT_EQ(ParticleEmitter::PlayAll(fx), 2);
  EXPECT_TRUE(ea->IsPlaying());
  EXPECT_TRUE(eb->IsPlaying());
  app.Step(0.5);
  EXPECT_EQ(eb->EmittedCount(), 0) << "an inactive emitter's time waits";
  b->SetActive(true);
  app.Step(0);
  // The 0.5 s spent inactive is not made up for: the first active frame brings the burst and no
  // births by rate.
  EXPECT_EQ(eb->EmittedCount(), 5);
}

TEST_F(ParticleTest, ReadsSettingsFromTemplateProperties) {
  const auto props = nlohmann::ordered_json::parse(R"({
    "rate": 20, "burst": 30, "duration": 2, "loop": false, "lifetime": [0.5, 1], "speed": 150,
    "angle": 45, "spread": 30, "gravity": [0, -200], "scale": [1, 0.2], "alpha": [1, 0],
    "sprite": "Atlas/Fx#star", "color": "#FFD700", "size": [24, 24], "maxParticles": 50, "playOnAwake": true
  })");
  auto* e = fx->AddComponent<ParticleEmitter>();
  PropertyReader reader(&props, "Fx.json:Fx");
  e->ReadProperties(reader);
  EXPECT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.Unused().empty());
  const ParticleSettings& s = e->Settings();
  EXPECT_EQ(s.burst, 30);
  EXPECT_FLOAT_EQ(s.lifetimeMin, 0.5f);
  EXPECT_FLOAT_EQ(s.lifetimeMax, 1);
  // A single number fills both ends of a range, while a pair such as "lifetime" gives minimum and
  // maximum.
  EXPECT_FLOAT_EQ(s.speedMin, 150);
  EXPECT_FLOAT_EQ(s.speedMax, 150);
  EXPECT_FLOAT_EQ(s.endScale, 0.2f);
  EXPECT_EQ(s.sprite, "Atlas/Fx#star");
  EXPECT_TRUE(s.playOnAwake);

  const auto bad = nlohmann::ordered_json::parse(R"({"duration": 0, "lifetime": [1, 2, 3]})");
  auto* f = SceneObject::Create("F")->AddComponent<ParticleEmitter>();
  PropertyReader badReader(&bad, "F.json:F");
  f->ReadProperties(badReader);
  // Both wrong values are reported, so reading goes on after the first error.
  EXPECT_EQ(badReader.Errors().size(), 2u);
}
