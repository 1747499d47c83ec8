/*
 * Dispatches a panel's button presses by name: one name starts a background load of the main-menu
 * scene, the other quits, and both play the menu click. The component keeps no state.
 */
#include "game/menus/upgrade_levels.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/menus/menu_click.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(Upgradelevels)
void Upgradelevels::Reflect(engine::TypeBuilder<Upgradelevels>& t) {
  t.Method("OnbuttonClick", &Upgradelevels::OnbuttonClick);
}

void Upgradelevels::OnbuttonClick(const std::string& buttonname) {
  if (buttonname == "Home") {
    engine::SceneManager::Of(*world()).LoadSceneAsync(scenes::kMainMenu);
    PlayMenuClick();
  } else if (buttonname == "Exit") {
    PlayMenuClick();
    world()->Quit();
  }
}

}  // namespace limo
