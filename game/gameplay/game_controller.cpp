#include "game/gameplay/game_controller.h"

namespace limo {

engine::Ref<GameController> GameController::Static;

LIMO_REGISTER(GameController)
void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
  t.Field("playerCars", &GameController::playerCars);
}

void GameController::OnEnable() {}

}  // namespace limo
