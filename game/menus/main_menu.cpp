/*
 * Turns the name a button reports into one of six private handlers. Play and Store switch panels
 * and record the new screen in MainMenuScreens::currentScreen, which has to change together with
 * the panels. The other four leave the panels alone and hand over to the shared MainMenuPopUp,
 * doing nothing but the click when no pop-up exists.
 */
#include "game/menus/main_menu.h"

#include <map>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/integration_manager.h"
#include "game/gameplay/scene_refs.h"
#include "game/menus/main_menu_pop_up.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/menu_click.h"

namespace limo {

LIMO_REGISTER(MainMenu)
void MainMenu::Reflect(engine::TypeBuilder<MainMenu>& t) {
  t.Field("MainMenuParent", &MainMenu::MainMenuParent)
      .Field("CreditsMenuParent", &MainMenu::CreditsMenuParent)
      .Field("StoreMunuParent", &MainMenu::StoreMunuParent)
      .Field("PlayerSelectionmenuParent", &MainMenu::PlayerSelectionmenuParent)
      .Field("ExitButton", &MainMenu::ExitButton)
      .Method("OnButtunClick", &MainMenu::OnButtunClick);
}

void MainMenu::OnButtunClick(const std::string& ButtonName) {
  // Built on the first click and shared by later ones. The string_view keys are string literals,
  // which live as long as the program, so they cannot dangle.
  static const std::map<std::string_view, void (MainMenu::*)()> handlers = {
      {"Play", &MainMenu::Play},       {"More", &MainMenu::More},     {"Review", &MainMenu::Review},
      {"Privacy", &MainMenu::Privacy}, {"Exit", &MainMenu::ExitGame}, {"Store", &MainMenu::Store},
  };
  if (auto handler = handlers.find(ButtonName); handler != handlers.end()) (this->*handler->second)();
}

void MainMenu::Play() {
  engine::LogDebug("Btn ");
  // Puts the clock back to normal speed, so a time scale changed earlier does not carry over into
  // the vehicle shop.
  world()->time().timeScale = 1.0f;
  PlayMenuClick();
  SetShown(MainMenuParent, false);
  SetShown(PlayerSelectionmenuParent, true);
  MainMenuScreens::currentScreen = MenuScreens::playerSelectionMenu;
}

void MainMenu::More() {
  if (MainMenuPopUp::instance) MainMenuPopUp::instance->MoreGames();
  PlayMenuClick();
}

void MainMenu::Review() {
  if (MainMenuPopUp::instance) MainMenuPopUp::instance->Rateus();
  PlayMenuClick();
}

void MainMenu::Privacy() {
  if (MainMenuPopUp::instance) MainMenuPopUp::instance->PrivcyPolicy();
  PlayMenuClick();
}

void MainMenu::ExitGame() {
  if (IntegrationManager::Instance) IntegrationManager::Instance->GameEvent(EventName::OnExitScreen);
  // Quitting is passed as the dialog's yes action, so it runs only when the player confirms. The
  // lambda holds the world itself rather than this menu, and so does not depend on the menu when
  // it runs.
  if (MainMenuPopUp::instance) MainMenuPopUp::instance->Exit([world = world()] { world->Quit(); });
  PlayMenuClick();
}

void MainMenu::Store() {
  SetShown(StoreMunuParent, true);
  SetShown(MainMenuParent, false);
  PlayMenuClick();
  MainMenuScreens::currentScreen = MenuScreens::StoreMenu;
}

}  // namespace limo
