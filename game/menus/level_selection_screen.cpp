#include "game/menus/level_selection_screen.h"

namespace limo {

std::string levelSelection::levelName;

LIMO_REGISTER(levelSelection)
void levelSelection::Reflect(engine::TypeBuilder<levelSelection>&) {}

}  // namespace limo
