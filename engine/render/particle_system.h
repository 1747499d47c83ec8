// Particle effects (rain, sparkles, coin bursts, hit sparks, markers): simulated on the
// CPU in the frame's update, so that they behave the same headless, and drawn as
// camera-facing soft discs.
//
// While playing, a system emits `burstCount` particles at the start of each cycle of
// `duration` seconds and `emissionRate` per second through it; a looping system starts
// the next cycle, another stops emitting. Particles leave the emitter's shape moving
// along its +Z (Box, Cone) or outwards (Sphere) at `startSpeed`, fall with
// `gravityModifier` × 9.81 m/s², and die after `startLifetime` seconds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {

enum class ParticleShape { Sphere, Box, Cone };
enum class ParticleSpace { Local, World };

template <>
struct EnumNames<ParticleShape> {
  static constexpr std::string_view names[] = {"Sphere", "Box", "Cone"};
};
template <>
struct EnumNames<ParticleSpace> {
  static constexpr std::string_view names[] = {"Local", "World"};
};

struct Particle {
  /// In the emitter's space (Local) or the world's (World), metres.
  Vec3 position;
  /// Metres per second, in the same space.
  Vec3 velocity;
  /// Seconds lived and seconds to live.
  float age = 0;
  float lifetime = 1;
  /// Diameter in metres.
  float size = 1;
  Color color;
};

class ParticleSystem : public Behaviour {
  LIMO_COMPONENT(ParticleSystem, Behaviour);

 public:
  static constexpr float kGravity = 9.81f;

  ParticleSystem() = default;
  /// A copy has the same settings but no particles and is not playing.
  ParticleSystem(const ParticleSystem& other);

  bool playOnAwake = true;
  bool looping = true;
  /// Seconds of one emission cycle.
  float duration = 5.0f;
  /// Particles per second while emitting.
  float emissionRate = 10.0f;
  /// Particles emitted at once at the start of each cycle.
  int burstCount = 0;
  /// Emission pauses while this many particles are alive.
  int maxParticles = 1000;
  float startLifetime = 5.0f;
  /// Metres per second.
  float startSpeed = 5.0f;
  /// Diameter in metres.
  float startSize = 1.0f;
  /// Height of each drawn particle over its width: 1 draws discs, 20 thin upright streaks
  /// (rain), along the camera's up.
  float stretch = 1.0f;
  /// Colour of each new particle; changing it affects particles emitted afterwards.
  Color startColor = Color::White();
  /// Fades each particle's alpha to 0 over its life.
  bool fadeOut = true;
  float gravityModifier = 0.0f;
  ParticleShape shape = ParticleShape::Cone;
  /// Radius of the Sphere, and of the Cone's base (metres).
  float shapeRadius = 1.0f;
  /// Size of the Box (metres).
  Vec3 boxSize{1, 1, 1};
  /// Angle of the Cone's side from its +Z axis (degrees).
  float coneAngle = 25.0f;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  /// Seed of the effect's own random numbers (0: one picked per effect). Effects never
  /// draw from the world's generator, so that they cannot change the game's draws.
  int randomSeed = 0;

  /// Starts emitting from the start of a cycle; nothing when already emitting.
  void Play();
  /// Stops emitting; live particles play out.
  void Stop();
  /// Removes every particle.
  void Clear();
  /// Emits `count` particles at once, playing or not (up to maxParticles).
  void Emit(int count);
  bool isEmitting() const { return emitting_; }
  /// Emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Advances the effect by `dt` seconds (Update does, with the scaled frame time).
  void Simulate(float dt);
  /// Where a particle is in the world (metres).
  Vec3 WorldPosition(const Particle& p) const;
  /// The colour a particle is drawn in now (its colour, faded by age when fadeOut).
  Color CurrentColor(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void EmitOne();

  std::vector<Particle> particles_;
  Random random_;
  bool emitting_ = false;
  float cycleTime_ = 0;     // seconds into the current cycle
  float emitCredit_ = 0;    // fraction of a particle owed by the emission rate
};

}  // namespace engine
