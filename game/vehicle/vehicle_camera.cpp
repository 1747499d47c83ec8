#include "game/vehicle/vehicle_camera.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "game/vehicle/police_lights.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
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
  if (carScript) carScript->brakeInput = amount;
}

void VehicleCamera::CarSteer(float amount) {
  if (carScript) carScript->steerInput = amount;
}

void VehicleCamera::CarSteerGyro() {
  if (world() != nullptr) CarSteer(engine::Input::Of(*world()).acceleration().x);
}

void VehicleCamera::CarHandBrake(bool HBrakeing) {
  if (carScript) carScript->handbrakeInput = HBrakeing;
}

void VehicleCamera::CarShift(bool Shifting) {
  if (carScript) carScript->boostInput = Shifting;
}

void VehicleCamera::CameraSwitch() { AdvanceSwitch(); }

void VehicleCamera::PoliceLightSwitch() {
  PoliceLights* lights = target ? target->GetComponentInChildren<PoliceLights>() : nullptr;
  if (lights == nullptr) return;
  PLValue = PLValue == 0 ? 1 : 0;
  lights->SetLightsOn(PLValue == 1);
}

void VehicleCamera::RestCar() {
  if (restTime != 0.0f) return;
  if (!myRigidbody) return;
  myRigidbody->AddForce(engine::Vec3::Up() * kResetForce, engine::ForceMode::Force);
  myRigidbody->transform().SetRotation(engine::Quat::Euler(0.0f, transform().eulerAngles().y, 0.0f));
  restTime = kResetCooldown;
}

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
  if (CarUI.speedText) CarUI.speedText->SetText(std::to_string(static_cast<int>(car.speed)));

  if (CarUI.GearText) {
    engine::Text& gear = *CarUI.GearText;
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

  thisAngle = engine::Clamp(car.engineRPM / 20.0f - 175.0f, -180.0f, 90.0f);
  if (CarUI.tachometerNeedle) CarUI.tachometerNeedle->transform().SetEulerAngles({0.0f, 0.0f, -thisAngle});
  if (CarUI.barShiftGUI) CarUI.barShiftGUI->transform().SetLocalScale({car.boost / 100.0f, 1.0f, 1.0f});
}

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
  if (PlayerController* player = world()->FindObjectOfType<PlayerController>()) target = &player->gameObject();
  if (target) {
    carScript = target->GetComponent<engine::VehicleController>();
    myRigidbody = target->GetComponent<engine::Rigidbody>();
  }
  if (carScript) cameraSwitchView = carScript->cameraPoints;
  SetButtonsPosition();
}

void VehicleCamera::Update() {
  const float dt = world()->time().deltaTime;
  if (v_Control == vehicleConrtrol::TiltControl) CarSteerGyro();
  if (isEndingPoint) {
    Orbit(dt);
    // The car stands frozen during the orbit; the dashboard shows it standing rather
    // than the speed it arrived with.
    if (target) ShowCarUI();
    return;
  }
  if (isAnimate || !target) return;
  carScript = target->GetComponent<engine::VehicleController>();
  if (restTime != 0.0f) restTime = engine::MoveTowards(restTime, 0.0f, dt);
  ShowCarUI();
  const float speed = carScript ? carScript->speed : 0.0f;
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
    camera->fieldOfView = engine::Clamp(speed / 10.0f + 60.0f, 52.0f, 90.0f);
  }
  if (engine::Input::Of(*world()).GetKeyDown(engine::Key::C)) AdvanceSwitch();
  if (Switch != 0) {
    FollowFixedPoint(dt);
    return;
  }
  Chase(dt);
}

void VehicleCamera::AdvanceSwitch() {
  ++Switch;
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
    myCam->fieldOfView = engine::Lerp(myCam->fieldOfView, kOrbitFieldOfView, engine::Clamp01(5.0f * dt));
  }
}

void VehicleCamera::FollowFixedPoint(float dt) {
  const int index = Switch - 1;
  if (index < 0 || index >= static_cast<int>(cameraSwitchView.size()) || !cameraSwitchView[index]) {
    engine::LogWarning("VehicleCamera: no fixed camera point " + std::to_string(Switch) + " of " +
                       std::to_string(cameraSwitchView.size()) + "; back to the chase camera");
    Switch = 0;
    Chase(dt);
    return;
  }
  const engine::Transform& point = cameraSwitchView[index]->transform();
  transform().SetPosition(point.position());
  transform().SetRotation(Nlerp(transform().rotation(), point.rotation(), 5.0f * dt));
}

void VehicleCamera::Chase(float dt) {
  const engine::Vec3 car = target->transform().eulerAngles();
  const engine::Vec3 own = transform().eulerAngles();
  const float pitch = SmoothDampAngle(own.x, car.x + Angle, xVelocity, smooth, dt);
  const float yaw = SmoothDampAngle(own.y, car.y, yVelocity, smooth, dt);
  transform().SetEulerAngles({pitch, yaw, 0.0f});
  const engine::Vec3 direction = transform().rotation() * -engine::Vec3::Forward();
  const engine::Vec3 pivot = target->transform().position() + engine::Vec3::Up() * height;
  transform().SetPosition(pivot + direction * AdjustLineOfSight(pivot, direction));
}

}  // namespace limo
