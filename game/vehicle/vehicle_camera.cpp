/*
 * Moves the camera around the player's vehicle, and also passes the driver's input to that vehicle
 * and draws its dashboard. Start finds the vehicle and its components. Each frame Update refreshes
 * the dashboard and places the camera in one of three ways: an orbit at the end point, a fixed
 * point on the vehicle, or the damped chase. FixedUpdate handles the steering that must advance
 * per physics step, easing the target that SteerButton stored. Switch chooses between chase and
 * fixed points, and carScript is the controller that input and dashboard share.
 */
#include "game/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "game/vehicle/police_lights.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/player_controller.h"
#include "game/progress/constants.h"
#include "game/vehicle/angle_smoothing.h"

namespace limo {

LIMO_REGISTER(VehicleCamera)

void VehicleCamera::Reflect(engine::TypeBuilder<VehicleCamera>& t) {
  t.Field("v_Control", &VehicleCamera::v_Control)
      .Field("backBtn", &VehicleCamera::backBtn)
      .Field("leftBtn", &VehicleCamera::leftBtn)
      .Field("rightBtn", &VehicleCamera::rightBtn)
      .Field("target", &VehicleCamera::target)
      .Field("smooth", &VehicleCamera::smooth)
      .Field("distance", &VehicleCamera::distance)
      .Field("height", &VehicleCamera::height)
      .Field("Angle", &VehicleCamera::Angle)
      .Field("cameraSwitchView", &VehicleCamera::cameraSwitchView)
      .Field("lineOfSightMask", &VehicleCamera::lineOfSightMask)
      .Field("CarUI", &VehicleCamera::CarUI)
      .Field("yVelocity", &VehicleCamera::yVelocity)
      .Field("xVelocity", &VehicleCamera::xVelocity)
      .Field("Switch", &VehicleCamera::Switch)
      .Field("gearst", &VehicleCamera::gearst)
      .Field("thisAngle", &VehicleCamera::thisAngle)
      .Field("restTime", &VehicleCamera::restTime)
      .Field("myRigidbody", &VehicleCamera::myRigidbody)
      .Field("carScript", &VehicleCamera::carScript)
      .Field("PLValue", &VehicleCamera::PLValue)
      .Field("isAnimate", &VehicleCamera::isAnimate)
      .Field("isEndingPoint", &VehicleCamera::isEndingPoint)
      .Field("myCam", &VehicleCamera::myCam)
      .Field("steerRelease", &VehicleCamera::steerRelease)
      .Field("steerGrip", &VehicleCamera::steerGrip)
      .Field("shakeMetres", &VehicleCamera::shakeMetres)
      .Field("shakeSeconds", &VehicleCamera::shakeSeconds)
      .Method("SteerButton", &VehicleCamera::SteerButton)
      .Method("Shake", &VehicleCamera::Shake)
      .Method("CarAccelForward", &VehicleCamera::CarAccelForward)
      .Method("CarAccelBack", &VehicleCamera::CarAccelBack)
      .Method("CarSteer", &VehicleCamera::CarSteer)
      .Method("CarSteerGyro", &VehicleCamera::CarSteerGyro)
      .Method("CarHandBrake", &VehicleCamera::CarHandBrake)
      .Method("CarShift", &VehicleCamera::CarShift)
      .Method("CameraSwitch", &VehicleCamera::CameraSwitch)
      .Method("PoliceLightSwitch", &VehicleCamera::PoliceLightSwitch)
      .Method("RestCar", &VehicleCamera::RestCar)
      .Method("SetButtonsPosition", &VehicleCamera::SetButtonsPosition)
      .Method("ShowCarUI", &VehicleCamera::ShowCarUI);
}

void VehicleCamera::CarUIClass::VisitFields(engine::FieldVisitor& v) {
  engine::VisitField(v, "tachometerNeedle", tachometerNeedle);
  engine::VisitField(v, "barShiftGUI", barShiftGUI);
  engine::VisitField(v, "speedText", speedText);
  engine::VisitField(v, "GearText", GearText);
}

void VehicleCamera::CarAccelForward(float amount) {
  if (carScript) carScript->gasInput = amount;
}

void VehicleCamera::CarAccelBack(float amount) {
  // Passed on with its sign; the keyboard path gives this same field values of 0 or below.
  if (carScript) carScript->brakeInput = amount;
}

void VehicleCamera::CarSteer(float amount) {
  // Takes effect without easing. FixedUpdate writes the same field when it reads the keyboard or
  // eases a button, and then replaces a value set here.
  if (carScript) carScript->steerInput = amount;
}

// Only stores the target; FixedUpdate moves the wheels towards it. A release is a call with 0, and
// buttonSteering_ stays set so that the return to centre is eased too.
void VehicleCamera::SteerButton(float amount) {
  steerTarget_ = engine::Clamp(amount, -1.0f, 1.0f);
  buttonSteering_ = true;
}

void VehicleCamera::CarSteerGyro() {
  if (world() == nullptr) return;
  // Stops FixedUpdate from writing the eased button value over the tilt reading.
  buttonSteering_ = false;
  CarSteer(engine::Input::Of(*world()).acceleration().x);
}

void VehicleCamera::CarHandBrake(bool HBrakeing) {
  if (carScript) carScript->handbrakeInput = HBrakeing;
}

void VehicleCamera::CarShift(bool Shifting) {
  if (carScript) carScript->boostInput = Shifting;
}

void VehicleCamera::CameraSwitch() { AdvanceSwitch(); }

// Restarts the full duration, so knocks in quick succession do not add up. The time runs down only
// in Chase.
void VehicleCamera::Shake() { shakeLeft_ = shakeSeconds; }

void VehicleCamera::PoliceLightSwitch() {
  PoliceLights* lights = target ? target->GetComponentInChildren<PoliceLights>() : nullptr;
  // Without lights on the vehicle PLValue stays as it was, so it does not drift from what is
  // shown.
  if (lights == nullptr) return;
  PLValue = PLValue == 0 ? 1 : 0;
  lights->SetLightsOn(PLValue == 1);
}

void VehicleCamera::RestCar() {
  // A repeat is ignored until Update has counted restTime down. MoveTowards lands on exactly 0,
  // which makes this exact comparison work.
  if (restTime != 0.0f) return;
  if (!myRigidbody) return;
  myRigidbody->AddForce(engine::Vec3::Up() * kResetForce, engine::ForceMode::Force);
  // Only the camera's yaw is kept: pitch and roll become 0, so the vehicle stands upright, facing
  // the way the view does.
  myRigidbody->transform().SetRotation(engine::Quat::Euler(0.0f, transform().eulerAngles().y, 0.0f));
  restTime = kResetCooldown;
}

// Applies the saved steering scheme to the controls. It runs from OnEnable as well as Start, so a
// scheme changed elsewhere is picked up at the next enabling.
void VehicleCamera::SetButtonsPosition() {
  const bool tilt = Constants::GetVehicleControl() == "tilt";
  v_Control = tilt ? vehicleConrtrol::TiltControl : vehicleConrtrol::ButtonsControl;
  if (leftBtn) leftBtn->SetActive(!tilt);
  if (rightBtn) rightBtn->SetActive(!tilt);
  if (backBtn) {
    engine::Vec3 place = backBtn->transform().localPosition();
    place.x = tilt ? kBackButtonXTilt : kBackButtonXButtons;
    backBtn->transform().SetLocalPosition(place);
  }
}

void VehicleCamera::ShowCarUI() {
  if (!carScript) return;
  const engine::VehicleController& car = *carScript;
  gearst = car.currentGear;
  // The cast drops the fraction, so 59.9 shows as 59.
  if (CarUI.speedText) CarUI.speedText->SetText(std::to_string(static_cast<int>(car.speed)));

  if (CarUI.GearText) {
    engine::Text& gear = *CarUI.GearText;
    // An automatic shows a direction only above speed 1: gear 2 at 0.5 reads N, gear 2 at 5 reads
    // 2, and gear 0 at 5 reads R. A manual ignores speed: gear 0 is reverse unless neutralGear is
    // set.
    const bool forward = car.automaticGear ? gearst > 0 && car.speed > 1.0f : !car.neutralGear && car.currentGear != 0;
    const bool reverse = car.automaticGear ? !forward && car.speed > 1.0f : !car.neutralGear && car.currentGear == 0;
    if (forward) {
      gear.SetColor(engine::Color::Green());
      gear.SetText(std::to_string(gearst));
    } else if (reverse) {
      gear.SetColor(engine::Color::Red());
      gear.SetText("R");
    } else {
      gear.SetColor(engine::Color::White());
      gear.SetText("N");
    }
  }

  // The dial centre is 3500 rpm (175 - 175 = 0), standstill gives -175, and from 5300 rpm the
  // needle rests at 90.
  thisAngle = engine::Clamp(car.engineRPM / 20.0f - 175.0f, -180.0f, 90.0f);
  if (CarUI.tachometerNeedle) CarUI.tachometerNeedle->transform().SetEulerAngles({0.0f, 0.0f, -thisAngle});
  if (CarUI.barShiftGUI) CarUI.barShiftGUI->transform().SetLocalScale({car.boost / 100.0f, 1.0f, 1.0f});
}

// Gives how far from the pivot the camera may stand: the full distance, or the distance to the
// first hit among the layers in lineOfSightMask.
float VehicleCamera::AdjustLineOfSight(engine::Vec3 pivot, engine::Vec3 direction) const {
  if (world() == nullptr) return distance;
  engine::RaycastHit hit;
  if (engine::PhysicsWorld::Of(*world()).Raycast(pivot, direction, distance, lineOfSightMask, hit)) {
    return hit.distance;
  }
  return distance;
}

void VehicleCamera::OnEnable() { SetButtonsPosition(); }

void VehicleCamera::Start() {
  // A player found in the world replaces the target set in the scene; without one the scene's
  // target stays.
  if (PlayerController* player = world()->FindObjectOfType<PlayerController>()) target = &player->gameObject();
  if (target) {
    carScript = target->GetComponent<engine::VehicleController>();
    myRigidbody = target->GetComponent<engine::Rigidbody>();
  }
  if (carScript) cameraSwitchView = carScript->cameraPoints;
  SetButtonsPosition();
}

namespace {

/// Under this the eased steering is taken as centred.
constexpr float kSteerSettled = 0.01f;

/// Metres between the mean front and mean rear wheel of `car` (front: ahead of its origin).
float Wheelbase(const engine::VehicleController& car) {
  // Averages the local z of the wheels on each side of the origin. Front wheels at 1.4 and rear
  // wheels at -1.3 give 2.7.
  float front = 0.0f, rear = 0.0f;
  int fronts = 0, rears = 0;
  for (const engine::WheelCollider* w : car.wheels()) {
    const float z = car.transform().InverseTransformPoint(w->transform().position()).z;
    if (z > 0.0f) {
      front += z;
      ++fronts;
    } else {
      rear += z;
      ++rears;
    }
  }
  // 0 means the length is unknown because one side has no wheels; SpeedLock then leaves the
  // steering unreduced.
  return fronts > 0 && rears > 0 ? front / fronts - rear / rears : 0.0f;
}

}  // namespace

// Returns the share of full steering, 0 to 1, that the tyres can use at the current speed. The
// caller must have checked carScript.
float VehicleCamera::SpeedLock() const {
  const engine::VehicleController& car = *carScript;
  const float v = std::fabs(car.forwardSpeed());
  // Near standstill the division by v * v below would blow up, and grip sets no limit there, so
  // full lock is allowed.
  if (wheelbase_ <= 0.0f || v < 1.0f) return 1.0f;
  // The controller's own lock at this speed, and the front-wheel angle at which a turn
  // of radius wheelbase / tan(angle) asks `steerGrip` of the tyres.
  const float range = engine::Lerp(car.maxSteerAngle, car.highSpeedSteerAngle,
                                   engine::Clamp01(car.speed / std::max(car.highSpeed, 1.0f)));
  // From v * v / radius = steerGrip. With steerGrip 8, wheelbase 2.7 and v 20, tan is 21.6 / 400 =
  // 0.054, about 3.1 degrees; against a range of 10 degrees the result is 0.31.
  const float gripAngle = std::atan(steerGrip * wheelbase_ / (v * v)) * engine::kRadToDeg;
  return range > 0.0f ? engine::Clamp01(gripAngle / range) : 1.0f;
}

void VehicleCamera::ReadKeyboard(engine::VehicleController& car) const {
  const engine::Input& input = engine::Input::Of(*world());
  const float vertical = input.GetAxis("Vertical");
  // One axis is split over two inputs: 0.6 gives gas 0.6 and brake 0, while -0.4 gives gas 0 and
  // brake -0.4.
  car.gasInput = std::max(vertical, 0.0f);
  car.brakeInput = std::min(vertical, 0.0f);
  car.steerInput = input.GetAxis("Horizontal");
  car.handbrakeInput = input.GetKey(engine::Key::Space);
  car.boostInput = input.GetKey(engine::Key::LeftShift);
}

void VehicleCamera::FixedUpdate() {
  // Without touchMode the keyboard rewrites all five inputs at each physics step, replacing
  // whatever the on-screen controls set.
  if (carScript && !carScript->touchMode) {
    ReadKeyboard(*carScript);
    return;
  }
  if (!buttonSteering_ || !carScript) return;
  if (!carScript->canControl) {
    // Taken from the player: a button held now is let go silently with its panel, so
    // the ease starts again from the centre when the car is handed back.
    steerTarget_ = steerEased_ = 0.0f;
    return;
  }
  // Measured on first use and kept; a result of 0 is tried again at the next step.
  if (wheelbase_ <= 0.0f) wheelbase_ = Wheelbase(*carScript);
  // The limit is applied to the target at every step, so a button held while the vehicle gains
  // speed gradually loses lock.
  const float target = steerTarget_ * SpeedLock();
  // True when moving further out on the same side. From 0.2 to 0.8 eases in; from 0.5 to -0.8 does
  // not, and first takes the release curve back through the centre.
  const bool easingIn = std::fabs(target) > std::fabs(steerEased_) && target * steerEased_ >= 0.0f;
  if (easingIn) {
    steerEased_ = engine::MoveTowards(steerEased_, target, engine::VehicleController::kSteerStep);
  } else {
    const float dt = engine::Time::fixedDeltaTime();
    // The gap shrinks by a fixed ratio for a given time. With steerRelease 0.1 and steps of 0.02
    // it keeps about 82 % per step: 1, 0.82, 0.67. The floor avoids dividing by zero.
    steerEased_ = target + (steerEased_ - target) * std::exp(-dt / std::max(steerRelease, 1e-3f));
    // The curve only approaches its target, so the last hundredth is closed in one go.
    if (std::fabs(steerEased_ - target) < kSteerSettled) steerEased_ = target;
  }
  CarSteer(steerEased_);
}

void VehicleCamera::Update() {
  const float dt = world()->time().deltaTime;
  // Comes before the early returns, so tilt keeps steering during an animation or the orbit.
  if (v_Control == vehicleConrtrol::TiltControl) CarSteerGyro();
  if (isEndingPoint) {
    Orbit(dt);
    // The car stands frozen during the orbit; the dashboard shows it standing rather
    // than the speed it arrived with.
    if (target) ShowCarUI();
    return;
  }
  if (isAnimate || !target) return;
  // Fetched again each frame, so a changed target brings its own controller.
  carScript = target->GetComponent<engine::VehicleController>();
  if (restTime != 0.0f) restTime = engine::MoveTowards(restTime, 0.0f, dt);
  ShowCarUI();
  const float speed = carScript ? carScript->speed : 0.0f;
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
    // Widens the view with speed: 60 degrees standing, 70 at 100, and 90 from 300 on.
    camera->fieldOfView = engine::Clamp(speed / 10.0f + 60.0f, 52.0f, 90.0f);
  }
  // Read before the view is chosen, so the new view shows in the same frame.
  if (engine::Input::Of(*world()).GetKeyDown(engine::Key::C)) AdvanceSwitch();
  if (Switch != 0) {
    FollowFixedPoint(dt);
    return;
  }
  Chase(dt);
}

void VehicleCamera::AdvanceSwitch() {
  ++Switch;
  // 0 is the chase view and 1 to n are the fixed points. With three points the order is 0, 1, 2,
  // 3, 0; with none it stays 0.
  if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void VehicleCamera::Orbit(float dt) {
  if (target) {
    // Turn about the world vertical through the vehicle: place and facing alike.
    const engine::Quat turn = engine::Quat::AngleAxis(kOrbitDegreesPerSecond * dt, engine::Vec3::Up());
    const engine::Vec3 pivot = target->transform().position();
    transform().SetPosition(pivot + turn * (transform().position() - pivot));
    transform().SetRotation(turn * transform().rotation());
  }
  if (myCam && myCam->fieldOfView != kOrbitKeptFieldOfView) {
    // Closes a share of the remaining gap each frame: 10 % at a dt of 0.02. The clamp prevents
    // overshoot on a long frame.
    myCam->fieldOfView = engine::Lerp(myCam->fieldOfView, kOrbitFieldOfView, engine::Clamp01(5.0f * dt));
  }
}

void VehicleCamera::FollowFixedPoint(float dt) {
  const int index = Switch - 1;
  if (index < 0 || index >= static_cast<int>(cameraSwitchView.size()) || !cameraSwitchView[index]) {
    engine::LogWarning("VehicleCamera: no fixed camera point " + std::to_string(Switch) + " of " +
                       std::to_string(cameraSwitchView.size()) + "; back to the chase camera");
    // Resetting Switch keeps the warning from repeating every frame, and Chase still places the
    // camera in this one.
    Switch = 0;
    Chase(dt);
    return;
  }
  const engine::Transform& point = cameraSwitchView[index]->transform();
  // The position is taken over at once, so the camera cannot lag behind a moving vehicle; only the
  // rotation is eased.
  transform().SetPosition(point.position());
  transform().SetRotation(Nlerp(transform().rotation(), point.rotation(), 5.0f * dt));
}

void VehicleCamera::Chase(float dt) {
  const engine::Vec3 car = target->transform().eulerAngles();
  const engine::Vec3 own = transform().eulerAngles();
  // xVelocity and yVelocity carry the damping from frame to frame, so each axis needs its own.
  // Roll stays 0, and the horizon stays level when the vehicle leans.
  const float pitch = SmoothDampAngle(own.x, car.x + Angle, xVelocity, smooth, dt);
  const float yaw = SmoothDampAngle(own.y, car.y, yVelocity, smooth, dt);
  transform().SetEulerAngles({pitch, yaw, 0.0f});
  // Uses the rotation just set, so the camera sits straight behind its own line of view.
  const engine::Vec3 direction = transform().rotation() * -engine::Vec3::Forward();
  const engine::Vec3 pivot = target->transform().position() + engine::Vec3::Up() * height;
  engine::Vec3 place = pivot + direction * AdjustLineOfSight(pivot, direction);
  if (shakeLeft_ > 0.0f && shakeSeconds > 0.0f) {
    // A fast wobble across and up the view, dying away: the same knock shakes alike.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // Fades linearly: with 0.2 metres over 0.5 seconds, 0.25 seconds left give 0.1.
    const float strength = shakeMetres * shakeLeft_ / shakeSeconds;
    const float phase = shakeLeft_ * 60.0f;
    place += (transform().right() * std::sin(phase * 1.3f) + engine::Vec3::Up() * std::sin(phase * 1.9f)) * strength;
  }
  // The place is built anew from the pivot each frame, so the shake offset never accumulates.
  transform().SetPosition(place);
}

}  // namespace limo
