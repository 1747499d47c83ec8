// An analogue speedometer needle. Each frame it shows the vehicle's forward speed,
// clamped to 0 … 62 or 63 (the top of the scale is drawn anew each frame, so a needle
// held against the stop trembles); rolling backwards shows 0.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Rigidbody;
}

namespace limo {

class SpeedoMeter : public engine::Behaviour {
  LIMO_COMPONENT(SpeedoMeter, engine::Behaviour);

 public:
  /// The top of the scale is this plus 0 or 1, metres per second.
  static constexpr int kTopSpeed = 62;

  /// Turned about its z axis: −carGoingspeed × speedMutlipler degrees, in world space.
  engine::Ref<engine::GameObject> needle;
  /// Degrees of needle per metre per second.
  float speedMutlipler = 0.0f;
  /// The forward speed shown last, after clamping, metres per second.
  float carGoingspeed = 0.0f;
  /// The vehicle's rigid body.
  engine::Ref<engine::Rigidbody> carRigidBody;

  /// Reads the speed and turns the needle (each frame).
  void UpdateSpeedoMeter();

  void Update() override;
};

}  // namespace limo
