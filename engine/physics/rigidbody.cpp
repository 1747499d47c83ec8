/*
 * Collects forces and torques on the body's physics record and answers questions about its motion.
 * Enabling registers the body with its world's PhysicsWorld, and disabling takes it out through
 * link_. The force methods add to sums in link_.record and leave the velocity fields alone;
 * without a record the call is dropped, not kept for later. Placement is read and written through
 * the transform.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_impl.h"

namespace engine {

LIMO_REGISTER(Rigidbody)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Field("constraints", &Rigidbody::constraints)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(*world()).Add(*this); }

void Rigidbody::OnDisable() {
  if (link_.world != nullptr) link_.world->Remove(*this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  physics_detail::BodyRecord* b = link_.record;
  if (b == nullptr) return;
  switch (mode) {
    case ForceMode::Force: b->force += force; break;
    case ForceMode::Impulse: b->impulse += force; break;
    // Multiplying by the mass turns the acceleration into newtons; the 0.001 floor keeps a zero or
    // negative mass from cancelling or reversing it.
    case ForceMode::Acceleration: b->force += force * std::max(mass, 0.001f); break;
    case ForceMode::VelocityChange: b->deltaVelocity += force; break;
  }
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  physics_detail::BodyRecord* b = link_.record;
  // AddForce makes this test only for itself, and the record is used again below.
  if (b == nullptr) return;
  AddForce(force, mode);
  Vec3 arm = worldPoint - worldCenterOfMass();
  // AddForce scales by mass on its own, so the moment needs the same factor here to match the
  // push.
  float perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? std::max(mass, 0.001f) : 1.0f;
  Vec3 moment = Cross(arm, force * perMass);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    b->torque += moment;
  } else {
    b->torqueImpulse += moment;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  physics_detail::BodyRecord* b = link_.record;
  if (b == nullptr) return;
  switch (mode) {
    case ForceMode::Force: b->torque += torque; break;
    case ForceMode::Impulse: b->torqueImpulse += torque; break;
    // Degrees become radians, and the step length turns the rate into a change: 90 over a 0.02 s
    // step adds about 0.031 rad/s.
    case ForceMode::Acceleration: b->deltaAngular += torque * (kDegToRad * Time::fixedDeltaTime()); break;
    case ForceMode::VelocityChange: b->deltaAngular += torque * kDegToRad; break;
  }
}

void Rigidbody::MovePosition(Vec3 worldPosition) { transform().SetPosition(worldPosition); }
void Rigidbody::MoveRotation(Quat worldRotation) { transform().SetRotation(worldRotation); }

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
Vec3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass); }

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  // The cross product needs radians: 180 degrees per second, 2 m out from the axis, adds about
  // 6.28 m/s.
  return velocity + Cross(angularVelocity * kDegToRad, worldPoint - worldCenterOfMass());
}

Rigidbody* NearestRigidbody(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    for (Rigidbody* rb : o->GetComponents<Rigidbody>()) {
      // A disabled body does not end the search; a parent's enabled one can still be found.
      if (rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

}  // namespace engine
