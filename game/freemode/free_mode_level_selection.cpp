#include "game/freemode/free_mode_level_selection.h"

#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/ui_manager.h"

namespace limo {

engine::Ref<FreeModeLevelSelection> FreeModeLevelSelection::instance;

LIMO_REGISTER(FreeModeLevelSelection)
void FreeModeLevelSelection::Reflect(engine::TypeBuilder<FreeModeLevelSelection>& t) {
  t.Field("uiManager", &FreeModeLevelSelection::uiManager).Field("currentLevel", &FreeModeLevelSelection::currentLevel);
}

void FreeModeLevelSelection::DisplayFreeModeSelection(levelLimoSimulator_FreeMode* levelFreeMode, bool isFromCall) {
  _isFromCall = isFromCall;
  gameObject().SetActive(true);
  currentLevel = levelFreeMode;
}

}  // namespace limo
