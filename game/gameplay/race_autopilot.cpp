/*
 * Drives a car by writing its pedal and steering inputs once per physics step. Start copies the
 * course's racing line and measures the car; FixedUpdate then finds the nearest line point, steers
 * at a point further on, takes the lowest speed the bends ahead allow and passes the result to
 * Apply. The nearest index, the stuck timer and the reverse timer carry over from step to step.
 * RaceCourse::instance must be set before Start runs, otherwise the line stays empty and the car
 * is not driven.
 */
#include "game/gameplay/race_autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/waypoint_path.h"
#include "engine/physics/wheel_collider.h"
#include "game/gameplay/race_course.h"
#include "game/vehicle/arcade_car_input.h"

namespace limo {

LIMO_REGISTER(RaceAutopilot)
void RaceAutopilot::Reflect(engine::TypeBuilder<RaceAutopilot>& t) {
  t.Field("gripShare", &RaceAutopilot::gripShare)
      .Field("brakeDeceleration", &RaceAutopilot::brakeDeceleration)
      .Field("lookAhead", &RaceAutopilot::lookAhead)
      .Field("lookAheadPerSpeed", &RaceAutopilot::lookAheadPerSpeed)
      .Field("stuckSeconds", &RaceAutopilot::stuckSeconds)
      .Field("reverseSeconds", &RaceAutopilot::reverseSeconds);
}

namespace {

constexpr float kGravity = 9.81f;
/// Metres between the three points a bend's radius is measured through.
constexpr float kBendSpan = 8.0f;

// Ground distance only: height is ignored, so slopes do not lengthen the line.
float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Radius of the circle through three ground points; very large on a straight.
float Radius(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c) {
  const float ab = Flat(a, b), bc = Flat(b, c), ca = Flat(c, a);
  // Twice the area of the triangle, so the radius ab·bc·ca / (4·area) becomes the division by
  // 2·cross below. For (0,0), (1,1), (2,0) the sides are √2, √2 and 2 and cross is 2, giving 4 / 4
  // = 1.
  const float cross = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
  // Points in a line or on top of each other have almost no area; this avoids dividing by zero.
  if (cross < 1e-4f) return 1e6f;
  return ab * bc * ca / (2.0f * cross);
}

}  // namespace

void RaceAutopilot::Start() {
  controller_ = gameObject().GetComponent<engine::VehicleController>();
  body_ = gameObject().GetComponent<engine::Rigidbody>();
  // Otherwise the player's input component and this one would both write the same inputs.
  if (auto* input = gameObject().GetComponent<ArcadeCarInput>()) input->SetEnabled(false);
  if (controller_) {
    const std::vector<engine::WheelCollider*> wheels = controller_->wheels();
    // The first wheel's friction stands for all of them; without wheels the default grip stays.
    if (!wheels.empty()) grip_ = wheels.front()->friction;
    float front = -std::numeric_limits<float>::max(), back = std::numeric_limits<float>::max();
    for (const engine::WheelCollider* w : wheels) {
      const float z = w->transform().localPosition().z;
      front = std::max(front, z);
      back = std::min(back, z);
    }
    // The wheel base is the spread of the wheels along the car's length. With fewer than two
    // wheels there is no spread to measure, so the default is kept.
    if (wheels.size() >= 2) wheelBase_ = std::max(front - back, 1.0f);
  }
  line_.clear();
  along_.clear();
  if (const RaceCourse* course = RaceCourse::instance.get(); course != nullptr && course->racingLine) {
    const engine::WaypointPath& path = *course->racingLine;
    for (int i = 0; i < path.waypointCount(); ++i) {
      line_.push_back(path.Waypoint(i));
      // Running sum of ground distances: points 5 m and then 7 m apart give 0, 5, 12.
      along_.push_back(i == 0 ? 0.0f : along_.back() + Flat(line_[i - 1], line_[i]));
    }
  }
}

float RaceAutopilot::SafeSpeedAt(int index) const {
  const int n = static_cast<int>(line_.size());
  int before = index, after = index;
  while (before > 0 && along_[index] - along_[before] < kBendSpan) --before;
  while (after < n - 1 && along_[after] - along_[index] < kBendSpan) ++after;
  // Happens only at the first and last point, which have no neighbour on one side and so set no
  // limit.
  if (before == index || after == index) return std::numeric_limits<float>::max();
  const float radius = Radius(line_[before], line_[index], line_[after]);
  // Cornering needs v²/r, and the tyres give share × grip × g, so v = √(share·grip·g·r). With the
  // defaults 0.7 and 1.6 a 50 m bend allows about 23.4 m/s.
  return std::sqrt(gripShare * grip_ * kGravity * radius);
}

void RaceAutopilot::FixedUpdate() {
  engine::VehicleController* car = controller_.get();
  if (car == nullptr || line_.size() < 2) return;
  const float dt = world()->time().deltaTime;
  const engine::Vec3 at = transform().position();
  const float speed = car->forwardSpeed();

  // The nearest point, looked for a little behind and well ahead of the last one.
  const int n = static_cast<int>(line_.size());
  int best = nearest_;
  float bestDistance = std::numeric_limits<float>::max();
  // Searching only from 5 points behind to 39 ahead keeps the car from jumping to a distant part
  // of the line that happens to pass close by.
  for (int i = std::max(nearest_ - 5, 0); i < std::min(nearest_ + 40, n); ++i) {
    const float d = Flat(line_[i], at);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  nearest_ = best;

  // The nearest point is updated before this return, so it keeps following the car while it
  // reverses.
  if (reverseTimer_ > 0) {
    reverseTimer_ -= dt;
    Apply(0, -1, -car->steering);
    return;
  }

  // Steering: pure pursuit of the point `reach` metres on.
  const float reach = lookAhead + lookAheadPerSpeed * std::max(speed, 0.0f);
  int aim = nearest_;
  while (aim < n - 1 && along_[aim] - along_[nearest_] < reach) ++aim;
  const engine::Vec3 to = line_[aim] - at;
  const engine::Vec3 forward = transform().forward();
  // Angle from the car's heading to the aim. Heading (0,0,1) with the aim at (1,0,1) gives a cross
  // product of -1 and a dot product of 1, so -45°, a point to the right.
  const float bearing = std::atan2(forward.x * to.z - forward.z * to.x, forward.x * to.x + forward.z * to.z);
  // Positive to the right: the cross product above is positive to the left.
  const float wheelAngle =
      std::atan(2.0f * wheelBase_ * std::sin(-bearing) / std::max(Flat(line_[aim], at), 1.0f)) * 180.0f /
      std::numbers::pi_v<float>;
  const float range = engine::Lerp(car->maxSteerAngle, car->highSpeedSteerAngle,
                                   engine::Clamp01(car->speed / std::max(car->highSpeed, 1.0f)));
  // Turns degrees into the -1 to 1 input: 15° in a range of 30° gives 0.5. Angles beyond the range
  // become full lock.
  const float steer = std::clamp(wheelAngle / std::max(range, 1.0f), -1.0f, 1.0f);

  // Speed: the slowest of the bends ahead, each reached at the speed it allows.
  const float topSpeed = car->maxSpeed / engine::VehicleController::kSpeedFactor;
  // Stopping distance plus 20 m of margin: at 20 m/s and 7 m/s² that is 28.6 + 20 = 48.6 m. Bends
  // further off can still be braked for later.
  const float horizon = speed * speed / (2.0f * brakeDeceleration) + 20.0f;
  target_ = topSpeed;
  for (int i = nearest_; i < n && along_[i] - along_[nearest_] < horizon; ++i) {
    const float safe = SafeSpeedAt(i);
    const float distance = along_[i] - along_[nearest_];
    // The speed from which braking over this distance ends at the safe one: 10 m/s allowed 20 m
    // ahead gives √(100 + 280), about 19.5 m/s now. The end points' huge value squares to
    // infinity, which min passes over.
    target_ = std::min(target_, std::sqrt(safe * safe + 2.0f * brakeDeceleration * distance));
  }

  float gas = 0, brake = 0;
  if (speed < target_ - 0.5f) {
    gas = 1;
  } else if (speed > target_ + 1.0f && speed > 3.0f) {
    // The reversing phase uses this same brake input of -1, so it is withheld at 3 m/s and below.
    // Between 0.5 under and 1 over the target, light gas holds the speed without switching back
    // and forth.
    brake = -1;
  } else {
    gas = 0.3f;
  }
  // No headway while pressing on: back off with the wheels turned the other way.
  stuckTimer_ = gas > 0 && std::fabs(speed) < 1.0f ? stuckTimer_ + dt : 0.0f;
  if (stuckTimer_ > stuckSeconds) {
    stuckTimer_ = 0;
    // Reversing begins on the next step; this one still applies the gas chosen above.
    reverseTimer_ = reverseSeconds;
  }
  Apply(gas, brake, steer);
}

void RaceAutopilot::Apply(float gas, float brake, float steer) {
  engine::VehicleController* car = controller_.get();
  car->gasInput = gas;
  car->brakeInput = brake;
  car->steerInput = steer;
  car->handbrakeInput = false;
}

}  // namespace limo
