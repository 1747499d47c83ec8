#include "game/vehicle/vehicle_settings.h"

#include "engine/core/world.h"
#include "game/audio/sound_controller.h"
#include "game/progress/constants.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

LIMO_REGISTER(VehicleSettings)
void VehicleSettings::Reflect(engine::TypeBuilder<VehicleSettings>& t) {
  t.Method("ControlSelection", &VehicleSettings::ControlSelection).Method("Close", &VehicleSettings::Close);
}

void VehicleSettings::Start() {
  soundController = world()->FindObjectOfType<SoundController>();
  vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
}

void VehicleSettings::ControlSelection(const std::string& val) {
  if (soundController) soundController->ButtonSoundPlay();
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
