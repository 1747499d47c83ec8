// A driver for an arcade car in a race: added to the car to finish the race headless or
// in a demonstration. It takes the pedals and the steering from the player's input
// (which it disables) and follows the course's racing line:
//   - it steers towards a point of the line ahead of the car (further at speed), by the
//     wheel angle that turns the car onto it, in the car's steering range at its speed;
//   - it plans its speed from the bends ahead: each point of the line allows the speed at
//     which the tyres hold its curve, and the car brakes in time to reach each at that
//     speed (planned with `brakeDeceleration`), never above the car's own top speed;
//   - when it makes no headway for `stuckSeconds` it reverses for `reverseSeconds`.
// No wall clock and no random numbers: the same race gives the same drive.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Rigidbody;
class VehicleController;
}  // namespace engine

namespace limo {

class RaceAutopilot : public engine::Behaviour {
  LIMO_COMPONENT(RaceAutopilot, engine::Behaviour);

 public:
  /// Share of the tyres' grip it corners on.
  float gripShare = 0.7f;
  /// Deceleration its braking is planned with, m/s².
  float brakeDeceleration = 7.0f;
  /// Metres of look-ahead at a standstill, and more per m/s of speed.
  float lookAhead = 6.0f;
  float lookAheadPerSpeed = 0.35f;
  float stuckSeconds = 2.0f;
  float reverseSeconds = 1.2f;

  void Start() override;
  void FixedUpdate() override;

  /// The speed it aims for now, m/s.
  float targetSpeed() const { return target_; }
  /// Index of the racing line's point nearest the car.
  int nearest() const { return nearest_; }

 private:
  float SafeSpeedAt(int index) const;
  void Apply(float gas, float brake, float steer);

  engine::Ref<engine::VehicleController> controller_;
  engine::Ref<engine::Rigidbody> body_;
  std::vector<engine::Vec3> line_;
  /// Metres along the line at each point.
  std::vector<float> along_;
  float grip_ = 1.6f;
  float wheelBase_ = 2.6f;
  int nearest_ = 0;
  float target_ = 0;
  float stuckTimer_ = 0;
  float reverseTimer_ = 0;
};

}  // namespace limo
