#include "game/vehicle/vehicle_settings.h"

namespace limo {

LIMO_REGISTER(VehicleSettings)
void VehicleSettings::Reflect(engine::TypeBuilder<VehicleSettings>& t) {
  t.Method("ControlSelection", &VehicleSettings::ControlSelection);
}

void VehicleSettings::Start() {}
void VehicleSettings::ControlSelection(const std::string&) {}

}  // namespace limo
