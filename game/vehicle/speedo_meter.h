// An analogue speedometer needle. Each frame it shows the vehicle's forward speed,
// clamped to 0 … 62 or 63 (the top of the scale is drawn anew each frame, so a needle
// held against the stop trembles); rolling backwards shows 0. Beside it a figure may
// read the same forward speed in whole km/h, past the needle's stop too.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Rigidbody;
class Text;
}

namespace limo {

class SpeedoMeter : public engine::Behaviour {
  LIMO_COMPONENT(SpeedoMeter, engine::Behaviour);

 public:
  /// The top of the scale is this plus 0 or 1, metres per second.
  static constexpr int kTopSpeed = 62;
  /// km/h per metre per second.
  static constexpr float kKmhPerMs = 3.6f;

  /// Turned about its z axis: −carGoingspeed × speedMutlipler degrees, in world space.
  engine::Ref<engine::GameObject> needle;
  /// Degrees of needle per metre per second.
  float speedMutlipler = 0.0f;
  /// The forward speed shown last, after clamping, metres per second.
  float carGoingspeed = 0.0f;
  /// The vehicle's rigid body.
  engine::Ref<engine::Rigidbody> carRigidBody;
  /// Optional: reads the forward speed in whole km/h (0 rolling backwards).
  engine::Ref<engine::Text> speedText;

  /// Reads the speed, turns the needle and writes the figure (each frame).
  void UpdateSpeedoMeter();

  void Update() override;
};

}  // namespace limo
