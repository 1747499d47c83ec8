/*
 * Derives one signed forward speed from the vehicle's rigid body and feeds it to two displays, a
 * needle that stops at the top of its scale and a figure that does not. Either display may be
 * unset, and without a rigid body both keep their last state.
 */
#include "game/vehicle/speedo_meter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"

namespace limo {

LIMO_REGISTER(SpeedoMeter)

void SpeedoMeter::Reflect(engine::TypeBuilder<SpeedoMeter>& t) {
  t.Field("needle", &SpeedoMeter::needle)
      .Field("speedMutlipler", &SpeedoMeter::speedMutlipler)
      .Field("carGoingspeed", &SpeedoMeter::carGoingspeed)
      .Field("carRigidBody", &SpeedoMeter::carRigidBody)
      .Field("speedText", &SpeedoMeter::speedText)
      .Method("UpdateSpeedoMeter", &SpeedoMeter::UpdateSpeedoMeter);
}

void SpeedoMeter::Update() { UpdateSpeedoMeter(); }

void SpeedoMeter::UpdateSpeedoMeter() {
  if (!carRigidBody) return;
  // The projection onto the vehicle's forward axis leaves out sideways sliding and falling, and is
  // negative in reverse.
  const float forward = engine::Dot(carRigidBody->velocity, carRigidBody->transform().forward());
  const float top = static_cast<float>(kTopSpeed + world()->random().Range(0, 1));
  carGoingspeed = engine::Clamp(forward, 0.0f, top);
  if (needle) needle->transform().SetEulerAngles({0.0f, 0.0f, -carGoingspeed * speedMutlipler});
  // Uses the unclamped speed: 70 m/s reads 252.
  if (speedText) speedText->SetText(std::to_string(std::lround(std::max(forward, 0.0f) * kKmhPerMs)));
}

}  // namespace limo
