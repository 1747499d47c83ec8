#include "game/menus/level_selection_screen.h"

#include <string_view>

#include "game/gameplay/scene_refs.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/menu_click.h"

namespace limo {

std::string levelSelection::levelName;

namespace {

/// "Level1" … "Level9".
bool IsLevelScene(std::string_view name) {
  return name.size() == 6 && name.starts_with("Level") && name[5] >= '1' && name[5] <= '9';
}

}  // namespace

LIMO_REGISTER(levelSelection)
void levelSelection::Reflect(engine::TypeBuilder<levelSelection>& t) {
  t.Field("LevelSelectionParent", &levelSelection::LevelSelectionParent)
      .Field("PlayerSelectionMenu", &levelSelection::PlayerSelectionMenu)
      .Field("controllselection_parent", &levelSelection::controllselection_parent)
      .Field("playermeshobgects", &levelSelection::playermeshobgects)
      .Field("loadingmenu", &levelSelection::loadingmenu)
      .Method("OnButtonClick", &levelSelection::OnButtonClick);
}

void levelSelection::OnButtonClick(const std::string& ButtonName) {
  if (ButtonName == "Back") {
    Back();
  } else if (IsLevelScene(ButtonName)) {
    ChooseLevel(ButtonName);
  }
}

void levelSelection::Back() {
  SetShown(LevelSelectionParent, false);
  SetShown(PlayerSelectionMenu, true);
  PlayMenuClick();
  MainMenuScreens::currentScreen = MenuScreens::playerSelectionMenu;
  SetShown(playermeshobgects, true);
}

// The control choice comes between the list and the race: its mode buttons start the
// loading, so the list only records the race and shows the choice.
void levelSelection::ChooseLevel(const std::string& scene) {
  levelName = scene;
  SetShown(controllselection_parent, true);
  SetShown(LevelSelectionParent, false);
  MainMenuScreens::currentScreen = MenuScreens::ControllSelection;
  PlayMenuClick();
}

}  // namespace limo
