#include "game/resources/game_over_hints.h"

namespace limo {

LIMO_REGISTER(GameOverHints)
void GameOverHints::Reflect(engine::TypeBuilder<GameOverHints>& t) {
  t.Field("text", &GameOverHints::text)
      .Field("upgradeText", &GameOverHints::upgradeText)
      .Field("isGameOver", &GameOverHints::isGameOver);
}

void GameOverHints::OnEnable() {}

}  // namespace limo
