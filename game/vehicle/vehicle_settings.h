// The in-game control-scheme panel: tilt or button steering, applied to the cockpit at
// once, after which the panel closes itself; its close button leaves the steering as it is.
// Each time it opens it marks the steering in use: that choice in its own colour, with
// its "IN USE" badge (a child named "In Use"), and the focus on it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"

namespace limo {

class SoundController;
class VehicleCamera;

class VehicleSettings : public engine::Behaviour {
  LIMO_COMPONENT(VehicleSettings, engine::Behaviour);

 public:
  /// The two choices.
  engine::Ref<engine::Button> tiltChoice;
  engine::Ref<engine::Button> buttonsChoice;
  /// The colour of the choice in use, and of the other one.
  engine::Color inUseColor{0.18f, 0.62f, 0.28f, 1.0f};
  engine::Color otherColor{0.18f, 0.31f, 0.44f, 1.0f};

  /// Marks the steering in use.
  void OnEnable() override;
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
