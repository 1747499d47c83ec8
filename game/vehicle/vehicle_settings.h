// The in-game control-scheme panel: tilt or button steering, applied to the cockpit at
// once, after which the panel closes itself; its close button leaves the steering as it is.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace limo {

class SoundController;
class VehicleCamera;

class VehicleSettings : public engine::Behaviour {
  LIMO_COMPONENT(VehicleSettings, engine::Behaviour);

 public:
  /// Finds the sound controller and the cockpit.
  void Start() override;

  /// Click sound; saves "VehicleControl" = "tilt" when `val` is "tilt", else "buttons";
  /// the cockpit re-lays its buttons; the panel hides.
  void ControlSelection(const std::string& val);
  /// Click sound; the panel hides and the steering stays as it was.
  void Close();

 private:
  engine::Ref<SoundController> soundController;
  engine::Ref<VehicleCamera> vehicleCamera;
};

}  // namespace limo
