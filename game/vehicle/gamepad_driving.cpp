/*
 * Forwards the controller's triggers and stick to the VehicleCamera and rumbles when its target
 * loses health. The previous frame's readings are kept so that a return to zero is sent once, and
 * WatchHealth compares health in the same way.
 */
#include "game/vehicle/gamepad_driving.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/resources/health_manager.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

LIMO_REGISTER(GamepadDriving)
void GamepadDriving::Reflect(engine::TypeBuilder<GamepadDriving>& t) { t.Field("cockpit", &GamepadDriving::cockpit); }

void GamepadDriving::Start() {
  if (!cockpit) cockpit = gameObject().GetComponent<VehicleCamera>();
  if (!cockpit) cockpit = world()->FindObjectOfType<VehicleCamera>();
}

void GamepadDriving::Update() {
  WatchHealth();
  const engine::Input& input = engine::Input::Of(*world());
  if (!cockpit) return;
  auto trigger = [&](engine::ControllerAxis axis) {
    const float v = input.controllerAxis(axis);
    // Readings are not rescaled: 0.04 becomes 0, while 0.05 passes as it is.
    return v < kTriggerDeadZone ? 0.0f : v;
  };
  const float gas = trigger(engine::ControllerAxis::RightTrigger);
  const float brake = trigger(engine::ControllerAxis::LeftTrigger);
  // For readings of 0.6, 0 and 0 the first two frames call CarAccelForward and the third does not.
  if (gas != 0 || gas_ != 0) cockpit->CarAccelForward(gas);
  if (brake != 0 || brake_ != 0) cockpit->CarAccelBack(-brake);
  gas_ = gas;
  brake_ = brake;
  if (cockpit->v_Control == VehicleCamera::vehicleConrtrol::ButtonsControl) {
    const float steer = input.controllerSteer();
    if (steer != 0 || steer_ != 0) cockpit->CarSteer(steer);
    steer_ = steer;
  }
}

void GamepadDriving::WatchHealth() {
  // Tried again each frame until the cockpit has a target with a HealthManager.
  if (!health_ && cockpit && cockpit->target) health_ = cockpit->target->GetComponent<HealthManager>();
  if (!health_) return;
  // The initial -1 makes the first reading a mere baseline, and a gain in health causes no rumble.
  if (lastHealth_ >= 0 && health_->currentHeath < lastHealth_) {
    engine::Input::Of(*world()).Rumble(kCrashRumble, kCrashRumbleSeconds);
  }
  lastHealth_ = health_->currentHeath;
}

}  // namespace limo
