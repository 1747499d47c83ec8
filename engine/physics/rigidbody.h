// A rigid body: gives its object mass, velocity and a response to forces and contacts.
//
// The colliders of the object and of its descendants (down to the next object that has a
// rigid body of its own) make up the body's shape. A dynamic body is moved by the
// physics step, which writes its placement back to the transform after each step; a
// kinematic body is frozen by physics and moved only by its placement (moving the
// transform, MovePosition, a path follower), yet it pushes dynamic bodies and sets off
// triggers. Moving the transform of a dynamic body teleports it, keeping its velocity.
//
// Fields are read before each physics step, so a change (mass, isKinematic, velocity)
// takes effect at the next step; `velocity` and `angularVelocity` are written back after
// each step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_link.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
}

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
  /// Newtons (newton-metres for torque), spread over the next step.
  Force,
  /// Newton-seconds, applied at once.
  Impulse,
  /// Metres per second squared (degrees per second squared), whatever the mass.
  Acceleration,
  /// Metres per second (degrees per second), applied at once, whatever the mass.
  VelocityChange,
};

/// Bits of `Rigidbody::constraints`: world axes along or about which the body may not move.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody : public Behaviour {
  LIMO_COMPONENT(Rigidbody, Behaviour);

 public:
  /// Kilograms (at least 0.001).
  float mass = 1.0f;
  /// Linear damping per second: each step divides the velocity by (1 + drag × step).
  float drag = 0.0f;
  /// Angular damping per second, the same way.
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Frozen by physics, moved only by its placement.
  bool isKinematic = false;
  /// Centre of mass in the object's local space (metres, scaled with the object).
  Vec3 centerOfMass{};
  /// RigidbodyConstraints bits.
  int constraints = kFreezeNone;
  /// World velocity in metres per second.
  Vec3 velocity{};
  /// World angular velocity in degrees per second about each axis.
  Vec3 angularVelocity{};

  /// Adds a force through the centre of mass (see ForceMode for units).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Adds a force given in the object's own axes.
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Adds a force acting at a world point: it also turns the body.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Adds a torque about world axes (newton-metres for Force; see ForceMode).
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// Moves the body to a world position: a kinematic body travels there during the next
  /// step (pushing what is in the way), a dynamic one is placed there.
  void MovePosition(Vec3 worldPosition);
  /// Turns the body to a world rotation, the same way.
  void MoveRotation(Quat worldRotation);

  /// World position of the object, metres.
  Vec3 position() const;
  /// World rotation of the object.
  Quat rotation() const;
  /// World position of the centre of mass, metres.
  Vec3 worldCenterOfMass() const;
  /// Velocity of the body at a world point (metres per second), rotation included.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::Link<physics_detail::BodyRecord> link_;
};

/// The enabled rigid body of `object` or of its nearest parent that has one, or null.
Rigidbody* NearestRigidbody(const GameObject& object);

}  // namespace engine
