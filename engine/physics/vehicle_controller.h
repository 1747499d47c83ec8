// The wheeled-vehicle controller: pedals, steering, hand brake and boost in; engine,
// gears and wheel torques out. It sits next to the vehicle's Rigidbody and drives the
// WheelColliders on its child objects (wheels ahead of the object's origin steer).
//
// Each physics step (FixedUpdate), in order:
//   1. the inputs are taken as the vehicle's driver wrote them (the player's cockpit,
//      an arcade car's input, the autopilot); the controller reads no device itself;
//   2. while `canControl` is false every input is cleared;
//   3. the accelerator input: `gasInput` when it is not 0, else `brakeInput`;
//   4. `steering` moves towards `steerInput` (clamped to −1 … +1) by at most 0.07;
//   5. a positive accelerator drives forward; a negative one brakes while the vehicle
//      still rolls forward and, once it is nearly stopped, selects reverse and drives
//      backwards (and the other way round for the forward pedal while reversing);
//   6. automatic gears shift by engine revolutions; boost spends the reserve for more
//      torque while the forward pedal is down, and refills slowly once it is released;
//   7. torques and steer angles go to the wheels; air drag and downforce to the body.
// `speed` is the body's velocity magnitude times 2.7, refreshed each step and each frame.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
class WheelCollider;

/// Which wheels the engine drives.
enum class DriveWheels { Rear, Front, All };

template <>
struct EnumNames<DriveWheels> {
  static constexpr std::string_view names[] = {"Rear", "Front", "All"};
};

class VehicleController : public Behaviour {
  LIMO_COMPONENT(VehicleController, Behaviour);

 public:
  /// Speed is reported as the velocity magnitude (m/s) times this.
  static constexpr float kSpeedFactor = 2.7f;
  /// Largest change of `steering` per physics step.
  static constexpr float kSteerStep = 0.07f;

  // --- Inputs ---
  /// Forward pedal, 0 … 1.
  float gasInput = 0.0f;
  /// Reverse pedal: negative (down to −1) while held.
  float brakeInput = 0.0f;
  /// −1 (left) … +1 (right).
  float steerInput = 0.0f;
  bool handbrakeInput = false;
  bool boostInput = false;
  /// How the player's cockpit fills the fields above: from the on-screen controls (and
  /// the keys that press them), or, when false, straight from the keyboard.
  bool touchMode = true;
  /// While false, every input is cleared each step (the vehicle is taken from the player).
  bool canControl = true;
  /// The controller shifts forward gears by itself; otherwise ShiftUp / ShiftDown do.
  bool automaticGear = true;
  /// Fixed camera positions placed on the vehicle model.
  std::vector<Ref<GameObject>> cameraPoints;

  // --- Engine, gears, brakes, steering (tuned for a heavy limousine) ---
  /// Peak engine torque, newton-metres.
  float maxEngineTorque = 600.0f;
  float idleRPM = 900.0f;
  /// Rev limiter: no torque above this.
  float maxRPM = 6500.0f;
  float shiftUpRPM = 5800.0f;
  float shiftDownRPM = 2500.0f;
  /// Forward gear ratios, first gear first.
  std::vector<float> gearRatios{3.6f, 2.2f, 1.5f, 1.1f, 0.85f};
  float reverseRatio = 3.4f;
  float finalDrive = 3.7f;
  /// Seconds without drive while a gear changes.
  float shiftTime = 0.25f;
  DriveWheels drive = DriveWheels::Rear;
  /// Top speeds in `speed` units.
  float maxSpeed = 160.0f;
  float maxReverseSpeed = 40.0f;
  /// Newton-metres per wheel at full pedal.
  float brakeTorque = 2200.0f;
  /// Newton-metres per rear wheel.
  float handbrakeTorque = 6000.0f;
  /// Newton-metres per wheel while no pedal is down (engine braking).
  float engineBrakeTorque = 150.0f;
  /// Metres per second under which a pedal against the motion selects the other
  /// direction instead of braking.
  float stopSpeed = 1.5f;
  /// Degrees of front-wheel turn at full steering when slow, and at `highSpeed` and over.
  float maxSteerAngle = 35.0f;
  float highSpeedSteerAngle = 10.0f;
  /// In `speed` units.
  float highSpeed = 120.0f;
  /// Newtons per (m/s)²: against the motion, and down along the body's −Y.
  float airDrag = 0.8f;
  float downforce = 2.0f;
  /// Drive torque multiplier while boosting.
  float boostMultiplier = 1.6f;
  /// Reserve units per second spent while boosting, and regained while boost is not asked for.
  float boostDrainRate = 25.0f;
  float boostRefillRate = 4.0f;

  // --- State ---
  /// Velocity magnitude × 2.7, at least 0.
  float speed = 0.0f;
  float engineRPM = 0.0f;
  /// 0 is reverse or neutral, 1 and up are forward gears.
  int currentGear = 0;
  /// In neutral (gear 0 without reverse).
  bool neutralGear = true;
  /// A gear change is under way.
  bool changingGear = false;
  /// Boost reserve, 0 … 100.
  float boost = 100.0f;
  /// Boost is being spent this step.
  bool boosting = false;
  /// −1 … +1, follows `steerInput`.
  float steering = 0.0f;
  /// The accelerator input of the last step, −1 … +1.
  float accelerator = 0.0f;

  /// Manual gears: one gear up (reverse → neutral → 1 → 2 …) or down.
  void ShiftUp();
  void ShiftDown();
  /// Velocity along the vehicle's forward axis, m/s (negative when rolling backwards).
  float forwardSpeed() const;
  /// The wheels found on the vehicle, in hierarchy order.
  std::vector<WheelCollider*> wheels() const;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void FindWheels();
  bool InReverse() const { return currentGear == 0 && !neutralGear; }
  void SelectGear(int gear);
  void SelectReverse();
  void BeginShift(int gear);
  float EngineTorque(float rpm) const;
  float DrivenWheelRPM() const;
  bool Driven(bool front) const;

  Ref<Rigidbody> body_;
  std::vector<Ref<WheelCollider>> wheels_;
  std::vector<bool> front_;
  int shiftTarget_ = 0;
  float shiftTimer_ = 0.0f;
};

}  // namespace engine
