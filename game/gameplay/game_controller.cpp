/*
 * Chooses the visible car whenever the component is enabled. The whole list is hidden first and
 * then at most one entry is switched on, so the car shown before does not linger.
 */
#include "game/gameplay/game_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace limo {

engine::Ref<GameController> GameController::Static;

LIMO_REGISTER(GameController)
void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
  t.Field("playerCars", &GameController::playerCars);
}

void GameController::OnEnable() {
  Static = this;
  for (const auto& car : playerCars) {
    if (car) car->SetActive(false);
  }
  selectedCarIndex = engine::Prefs::GetInt("VehicleIndex", 0);
  engine::LogInfo(std::to_string(selectedCarIndex));
  if (selectedCarIndex < 0 || selectedCarIndex >= static_cast<int>(playerCars.size())) {
    engine::LogWarning("GameController: saved vehicle " + std::to_string(selectedCarIndex) +
                       " is not in playerCars; vehicle 0 is shown");
    // Only the index in memory falls back to 0; the stored one keeps its value.
    selectedCarIndex = 0;
    if (playerCars.empty()) return;
  }
  // An empty slot shows no car, though selectedCar() still reports its index.
  if (!playerCars[selectedCarIndex]) return;
  playerCars[selectedCarIndex]->SetActive(true);
}

}  // namespace limo
