// Shows one vehicle of its own list, chosen by the saved "VehicleIndex" of the coin-priced
// flow, and hides the others.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class GameController : public engine::Behaviour {
  LIMO_COMPONENT(GameController, engine::Behaviour);

 public:
  /// The newest GameController, set when it is enabled.
  static engine::Ref<GameController> Static;
  std::vector<engine::Ref<engine::GameObject>> playerCars;

  /// Hides every car, then shows `playerCars["VehicleIndex"]` (default 0).
  void OnEnable() override;

  int selectedCar() const { return selectedCarIndex; }

 private:
  int selectedCarIndex = 0;
};

}  // namespace limo
