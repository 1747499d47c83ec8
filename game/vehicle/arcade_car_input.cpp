/*
 * Merges keyboard, controller and on-screen readings into one pedal value and one steering value,
 * then writes them to the VehicleController on the same object. Start settles which on-screen set
 * takes part, and Update does the merging each frame. Gas and brake share one signed number until
 * the end, so at most one of them is non-zero. The wing follows the brake just written, and
 * OnDisable lowers it because Update no longer runs to do so.
 */
#include "game/vehicle/arcade_car_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/progress/coin_keys.h"
#include "game/vehicle/on_screen_joystick.h"
#include "game/vehicle/wing_control.h"

namespace limo {

LIMO_REGISTER(ArcadeCarInput)

void ArcadeCarInput::Reflect(engine::TypeBuilder<ArcadeCarInput>& t) {
  t.Field("joystickPanel", &ArcadeCarInput::joystickPanel)
      .Field("buttonsPanel", &ArcadeCarInput::buttonsPanel)
      .Field("joystick", &ArcadeCarInput::joystick)
      .Field("gasButton", &ArcadeCarInput::gasButton)
      .Field("brakeButton", &ArcadeCarInput::brakeButton)
      .Field("leftButton", &ArcadeCarInput::leftButton)
      .Field("rightButton", &ArcadeCarInput::rightButton)
      .Field("wing", &ArcadeCarInput::wing);
}

namespace {

// A missing or hidden object, or one without a Button, counts as released.
bool Held(const engine::Ref<engine::GameObject>& object) {
  if (!object || !object->activeInHierarchy()) return false;
  const auto* button = object->GetComponent<engine::Button>();
  return button != nullptr && button->isPressed();
}

/// The reading of larger magnitude.
float Strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

void ArcadeCarInput::Start() {
  controller_ = gameObject().GetComponent<engine::VehicleController>();
  const int saved = engine::Prefs::GetInt(coin_keys::kSelectionMode, kJoystickMode);
  // A saved value other than 2, such as 0 or 7, falls back to the joystick.
  mode_ = saved == kButtonsMode ? kButtonsMode : kJoystickMode;
  if (joystickPanel) joystickPanel->SetActive(mode_ == kJoystickMode);
  if (buttonsPanel) buttonsPanel->SetActive(mode_ == kButtonsMode);
}

void ArcadeCarInput::Update() {
  engine::VehicleController* car = controller_.get();
  if (car == nullptr) return;
  const engine::Input& input = engine::Input::Of(*world());
  // Forward pedal 0 … 1 and reverse pedal −1 … 0, steering −1 … +1.
  float vertical = input.GetAxis("Vertical");
  float steer = input.GetAxis("Horizontal");
  vertical = Strongest(vertical, input.controllerAxis(engine::ControllerAxis::RightTrigger));
  // Negated because braking is the lower half of the pedal value. On a tie the earlier reading
  // stays: with vertical at 1 and this trigger at 1, vertical remains 1.
  vertical = Strongest(vertical, -input.controllerAxis(engine::ControllerAxis::LeftTrigger));
  if (mode_ == kJoystickMode && joystick && joystick->held()) {
    vertical = Strongest(vertical, joystick->value().y);
    steer = Strongest(steer, joystick->value().x);
  } else if (mode_ == kButtonsMode) {
    // Gas and brake held together cancel to 0, and a 0 never displaces another reading.
    const float pedals = (Held(gasButton) ? 1.0f : 0.0f) - (Held(brakeButton) ? 1.0f : 0.0f);
    const float wheel = (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f);
    vertical = Strongest(vertical, pedals);
    steer = Strongest(steer, wheel);
  }
  car->gasInput = std::clamp(vertical, 0.0f, 1.0f);
  // Stays zero or negative: a vertical of -0.6 gives gasInput 0 and brakeInput -0.6.
  car->brakeInput = std::clamp(vertical, -1.0f, 0.0f);
  car->steerInput = std::clamp(steer, -1.0f, 1.0f);
  car->handbrakeInput = input.GetKey(engine::Key::Space);
  car->boostInput = input.GetKey(engine::Key::LeftShift);
  // The brake input is negative while reversing too, so the speed test keeps the wing down then
  // and near standstill.
  if (wing) wing->liftWings = car->brakeInput < 0.0f && car->forwardSpeed() > 1.0f;
}

void ArcadeCarInput::OnDisable() {
  if (wing) wing->liftWings = false;
}

}  // namespace limo
