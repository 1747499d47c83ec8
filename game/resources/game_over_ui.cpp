/*
 * Registers the game-over panel, which reflects no fields of its own.
 */
#include "game/resources/game_over_ui.h"

namespace limo {

LIMO_REGISTER(GameOverUI)
void GameOverUI::Reflect(engine::TypeBuilder<GameOverUI>&) {}

}  // namespace limo
