/*
 * Turns the difference in suspension travel between two wheels into a pair of opposite forces on
 * one rigid body, which Start looks up and FixedUpdate pushes at the wheel mounts.
 */
#include "game/vehicle/anti_roll_wheels.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(AntiRollWheels)

void AntiRollWheels::Reflect(engine::TypeBuilder<AntiRollWheels>& t) {
  t.Field("WheelL", &AntiRollWheels::WheelL)
      .Field("WheelR", &AntiRollWheels::WheelR)
      .Field("AntiRoll", &AntiRollWheels::AntiRoll)
      .Field("carRigidBody", &AntiRollWheels::carRigidBody);
}

float AntiRollWheels::Travel(const engine::WheelCollider& wheel) {
  if (!wheel.isGrounded) return 1.0f;
  // The contact lies one radius below the wheel's centre, which hangs below the mount
  // by the suspension's current length.
  const float y = wheel.transform().InverseTransformPoint(wheel.contactPoint).y;
  // For a radius of 0.4, a suspension distance of 0.2 and a contact at y = -0.5 this gives (0.5 -
  // 0.4) / 0.2 = 0.5, half extended.
  return (-y - wheel.radius) / wheel.suspensionDistance;
}

void AntiRollWheels::Start() {
  engine::GameObject* player = world()->FindWithTag(tags::kPlayer);
  carRigidBody = player != nullptr ? player->GetComponent<engine::Rigidbody>() : nullptr;
}

void AntiRollWheels::FixedUpdate() {
  if (!carRigidBody || !WheelL || !WheelR) return;
  const engine::WheelCollider& left = *WheelL;
  const engine::WheelCollider& right = *WheelR;
  // With travels of 0.25 left and 0.75 right and the default stiffness, force is -2500: the left
  // mount is pushed up by 2500 and the right one down by 2500.
  const float force = (Travel(left) - Travel(right)) * AntiRoll;
  if (left.isGrounded) {
    carRigidBody->AddForceAtPosition(left.transform().up() * -force, left.transform().position());
  }
  if (right.isGrounded) {
    carRigidBody->AddForceAtPosition(right.transform().up() * force, right.transform().position());
  }
}

}  // namespace limo
