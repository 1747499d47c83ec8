// A wheel on a suspension, cast as a ray from its object down to the ground.
//
// The wheel's object is the suspension mount: the wheel hangs along the object's −Y
// (its local up axis is the object's +Y), rolls along its +Z and turns about its +Y when
// steered. The wheel belongs to the rigid body of its object or of the nearest parent
// that has one; the body's wheels are simulated together as one vehicle (Bullet's ray
// cast vehicle). The spring pushes with `spring` newtons per metre of compression from
// full extension, and the damper with `damper` newtons per metre per second.
//
// Inputs (`motorTorque`, `brakeTorque`, `steerAngle`) are read before each physics
// step; the state below them is written after it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_link.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
struct WheelRecord;
}

class WheelCollider : public Behaviour {
  LIMO_COMPONENT(WheelCollider, Behaviour);

 public:
  // --- Settings ---
  /// Metres.
  float radius = 0.4f;
  /// Longest travel of the suspension below the mount, metres.
  float suspensionDistance = 0.3f;
  /// Newtons per metre of compression.
  float spring = 35000.0f;
  /// Newtons per metre per second of compression speed.
  float damper = 4500.0f;
  /// Kilograms; spins the wheel up under motor torque while it is off the ground.
  float mass = 20.0f;
  /// Tyre grip: the largest road force as a multiple of the load on the wheel.
  float friction = 1.6f;
  /// How much of the sideways grip tips the body over (0: none, 1: all of it).
  float rollInfluence = 0.1f;
  /// An object placed at the wheel's centre each step, turned by steering and spin (the
  /// wheel's model); may be null.
  Ref<GameObject> visual;

  // --- Inputs ---
  /// Newton-metres; positive drives forward.
  float motorTorque = 0.0f;
  /// Newton-metres, at least 0.
  float brakeTorque = 0.0f;
  /// Degrees about the wheel's up axis; positive turns right.
  float steerAngle = 0.0f;

  // --- State, written after each physics step ---
  bool isGrounded = false;
  /// Where the wheel touches the ground (the bottom of the ray when airborne), world.
  Vec3 contactPoint{};
  /// Ground normal at the contact (the wheel's up axis when airborne).
  Vec3 contactNormal{0, 1, 0};
  /// The collider under the wheel, or null when airborne.
  Ref<Collider> groundCollider;
  /// World position of the wheel's centre.
  Vec3 wheelPosition{};
  /// Revolutions per minute; positive when rolling forward.
  float rpm = 0.0f;
  /// Angle the wheel has rolled through, degrees in [0, 360).
  float spinAngle = 0.0f;
  /// 0 at full extension, 1 fully compressed.
  float compression = 0.0f;
  /// 0 while the tyre grips, up to 1 while it slides.
  float skid = 0.0f;

  /// The rigid body this wheel belongs to, or null.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::Link<physics_detail::WheelRecord> link_;
};

}  // namespace engine
