/*
 * Emits, moves and ages particles on the CPU, and answers where a particle is and what colour it
 * has now. Awake seeds the random generator and adds the system to the render registry; OnEnable
 * may start it, and Update passes the frame time to Simulate, which moves the living, removes the
 * expired and then emits new ones. New particles go through Emit, which holds the maxParticles
 * limit. The simulation space decides whether positions are stored in world or emitter
 * coordinates, so EmitOne, Simulate and WorldPosition must agree on it.
 */
#include "engine/render/particle_system.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace engine {
namespace {

// Cycles shorter than this (seconds) are taken as this long, so that a cycle always ends.
constexpr float kShortestCycle = 0.01f;

}  // namespace

LIMO_REGISTER(ParticleSystem)

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("stretch", &ParticleSystem::stretch)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("fadeOut", &ParticleSystem::fadeOut)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("boxSize", &ParticleSystem::boxSize)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit);
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      playOnAwake(other.playOnAwake),
      looping(other.looping),
      duration(other.duration),
      emissionRate(other.emissionRate),
      burstCount(other.burstCount),
      maxParticles(other.maxParticles),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      fadeOut(other.fadeOut),
      gravityModifier(other.gravityModifier),
      shape(other.shape),
      shapeRadius(other.shapeRadius),
      boxSize(other.boxSize),
      coneAngle(other.coneAngle),
      simulationSpace(other.simulationSpace),
      randomSeed(other.randomSeed) {}

void ParticleSystem::Awake() {
  RenderRegistry& registry = RenderRegistry::Of(*world());
  std::uint64_t seed = static_cast<std::uint64_t>(randomSeed);
  // A randomSeed of 0 asks for a seed made here; any other value is used as it is and repeats the
  // same effect.
  if (seed == 0) {
    // Distinct for every effect awoken in a run, and the same in every run.
    seed = std::hash<std::string>{}(gameObject().name) ^ (registry.NextEffectSerial() * 0x9E3779B97F4A7C15ull);
  }
  random_.Seed(seed);
  registry.particleSystems().Add(this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Stopping matters as much as clearing: Play() returns at once while emitting_ is set, so
  // without it enabling again would not restart the cycle or its burst.
  Stop();
  Clear();
}

void ParticleSystem::Update() { Simulate(world()->time().deltaTime); }

void ParticleSystem::Play() {
  // Calling this during a running cycle changes nothing and gives no second burst.
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0;
  emitCredit_ = 0;
  Emit(burstCount);
}

// Particles already in flight live on, since Simulate moves them whether or not the system is
// emitting.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Particles beyond the limit are dropped, not postponed. A count of zero or less emits none.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Shapes that set no direction of their own, such as the box, emit along the emitter's +Z.
  Vec3 position, direction{0, 0, 1};
  switch (shape) {
    case ParticleShape::Sphere: {
      // A uniform direction, then a radius that fills the ball evenly.
      float z = random_.Range(-1.0f, 1.0f), angle = random_.Range(0.0f, 2.0f * kPi);
      // Rounding could take 1 - z * z just below zero, where sqrt would give NaN.
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {r * std::cos(angle), r * std::sin(angle), z};
      // The cube root makes up for volume growing with the radius cubed: a random value of 0.125
      // gives half the radius, and that inner ball holds an eighth of the volume.
      position = direction * (shapeRadius * std::cbrt(random_.Value()));
      break;
    }
    case ParticleShape::Box:
      position = {random_.Range(-0.5f, 0.5f) * boxSize.x, random_.Range(-0.5f, 0.5f) * boxSize.y,
                  random_.Range(-0.5f, 0.5f) * boxSize.z};
      break;
    case ParticleShape::Cone: {
      // From a point of the base disc, outwards along the cone's side at that radius.
      float angle = random_.Range(0.0f, 2.0f * kPi), fraction = std::sqrt(random_.Value());
      Vec3 radial{std::cos(angle), std::sin(angle), 0};
      position = radial * (shapeRadius * fraction);
      // The tilt grows from 0 at the centre to coneAngle at the rim. With a coneAngle of 30 and a
      // random value of 0.25, fraction is 0.5 and the tilt 15 degrees.
      float tilt = coneAngle * kDegToRad * fraction;
      direction = radial * std::sin(tilt) + Vec3{0, 0, std::cos(tilt)};
      break;
    }
  }
  Particle p;
  p.position = position;
  p.velocity = direction * startSpeed;
  // Kept above zero because CurrentColor divides by it.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
  // Converted once at birth, so world-space particles stay behind when the emitter moves, while
  // local ones follow it.
  if (simulationSpace == ParticleSpace::World && world() != nullptr) {
    const Transform& t = transform();
    p.position = t.TransformPoint(p.position);
    p.velocity = t.TransformDirection(p.velocity);
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Gravity pulls down the world's Y; in local space that is the emitter's view of it.
  Vec3 gravity{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == ParticleSpace::Local && world() != nullptr) gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity is updated before position, so a step already moves with the gravity it has just
    // gained.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing the expired before emitting frees their places under maxParticles for this step's new
  // particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;

  const float cycle = std::max(duration, kShortestCycle);
  float remaining = dt;
  // Splits the step at cycle ends. With a duration of 1, cycleTime_ at 0.9 and dt of 0.25, it runs
  // 0.1, starts the next cycle with its burst, then runs the other 0.15.
  while (emitting_ && remaining > 0) {
    float step = std::min(remaining, cycle - cycleTime_);
    // The fraction left over carries into the next step: at 25 a second and steps of 0.1, credit
    // 2.5 emits 2 and keeps 0.5, and the next step emits 3.
    emitCredit_ += emissionRate * step;
    // A hair of slack so that float sums like 60 × (10 / 60) still make 10.
    int due = static_cast<int>(emitCredit_ + 1e-4f);
    // Credit is spent even where the limit kept Emit from adding particles, so no backlog builds
    // up.
    emitCredit_ -= static_cast<float>(due);
    Emit(due);
    cycleTime_ += step;
    remaining -= step;
    if (cycleTime_ >= cycle) {
      if (!looping) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0;
      Emit(burstCount);
    }
  }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  // Without a world there is no transform to apply, and the stored position is returned as it is.
  if (simulationSpace == ParticleSpace::World || world() == nullptr) return p.position;
  return transform().TransformPoint(p.position);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.color;
  // Fades alpha in a straight line over the lifetime: at age 0.5 of 2 seconds it is 0.75 of the
  // starting alpha. The stored colour stays unchanged.
  if (fadeOut) c.a *= Clamp01(1.0f - p.age / p.lifetime);
  return c;
}

}  // namespace engine
