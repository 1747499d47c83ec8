/*
 * Checks when a particle system emits, how its particles move, fade and die, and where they start.
 * Most tests take a silenced system from the fixture, set its fields, then call Play or Emit and
 * step it by hand with fixed time steps, so the counts can be worked out in advance. The later
 * tests let the world's own frames drive the effect instead, to cover playing on awake, scaled
 * time and deactivation. The last compares two worlds with different seeds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/particle_system.h"
#include "support/test_world.h"

namespace engine {

// Stands in the engine namespace beside the enum, not in the unnamed one below, because GoogleTest
// finds it by argument-dependent lookup, which would not look in there.
void PrintTo(ParticleShape shape, std::ostream* os) { *os << EnumNames<ParticleShape>::names[static_cast<int>(shape)]; }

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // An effect that stays quiet until the test sets it up and plays it.
  ParticleSystem& Effect(const char* name = "Effect") {
    GameObject* o = world->CreateObject(name);
    auto* ps = o->AddComponent<ParticleSystem>();
    // A new system plays on awake, so it is stopped and emptied first. The long lifetime then
    // keeps particles from dying during a test, which makes the particle count equal to the number
    // emitted unless the test sets a shorter one.
    ps->Stop();
    ps->Clear();
    ps->startLifetime = 100;
    ps->emissionRate = 0;
    return *ps;
  }
  /// Simulates `seconds` in steps of 1/60 s.
  static void Run(ParticleSystem& ps, float seconds) {
    // Rounds to the nearest whole step, so a product that lands just under an integer does not
    // lose one: 2.5 s is 150 steps.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) ps.Simulate(1.0f / 60.0f);
  }

  limo::testing::TestWorld world;
};

struct EmissionCase {
  friend void PrintTo(const EmissionCase& c, std::ostream* os) { *os << c.what; }
  const char* what;
  float rate;
  int burst;
  float duration;
  bool looping;
  float seconds;
  int expected;
  bool stillEmitting;
};

class EmissionTest : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionTest, EmitsTheRateAndTheBurstsOfEachCycle) {
  const EmissionCase& c = GetParam();
  ParticleSystem& ps = Effect();
  ps.emissionRate = c.rate;
  ps.burstCount = c.burst;
  ps.duration = c.duration;
  ps.looping = c.looping;
  ps.Play();
  Run(ps, c.seconds);
  EXPECT_EQ(ps.particleCount(), c.expected) << c.what;
  EXPECT_EQ(ps.isEmitting(), c.stillEmitting) << c.what;
}

// The burst per cycle fires at 0, 1 and 2 s within 2.5 s, so 3 * 3 = 9. The first one-shot emits
// 10 per second for 0.5 s, so 5, and its particles outlive it. Tests are named by index because
// the descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionTest,
    ::testing::Values(EmissionCase{"rate over one second", 10, 0, 5, true, 1.0f, 10, true},
                      EmissionCase{"a burst at play", 0, 5, 5, true, 0.5f, 5, true},
                      EmissionCase{"a burst per cycle", 0, 3, 1, true, 2.5f, 9, true},
                      EmissionCase{"a one-shot stops after its duration", 10, 0, 0.5f, false, 2.0f, 5, false},
                      EmissionCase{"a one-shot burst", 0, 20, 0.2f, false, 1.0f, 20, false}),
    [](const auto& testCase) { return std::to_string(testCase.index); });

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetime) {
  ParticleSystem& ps = Effect();
  ps.emissionRate = 10;
  ps.startLifetime = 0.5f;
  ps.Play();
  Run(ps, 3.0f);
  // Half a second of emission at 10 per second is alive at any time.
  EXPECT_GE(ps.particleCount(), 4);
  // The exact count is 10 * 0.5 = 5, or one less in a frame where the oldest has died before the
  // next is born. Without dying there would be about 30.
  EXPECT_LE(ps.particleCount(), 5);
  for (const Particle& p : ps.particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(ParticleTest, StopLetsParticlesPlayOutAndClearRemovesThem) {
  ParticleSystem& ps = Effect();
  ps.emissionRate = 20;
  ps.startLifetime = 1;
  ps.Play();
  Run(ps, 0.5f);
  ps.Stop();
  // The oldest particle is at most 0.5 s old here, so after another 0.25 s it is at most 0.75 s
  // old, still under its lifetime of 1 s. One more second takes even the youngest past it.
  int left = ps.particleCount();
  Run(ps, 0.25f);
  EXPECT_EQ(ps.particleCount(), left);
  EXPECT_TRUE(ps.IsAlive());
  Run(ps, 1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  ps.Emit(3);
  EXPECT_EQ(ps.particleCount(), 3) << "Emit works while stopped";
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, NeverMoreThanMaxParticles) {
  ParticleSystem& ps = Effect();
  ps.maxParticles = 7;
  ps.Emit(20);
  // The cap is already reached and nothing dies within the second, so emission has to add nothing
  // on top of the burst.
  ps.emissionRate = 100;
  ps.Play();
  Run(ps, 1.0f);
  EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(ParticleTest, GravityPullsParticlesDownTheWorld) {
  ParticleSystem& ps = Effect();
  // With this turn, gravity applied along the effect's own y axis would show up as movement in
  // world x.
  ps.transform().SetEulerAngles({0, 0, 90});  // the effect lies on its side
  ps.startSpeed = 0;
  ps.gravityModifier = 1;
  ps.shape = ParticleShape::Box;
  // An empty box and no start speed put the particle at rest on the origin, so the fall is all
  // that moves it.
  ps.boxSize = {0, 0, 0};
  ps.Emit(1);
  Run(ps, 1.0f);
  Vec3 w = ps.WorldPosition(ps.particles()[0]);
  // Half g times t squared at t = 1. The tolerance leaves room for the error of 60 separate steps.
  EXPECT_NEAR(w.y, -0.5f * ParticleSystem::kGravity, 0.1f);
  EXPECT_NEAR(w.x, 0.0f, 1e-3f);
}

class ParticleShapeTest : public ParticleTest, public ::testing::WithParamInterface<ParticleShape> {};

TEST_P(ParticleShapeTest, ParticlesStartInsideTheShapeHeadingOutOfIt) {
  ParticleSystem& ps = Effect();
  ps.shape = GetParam();
  ps.shapeRadius = 2;
  ps.boxSize = {1, 2, 3};
  ps.coneAngle = 30;
  ps.startSpeed = 4;
  // Start positions and directions are drawn at random, so many particles are checked against the
  // limits.
  ps.Emit(300);
  for (const Particle& p : ps.particles()) {
    EXPECT_NEAR(p.velocity.Length(), 4.0f, 1e-3f);
    switch (GetParam()) {
      case ParticleShape::Sphere:
        EXPECT_LE(p.position.Length(), 2.0f + 1e-4f);
        EXPECT_GT(Dot(p.position, p.velocity), -1e-4f) << "heads outwards";
        break;
      case ParticleShape::Box:
        // boxSize is the full extent around the centre, so {1, 2, 3} allows 0.5, 1 and 1.5 to
        // either side.
        EXPECT_LE(std::abs(p.position.x), 0.5f);
        EXPECT_LE(std::abs(p.position.y), 1.0f);
        EXPECT_LE(std::abs(p.position.z), 1.5f);
        EXPECT_EQ(p.velocity, Vec3(0, 0, 4));
        break;
      case ParticleShape::Cone: {
        EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
        EXPECT_LE(Vec2(p.position.x, p.position.y).Length(), 2.0f + 1e-4f);
        // The speed is 4, so z / 4 is the cosine of the angle to the +Z axis. coneAngle is
        // measured from that axis: 30 degrees allows z down to about 3.46.
        float angle = std::acos(p.velocity.z / 4.0f) * kRadToDeg;
        EXPECT_LE(angle, 30.0f + 1e-3f);
        break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParticleShapeTest,
                         ::testing::Values(ParticleShape::Sphere, ParticleShape::Box, ParticleShape::Cone),
                         [](const auto& testCase) {
                           return std::string(EnumNames<ParticleShape>::names[static_cast<int>(testCase.param)]);
                         });

TEST_F(ParticleTest, LocalParticlesFollowTheEmitterAndWorldOnesStayBehind) {
  ParticleSystem& local = Effect("Local");
  ParticleSystem& inWorld = Effect("World");
  inWorld.simulationSpace = ParticleSpace::World;
  for (ParticleSystem* ps : {&local, &inWorld}) {
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->Emit(1);
    // Moves the emitter after the particle is born. Moving it first would put both particles at
    // the same place and hide the difference between the spaces.
    ps->transform().SetPosition({10, 0, 0});
  }
  EXPECT_EQ(local.WorldPosition(local.particles()[0]), Vec3(10, 0, 0));
  EXPECT_EQ(inWorld.WorldPosition(inWorld.particles()[0]), Vec3(0, 0, 0));
}

TEST_F(ParticleTest, StartColourAppliesToNewParticlesAndFadesOverLife) {
  ParticleSystem& ps = Effect();
  ps.startLifetime = 2;
  ps.startColor = Color::Green();
  ps.Emit(1);
  ps.startColor = Color::Red();
  ps.Emit(1);
  EXPECT_EQ(ps.particles()[0].color, Color::Green());
  EXPECT_EQ(ps.particles()[1].color, Color::Red());
  Run(ps, 1.0f);
  // After 1 s of a 2 s lifetime half of the alpha is left. The stored colour stays as it was;
  // CurrentColor works out the fade when asked, which is why switching fadeOut off shows at once.
  EXPECT_NEAR(ps.CurrentColor(ps.particles()[0]).a, 0.5f, 0.02f);
  ps.fadeOut = false;
  EXPECT_EQ(ps.CurrentColor(ps.particles()[0]).a, 1.0f);
}

TEST_F(ParticleTest, TheFrameUpdateRunsTheEffectOnScaledTime) {
  GameObject* o = world->CreateObject("Rain");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->emissionRate = 60;
  ps->startLifetime = 100;
  world.Seconds(1.0f);
  EXPECT_NEAR(ps->particleCount(), 60, 1) << "plays on awake and advances each frame";
  // Frames still run for the next second, but each one passes no scaled time.
  world->time().timeScale = 0;
  int paused = ps->particleCount();
  world.Seconds(1.0f);
  EXPECT_EQ(ps->particleCount(), paused);
}

TEST_F(ParticleTest, PlayOnAwakeOffWaitsForPlayAndDeactivationClears) {
  // The object is built outside the world so that playOnAwake is already off when Add brings it
  // in.
  auto effect = GameObject::Create("Sparks");
  effect->AddComponent<ParticleSystem>()->playOnAwake = false;
  GameObject* o = world->Add(std::move(effect));
  auto* ps = o->GetComponent<ParticleSystem>();
  world.Frames(10);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  world.Frames(10);
  EXPECT_GT(ps->particleCount(), 0);
  o->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleTest, EffectsAreRepeatableAndDistinctFromEachOther) {
  auto positions = [](std::uint64_t worldSeed) {
    limo::testing::TestWorld w(worldSeed);
    std::vector<Vec3> out;
    for (int i = 0; i < 2; ++i) {
      auto* ps = w->CreateObject("Star")->AddComponent<ParticleSystem>();
      ps->Stop();
      ps->Emit(1);
      out.push_back(ps->particles()[0].position);
    }
    return out;
  };
  // Both runs start from a fresh world, so the two lists match number for number despite the seeds
  // 1 and 99.
  std::vector<Vec3> first = positions(1), again = positions(99);
  EXPECT_EQ(first, again) << "an effect's draws do not depend on the world's generator";
  EXPECT_NE(first[0], first[1]) << "two copies of one effect differ";
}

}  // namespace
}  // namespace engine
