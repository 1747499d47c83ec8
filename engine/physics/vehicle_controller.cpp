/*
 * Turns pedal, steering, hand brake and boost inputs into wheel torques, steer angles and air
 * forces, once per physics step. FixedUpdate settles direction and pedals first, then gear, engine
 * revolutions and boost, and last the wheels, since each stage uses the results of the one before.
 * The manual shift methods and the automatic gearbox share the same gear state and shift timer.
 * FindWheels fills wheels_ and front_ together, and the two must stay matched by index.
 */
#include "engine/physics/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

LIMO_REGISTER(VehicleController)

void VehicleController::Reflect(TypeBuilder<VehicleController>& t) {
  t.Field("gasInput", &VehicleController::gasInput)
      .Field("brakeInput", &VehicleController::brakeInput)
      .Field("steerInput", &VehicleController::steerInput)
      .Field("handbrakeInput", &VehicleController::handbrakeInput)
      .Field("boostInput", &VehicleController::boostInput)
      .Field("touchMode", &VehicleController::touchMode)
      .Field("canControl", &VehicleController::canControl)
      .Field("automaticGear", &VehicleController::automaticGear)
      .Field("cameraPoints", &VehicleController::cameraPoints)
      .Field("maxEngineTorque", &VehicleController::maxEngineTorque)
      .Field("idleRPM", &VehicleController::idleRPM)
      .Field("maxRPM", &VehicleController::maxRPM)
      .Field("shiftUpRPM", &VehicleController::shiftUpRPM)
      .Field("shiftDownRPM", &VehicleController::shiftDownRPM)
      .Field("gearRatios", &VehicleController::gearRatios)
      .Field("reverseRatio", &VehicleController::reverseRatio)
      .Field("finalDrive", &VehicleController::finalDrive)
      .Field("shiftTime", &VehicleController::shiftTime)
      .Field("drive", &VehicleController::drive)
      .Field("maxSpeed", &VehicleController::maxSpeed)
      .Field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
      .Field("brakeTorque", &VehicleController::brakeTorque)
      .Field("handbrakeTorque", &VehicleController::handbrakeTorque)
      .Field("engineBrakeTorque", &VehicleController::engineBrakeTorque)
      .Field("stopSpeed", &VehicleController::stopSpeed)
      .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
      .Field("highSpeed", &VehicleController::highSpeed)
      .Field("airDrag", &VehicleController::airDrag)
      .Field("downforce", &VehicleController::downforce)
      .Field("boostMultiplier", &VehicleController::boostMultiplier)
      .Field("boostDrainRate", &VehicleController::boostDrainRate)
      .Field("boostRefillRate", &VehicleController::boostRefillRate)
      .Field("boost", &VehicleController::boost)
      .Method("ShiftUp", &VehicleController::ShiftUp)
      .Method("ShiftDown", &VehicleController::ShiftDown);
}

void VehicleController::Start() { FindWheels(); }

void VehicleController::FindWheels() {
  body_ = gameObject().GetComponent<Rigidbody>();
  wheels_.clear();
  front_.clear();
  for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
    wheels_.emplace_back(w);
    // Front or rear is fixed at search time from the wheel's place in the vehicle's own axes; a
    // wheel exactly level with the origin counts as rear.
    front_.push_back(transform().InverseTransformPoint(w->transform().position()).z > 0);
  }
}

std::vector<WheelCollider*> VehicleController::wheels() const {
  std::vector<WheelCollider*> out;
  for (const auto& w : wheels_) {
    if (WheelCollider* p = w.get()) out.push_back(p);
  }
  return out;
}

float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = body_.get();
  return rb != nullptr ? Dot(rb->velocity, transform().forward()) : 0.0f;
}

bool VehicleController::Driven(bool front) const {
  // With Rear, the inner comparison is false, so it equals `front` just for rear wheels.
  return drive == DriveWheels::All || (drive == DriveWheels::Front) == front;
}

float VehicleController::DrivenWheelRPM() const {
  float sum = 0;
  int n = 0;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const WheelCollider* w = wheels_[i].get();
    if (w == nullptr || !Driven(front_[i])) continue;
    // The magnitude is summed so that reversing also gives positive engine revolutions.
    sum += std::fabs(w->rpm);
    ++n;
  }
  return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

float VehicleController::EngineTorque(float rpm) const {
  if (rpm >= maxRPM) return 0.0f;
  // A broad curve: three quarters of the peak at idle, the peak in the middle of the band.
  float band = Clamp01((rpm - idleRPM) / std::max(maxRPM - idleRPM, 1.0f));
  // With the defaults this gives 450 at 900 rpm, 600 at 3700 and nearly 450 again just below 6500,
  // where the limiter cuts it to zero.
  return maxEngineTorque * (0.75f + 0.25f * std::sin(kPi * band));
}

void VehicleController::SelectGear(int gear) {
  currentGear = gear;
  neutralGear = gear == 0;
  changingGear = false;
  shiftTimer_ = 0;
}

// Reverse shares gear 0 with neutral and differs only in neutralGear, so both fields must be set
// together.
void VehicleController::SelectReverse() {
  currentGear = 0;
  neutralGear = false;
  changingGear = false;
  shiftTimer_ = 0;
}

// The old gear stays in currentGear until FixedUpdate runs the timer out. A second ShiftUp
// meanwhile therefore aims at the same gear and restarts the wait.
void VehicleController::BeginShift(int gear) {
  changingGear = true;
  shiftTarget_ = gear;
  shiftTimer_ = shiftTime;
}

void VehicleController::ShiftUp() {
  if (InReverse()) {
    SelectGear(0);
  } else if (currentGear < static_cast<int>(gearRatios.size())) {
    if (neutralGear) {
      SelectGear(1);
    } else {
      BeginShift(currentGear + 1);
    }
  }
}

void VehicleController::ShiftDown() {
  if (neutralGear) {
    SelectReverse();
  } else if (currentGear == 1) {
    SelectGear(0);
  } else if (currentGear > 1) {
    BeginShift(currentGear - 1);
  }
}

void VehicleController::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  // A wheel reference that has gone empty forces a new search, which keeps the driven count below
  // right.
  bool lostWheel = std::any_of(wheels_.begin(), wheels_.end(), [](const auto& w) { return !w; });
  if (!body_ || lostWheel) FindWheels();
  Rigidbody* rb = body_.get();
  if (rb == nullptr) return;
  speed = rb->velocity.Length() * kSpeedFactor;

  if (!canControl) {
    gasInput = brakeInput = steerInput = 0.0f;
    handbrakeInput = boostInput = false;
  }
  accelerator = Clamp(gasInput != 0.0f ? gasInput : brakeInput, -1.0f, 1.0f);
  // From centre to full lock takes 15 steps, as 1 / 0.07 is about 14.3.
  steering = MoveTowards(steering, Clamp(steerInput, -1.0f, 1.0f), kSteerStep);

  // Direction and pedals.
  float along = forwardSpeed();
  float throttle = 0.0f;
  float brake = 0.0f;
  if (accelerator > 0) {
    if (InReverse() && along < -stopSpeed) {
      brake = accelerator;
    } else {
      // In manual mode neutral is kept, so the pedal only revs the engine; reverse gives way to
      // first gear in both modes.
      if (InReverse() || (automaticGear && neutralGear)) SelectGear(1);
      throttle = accelerator;
    }
  } else if (accelerator < 0) {
    if (!InReverse() && along > stopSpeed) {
      brake = -accelerator;
    } else {
      // Selecting a gear directly also cancels a shift that was under way.
      if (!InReverse()) SelectReverse();
      throttle = -accelerator;
    }
  }

  // Gear changes.
  if (changingGear) {
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0) SelectGear(shiftTarget_);
  }
  int gears = static_cast<int>(gearRatios.size());
  // This range test guards the gearRatios lookup, as currentGear is public and the list can be
  // shortened.
  bool forwardGear = currentGear >= 1 && currentGear <= gears;
  float ratio = InReverse() ? reverseRatio : (forwardGear ? gearRatios[currentGear - 1] : 0.0f);
  bool clutched = ratio != 0.0f && !changingGear;
  // In first gear, wheels at 300 rpm ask for 300 × 3.6 × 3.7 = 3996 rpm. Unclutched, full throttle
  // aims for 900 + 5600 × 0.8 = 5380.
  float engineTarget = clutched ? std::max(idleRPM, DrivenWheelRPM() * ratio * finalDrive)
                                : idleRPM + throttle * (maxRPM - idleRPM) * 0.8f;
  engineRPM = MoveTowards(engineRPM, std::min(engineTarget, maxRPM), 20000.0f * dt);
  if (automaticGear && forwardGear && !changingGear) {
    // The two thresholds must lie further apart than a gear step, or the box would hunt: leaving
    // first at 5800 lands near 3544 in second, well above 2500.
    if (engineRPM > shiftUpRPM && currentGear < gears) {
      BeginShift(currentGear + 1);
    } else if (engineRPM < shiftDownRPM && currentGear > 1) {
      BeginShift(currentGear - 1);
    }
  }

  // Boost.
  boosting = boostInput && boost > 0 && throttle > 0 && forwardGear && !rb->isKinematic;
  // An empty reserve does not refill while boost is still asked for.
  float change = boosting ? -boostDrainRate : (boostInput ? 0.0f : boostRefillRate);
  // At the default rates a full reserve lasts 4 seconds and takes 25 to refill.
  boost = Clamp(boost + change * dt, 0.0f, 100.0f);

  // Torques at the wheels.
  float topSpeed = (InReverse() ? maxReverseSpeed : maxSpeed) / kSpeedFactor;
  // The default 160 is about 59.3 m/s, or 68.1 with boost.
  bool underTop = std::fabs(along) < topSpeed * (boosting ? 1.15f : 1.0f);
  float wheelTorque = 0.0f;
  // changingGear is tested again because a shift may have begun just above, after `clutched` was
  // worked out.
  if (clutched && !changingGear && underTop && throttle > 0) {
    wheelTorque = EngineTorque(engineRPM) * ratio * finalDrive * throttle * (boosting ? boostMultiplier : 1.0f);
    if (InReverse()) wheelTorque = -wheelTorque;
  }
  int driven = 0;
  for (std::size_t i = 0; i < wheels_.size(); ++i) driven += Driven(front_[i]) ? 1 : 0;
  // At speed 60, half of highSpeed, the range is 22.5 degrees.
  float steerRange = Lerp(maxSteerAngle, highSpeedSteerAngle, Clamp01(speed / std::max(highSpeed, 1.0f)));
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].get();
    if (w == nullptr) continue;
    bool rear = !front_[i];
    bool held = handbrakeInput && rear;
    // The torque is split evenly. A wheel held by the hand brake still counts in `driven`, so its
    // share is dropped, not passed to the others.
    w->motorTorque = Driven(front_[i]) && driven > 0 && !held && brake == 0.0f ? wheelTorque / driven : 0.0f;
    float coast = throttle == 0.0f && brake == 0.0f ? engineBrakeTorque : 0.0f;
    w->brakeTorque = brake * brakeTorque + coast + (held ? handbrakeTorque : 0.0f);
    w->steerAngle = front_[i] ? steering * steerRange : 0.0f;
  }

  // The air: drag against the motion, downforce pressing the tyres onto the road.
  Vec3 v = rb->velocity;
  float v2 = v.SqrLength();
  // Multiplying v by its own length makes the drag grow with the square: at 20 m/s it is 320 N,
  // with 800 N of downforce.
  rb->AddForce(v * (-airDrag * std::sqrt(v2)));
  rb->AddForce(transform().up() * (-downforce * v2));
}

void VehicleController::Update() {
  if (const Rigidbody* rb = body_.get()) speed = rb->velocity.Length() * kSpeedFactor;
}

}  // namespace engine
