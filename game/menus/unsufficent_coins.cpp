/*
 * Registers the two notice components with empty reflection, so neither exposes a field or a
 * bindable method.
 */
#include "game/menus/unsufficent_coins.h"

namespace limo {

LIMO_REGISTER(UnsufficentCoinsForPlayerselection)
void UnsufficentCoinsForPlayerselection::Reflect(engine::TypeBuilder<UnsufficentCoinsForPlayerselection>&) {}

LIMO_REGISTER(UnsufficentCoinsMenu)
void UnsufficentCoinsMenu::Reflect(engine::TypeBuilder<UnsufficentCoinsMenu>&) {}

}  // namespace limo
