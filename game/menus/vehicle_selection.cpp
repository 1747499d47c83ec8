#include "game/menus/vehicle_selection.h"

namespace limo {

LIMO_REGISTER(VehicleSelection)
void VehicleSelection::Reflect(engine::TypeBuilder<VehicleSelection>& t) {
  t.Field("carsPanel", &VehicleSelection::carsPanel);
}

}  // namespace limo
