#include "game/resources/refill_tank_manager.h"

#include "engine/core/log.h"
#include "game/progress/constants.h"
#include "game/resources/refill_pop_up.h"

namespace limo {

engine::Ref<RefillTank_Manager> RefillTank_Manager::instance;

LIMO_REGISTER(RefillTank_Manager)
void RefillTank_Manager::Reflect(engine::TypeBuilder<RefillTank_Manager>& t) {
  t.Field("maxFeul", &RefillTank_Manager::maxFeul)
      .Field("remainingFuel", &RefillTank_Manager::remainingFuel)
      .Field("fuelPopUp", &RefillTank_Manager::fuelPopUp)
      .Method("ConsumeFuel", &RefillTank_Manager::ConsumeFuel)
      .Method("StopConsumingFuel", &RefillTank_Manager::StopConsumingFuel);
}

void RefillTank_Manager::Awake() {
  if (Constants::gameMode != GameMode::Free) return;
  if (fuelPopUp) RefillPopUp::instance = fuelPopUp->GetComponent<RefillPopUp>();
  instance = this;
  ConsumeFuel(maxFeul);
}

void RefillTank_Manager::ConsumeFuel(float fuel) {
  if (fuel != 0) {
    maxFeul = fuel;
    remainingFuel = fuel;
  }
  burning_ = true;
  engine::LogDebug("fuel burn on");
}

void RefillTank_Manager::StopConsumingFuel() {
  burning_ = false;
  engine::LogDebug("fuel burn off");
}

}  // namespace limo
