// The physics of one World: a Bullet dynamics world stepped once per fixed step.
//
// Get it with `world.GetOrAddSystem<engine::PhysicsWorld>()`; rigid bodies, colliders and
// wheels join it by themselves when they are enabled. Each fixed step (0.02 s of scaled
// time; none while the time scale is 0):
//   1. the placements of the scene are read into physics: new, removed and re-parented
//      colliders, moved kinematic bodies and static colliders, teleported dynamic
//      bodies, changed fields, wheel inputs;
//   2. one Bullet step of exactly 0.02 s, gravity −9.81 m/s² along Y;
//   3. dynamic bodies write their placement and velocity back, wheels their state;
//   4. contact reports of the step: trigger enters, trigger exits, collision begins,
//      each in a stable order (by the order in which the colliders were enabled).
// The same inputs give bit-identical results: no wall clock, one fixed step, stable
// iteration orders.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

/// Layer masks are 32-bit ints, one bit per layer (`1 << GameObject::layer`).
inline constexpr int kAllLayers = -1;
/// Objects on this layer are skipped by ray casts with the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

/// The nearest hit of a ray cast.
struct RaycastHit {
  /// World position, metres.
  Vec3 point;
  /// Unit surface normal at the hit, facing the ray's origin side.
  Vec3 normal;
  /// Metres from the ray's origin.
  float distance = 0;
  Ref<Collider> collider;

  /// The hit collider's rigid body, or null.
  Rigidbody* rigidbody() const;
};

class PhysicsWorld final : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics of `world`, created on first use.
  static PhysicsWorld& Of(World& world) { return world.GetOrAddSystem<PhysicsWorld>(); }

  void FixedStep(World& world, float dt) override;
  void SceneUnloaded(World& world) override;

  /// Casts a ray from `origin` along `direction` (any length) up to `maxDistance` metres
  /// against colliders whose object's layer is in `layerMask`; fills `hit` with the
  /// nearest and returns true when there is one. Triggers count only when `hitTriggers`.
  /// Sees colliders as they stood after the last step, plus those added since.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
               bool hitTriggers = false);

  /// Metres per second squared.
  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);
  /// Number of physics steps taken.
  std::int64_t stepCount() const;
  /// Pairs of collision objects whose bounds overlap and that Bullet looks at closer,
  /// after the last step: what a step's exact tests cost grows with it.
  int pairCount() const;
  /// Bullet's own work of a step of `dt` seconds on the world as it stands (the wheels'
  /// vehicles, then the dynamics world): no placements read in, nothing written back,
  /// no reports. For benchmarks that compare FixedStep with it; the scene sees what it
  /// moved only through the next FixedStep.
  void StepBulletAlone(float dt);

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class WheelCollider;
  struct Impl;

  // Called by the components from OnEnable / OnDisable.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
