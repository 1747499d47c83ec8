#include "game/vehicle/vehicle_camera.h"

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
      .Field("Switch", &VehicleCamera::Switch)
      .Field("isAnimate", &VehicleCamera::isAnimate)
      .Field("isEndingPoint", &VehicleCamera::isEndingPoint)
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

void VehicleCamera::CarUIClass::VisitFields(engine::FieldVisitor&) {}

void VehicleCamera::CarAccelForward(float) {}
void VehicleCamera::CarAccelBack(float) {}
void VehicleCamera::CarSteer(float) {}
void VehicleCamera::CarSteerGyro() {}
void VehicleCamera::CarHandBrake(bool) {}
void VehicleCamera::CarShift(bool) {}
void VehicleCamera::CameraSwitch() { AdvanceSwitch(); }
void VehicleCamera::PoliceLightSwitch() {}
void VehicleCamera::RestCar() {}
void VehicleCamera::SetButtonsPosition() {}
void VehicleCamera::ShowCarUI() {}
float VehicleCamera::AdjustLineOfSight(engine::Vec3, engine::Vec3) const { return distance; }

void VehicleCamera::OnEnable() {}
void VehicleCamera::Start() {}
void VehicleCamera::Update() {}

void VehicleCamera::AdvanceSwitch() {
  ++Switch;
  if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}
void VehicleCamera::Orbit(float) {}
void VehicleCamera::FollowFixedPoint(float) {}
void VehicleCamera::Chase(float) {}

}  // namespace limo
