/*
 * Takes the player from the control choice to loading a level, or back to the level list. A mode
 * choice swaps the screens, schedules the load and saves the mode, and the delayed call then
 * starts the scene. The current screen value shared with the other menus is updated along with
 * what is visible.
 */
#include "game/menus/control_selection.h"

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/loading.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/menu_click.h"
#include "game/progress/coin_keys.h"

namespace limo {

engine::Ref<ControlSelection> ControlSelection::instance;

LIMO_REGISTER(ControlSelection)
void ControlSelection::Reflect(engine::TypeBuilder<ControlSelection>& t) {
  t.Field("LoadingMenuParent", &ControlSelection::LoadingMenuParent)
      .Field("LevelSelectionParent", &ControlSelection::LevelSelectionParent)
      .Field("ControlSelectionParent", &ControlSelection::ControlSelectionParent)
      .Field("TotalCoinsParent", &ControlSelection::TotalCoinsParent)
      .Method("OnButtonClick", &ControlSelection::OnButtonClick)
      .Method("LategamePlay", &ControlSelection::LategamePlay);
}

void ControlSelection::Start() {
  if (!instance) instance = this;
}

void ControlSelection::OnButtonClick(const std::string& ButtonName) {
  if (ButtonName == "JoyStickMode") {
    ChooseMode(kJoystickMode);
  } else if (ButtonName == "ButtonMode") {
    ChooseMode(kButtonMode);
  } else if (ButtonName == "Back") {
    PlayMenuClick();
    SetShown(ControlSelectionParent, false);
    SetShown(LevelSelectionParent, true);
    PlayMenuClick();
    MainMenuScreens::currentScreen = MenuScreens::LevelSelectionMenu;
  }
}

void ControlSelection::ChooseMode(int mode) {
  PlayMenuClick();
  ShowLoading();
  // The second click is heard on the effect player's other channel while the first plays.
  PlayMenuClick();
  // This only schedules the call, so the mode saved on the next line is in place before the level
  // loads.
  Invoke(&ControlSelection::LategamePlay, kLoadDelay);
  engine::Prefs::SetInt(coin_keys::kSelectionMode, mode);
}

// Also registered by name, so it can run without a mode choice; showing the loading screen again
// is harmless after one.
void ControlSelection::LategamePlay() {
  ShowLoading();
  LoadingRotation::gameplay(*world());
}

void ControlSelection::ShowLoading() {
  SetShown(LoadingMenuParent, true);
  SetShown(ControlSelectionParent, false);
  SetShown(TotalCoinsParent, false);
  // CoinFlowReturn looks for this value when the menu scene starts and then reopens the coin-shop
  // menu instead of the hub.
  MainMenuScreens::currentScreen = MenuScreens::loadingmenu;
}

}  // namespace limo
