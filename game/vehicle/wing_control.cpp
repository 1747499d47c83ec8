/*
 * Turns a part between two rotations, choosing the goal afresh each frame, so flipping `liftWings`
 * midway turns it back from where it stands.
 */
#include "game/vehicle/wing_control.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace limo {

LIMO_REGISTER(wingControl)

void wingControl::Reflect(engine::TypeBuilder<wingControl>& t) {
  t.Field("targetRotationAngle", &wingControl::targetRotationAngle)
      .Field("originalRotationAngle", &wingControl::originalRotationAngle)
      .Field("liftSpeed", &wingControl::liftSpeed)
      .Field("liftWings", &wingControl::liftWings);
}

void wingControl::Update() {
  const engine::Quat wanted = engine::Quat::Euler(liftWings ? targetRotationAngle : originalRotationAngle);
  const float share = world()->time().deltaTime * liftSpeed;
  // At 60 frames per second and a `liftSpeed` of 2 the share is 1/30 of the angle still left.
  transform().SetLocalRotation(engine::Slerp(transform().localRotation(), wanted, share));
}

}  // namespace limo
