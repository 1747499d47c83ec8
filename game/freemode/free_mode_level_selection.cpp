#include "game/freemode/free_mode_level_selection.h"

#include "game/gameplay/ui_manager.h"

namespace limo {

engine::Ref<FreeModeLevelSelection> FreeModeLevelSelection::instance;

LIMO_REGISTER(FreeModeLevelSelection)
void FreeModeLevelSelection::Reflect(engine::TypeBuilder<FreeModeLevelSelection>& t) {
  t.Field("uiManager", &FreeModeLevelSelection::uiManager);
}

}  // namespace limo
