/*
 * Keeps the saved control scheme, the marks on this panel and the cockpit's buttons in agreement.
 * The scheme itself is held by Constants: opening the panel reads it to mark one choice, and
 * choosing writes it before the cockpit is told to lay itself out again. Both ways out of the
 * panel end by deactivating its object.
 */
#include "game/vehicle/vehicle_settings.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/sound_controller.h"
#include "game/progress/constants.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

LIMO_REGISTER(VehicleSettings)
void VehicleSettings::Reflect(engine::TypeBuilder<VehicleSettings>& t) {
  t.Field("tiltChoice", &VehicleSettings::tiltChoice)
      .Field("buttonsChoice", &VehicleSettings::buttonsChoice)
      .Field("inUseColor", &VehicleSettings::inUseColor)
      .Field("otherColor", &VehicleSettings::otherColor)
      .Method("ControlSelection", &VehicleSettings::ControlSelection)
      .Method("Close", &VehicleSettings::Close);
}

void VehicleSettings::OnEnable() {
  const bool tilt = Constants::GetVehicleControl() == "tilt";
  // One choice of the pair is marked in use and the other not: a saved value other than "tilt"
  // marks the buttons.
  for (const auto& [choice, inUse] : {std::pair{tiltChoice.get(), tilt}, std::pair{buttonsChoice.get(), !tilt}}) {
    if (choice == nullptr) continue;
    choice->defaultFocus = inUse;
    if (auto* face = choice->gameObject().GetComponent<engine::Image>()) face->color = inUse ? inUseColor : otherColor;
    if (engine::GameObject* badge = choice->gameObject().Find("In Use")) badge->SetActive(inUse);
  }
}

void VehicleSettings::Start() {
  soundController = world()->FindObjectOfType<SoundController>();
  vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
}

void VehicleSettings::ControlSelection(const std::string& val) {
  if (soundController) soundController->ButtonSoundPlay();
  // Saved before SetButtonsPosition is called below, because that call takes no argument and
  // applies the saved scheme.
  Constants::SetVehicleControl(val == "tilt" ? "tilt" : "buttons");
  // The cockpit may have been replaced since start (a vehicle activated later).
  vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
  if (vehicleCamera) vehicleCamera->SetButtonsPosition();
  gameObject().SetActive(false);
}

void VehicleSettings::Close() {
  if (soundController) soundController->ButtonSoundPlay();
  gameObject().SetActive(false);
}

}  // namespace limo
