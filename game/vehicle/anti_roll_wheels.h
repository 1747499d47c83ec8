// An anti-roll bar between the left and right wheel of one axle. Each physics step the
// wheel that is compressed more pushes its side down less and its partner's side more,
// which keeps the body from leaning out of a curve.
//
// Travel of a wheel: 0 fully compressed … 1 at full extension (and 1 off the ground).
// Force = (left travel − right travel) × `AntiRoll`, added at each grounded wheel's mount
// along the wheel's up axis: −Force on the left, +Force on the right. A wheel off the
// ground gets no force, so two wheels in the air give none at all.
//
// The body pushed is that of the object tagged "Player", found once at start; without
// it, or without both wheels, the bar does nothing.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace limo {

class AntiRollWheels : public engine::Behaviour {
  LIMO_COMPONENT(AntiRollWheels, engine::Behaviour);

 public:
  engine::Ref<engine::WheelCollider> WheelL;
  engine::Ref<engine::WheelCollider> WheelR;
  /// Stiffness of the bar: newtons per unit of travel difference.
  float AntiRoll = 5000.0f;
  /// The rigid body of the object tagged "Player", found at start.
  engine::Ref<engine::Rigidbody> carRigidBody;

  /// 0 fully compressed … 1 at full extension; 1 while the wheel is off the ground.
  static float Travel(const engine::WheelCollider& wheel);

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace limo
