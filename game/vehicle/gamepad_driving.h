// Driving with a game controller, beside the cockpit on the main camera: the right
// trigger is the gas pedal and the left trigger the brake, each as far as it is pulled,
// and the left stick steers through the input's dead zone and response curve (under
// tilt steering the stick tilts the emulated device instead, and the cockpit reads it).
// The pad's buttons (hand brake, boost, camera, siren, pause) are key shortcuts of the
// on-screen buttons in the interface.
//
// It writes an input only while the controller moves it, and once more when it comes
// back to rest, so that the keyboard and the on-screen buttons keep working beside it.
//
// A crash that costs the vehicle health rumbles the controller, where it can rumble.
#pragma once

#include "engine/core/component.h"

namespace limo {

class HealthManager;
class VehicleCamera;

class GamepadDriving : public engine::Behaviour {
  LIMO_COMPONENT(GamepadDriving, engine::Behaviour);

 public:
  /// Trigger readings below this count as released.
  static constexpr float kTriggerDeadZone = 0.05f;
  /// The rumble of a crash: strength 0 … 1 and seconds.
  static constexpr float kCrashRumble = 0.8f;
  static constexpr float kCrashRumbleSeconds = 0.35f;

  /// Found on this object, else in the scene, once before the first frame.
  engine::Ref<VehicleCamera> cockpit;

  void Start() override;
  void Update() override;

 private:
  void WatchHealth();

  float gas_ = 0;
  float brake_ = 0;
  float steer_ = 0;
  engine::Ref<HealthManager> health_;
  float lastHealth_ = -1;
};

}  // namespace limo
