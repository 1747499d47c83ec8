/*
 * Ties a wheel's enabled state to its membership of the PhysicsWorld and exposes its settings and
 * inputs as fields. No wheel forces are worked out here.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

LIMO_REGISTER(WheelCollider)

void WheelCollider::Reflect(TypeBuilder<WheelCollider>& t) {
  t.Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("spring", &WheelCollider::spring)
      .Field("damper", &WheelCollider::damper)
      .Field("mass", &WheelCollider::mass)
      .Field("friction", &WheelCollider::friction)
      .Field("rollInfluence", &WheelCollider::rollInfluence)
      .Field("visual", &WheelCollider::visual)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::OnEnable() { PhysicsWorld::Of(*world()).Add(*this); }

void WheelCollider::OnDisable() {
  // The wheel leaves the world stored in its link; with none stored there is nothing to undo.
  if (link_.world != nullptr) link_.world->Remove(*this);
}

// The search runs anew on each call, so it follows changes of parent or of a body's enabled state.
Rigidbody* WheelCollider::attachedRigidbody() const { return NearestRigidbody(gameObject()); }

}  // namespace engine
