// The driver's hands on an arcade car: each frame it writes the pedals, the steering,
// the hand brake and the boost of the car's VehicleController from whichever control
// the player uses, the strongest reading winning:
//   - the keyboard and a game controller's left stick ("Vertical" and "Horizontal":
//     W/S/A/D, the arrows), Space for the hand brake, LeftShift for boost;
//   - a controller's triggers: right for the gas, left for the brake and reverse;
//   - the on-screen controls the player chose before the race ("selectionMode", read
//     when the car starts): 1 a joystick (up drives on, down brakes, sideways steers),
//     2 buttons (gas, brake, left, right). The chosen set is shown, the other hidden;
//     no saved choice shows the joystick.
// Braking raises the car's wing, if it has one, as an air brake. A car driven by the
// race autopilot has this component disabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class VehicleController;
}

namespace limo {

class OnScreenJoystick;
class wingControl;

class ArcadeCarInput : public engine::Behaviour {
  LIMO_COMPONENT(ArcadeCarInput, engine::Behaviour);

 public:
  /// The values of "selectionMode".
  static constexpr int kJoystickMode = 1;
  static constexpr int kButtonsMode = 2;

  /// The on-screen control sets, shown one at a time by "selectionMode".
  engine::Ref<engine::GameObject> joystickPanel;
  engine::Ref<engine::GameObject> buttonsPanel;
  engine::Ref<OnScreenJoystick> joystick;
  /// Objects carrying a Button, held to press.
  engine::Ref<engine::GameObject> gasButton;
  engine::Ref<engine::GameObject> brakeButton;
  engine::Ref<engine::GameObject> leftButton;
  engine::Ref<engine::GameObject> rightButton;
  /// The car's wing, raised while braking; none for a car without one.
  engine::Ref<wingControl> wing;

  /// The on-screen set in use: 1 joystick, 2 buttons.
  int mode() const { return mode_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::VehicleController> controller_;
  int mode_ = 1;
};

}  // namespace limo
