/*
 * Turns the back key into a return to the main screen or a quit, and keeps one screen root visible
 * when it switches. Start puts both the static screen number and the roots into the main state.
 * After that Update reads the number each frame, because handlers such as the vehicle shop write
 * it directly and swap their own roots.
 */
#include "game/menus/main_menu_screens.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/gameplay/scene_refs.h"

namespace limo {

MenuScreens MainMenuScreens::currentScreen = MenuScreens::mainmenu;
MenuScreens MainMenuScreens::lastScreen = MenuScreens::mainmenu;

LIMO_REGISTER(MainMenuScreens)
void MainMenuScreens::Reflect(engine::TypeBuilder<MainMenuScreens>& t) {
  t.Field("MainMenuParent", &MainMenuScreens::MainMenuParent)
      .Field("LoadingMenuParent", &MainMenuScreens::LoadingMenuParent)
      .Field("PlayerSelectionParent", &MainMenuScreens::PlayerSelectionParent)
      .Field("CredtsMenuParent", &MainMenuScreens::CredtsMenuParent)
      .Field("ByPopupMenuParent", &MainMenuScreens::ByPopupMenuParent)
      .Field("UnSufficentCoinsMenuParent", &MainMenuScreens::UnSufficentCoinsMenuParent)
      .Field("LevelSelectionMenuParent", &MainMenuScreens::LevelSelectionMenuParent)
      .Field("UnsufficentCoinsForPlayerselectionMenu", &MainMenuScreens::UnsufficentCoinsForPlayerselectionMenu)
      .Field("controllselectionParent", &MainMenuScreens::controllselectionParent)
      .Field("TotalCoinsParent", &MainMenuScreens::TotalCoinsParent)
      .Method("DeActive", &MainMenuScreens::DeActive);
}

void MainMenuScreens::Start() {
  currentScreen = MenuScreens::mainmenu;
  ShowOnly(MainMenuParent);
}

void MainMenuScreens::Update() {
  const bool back = engine::Input::Of(*world()).backPressed();
  const auto number = static_cast<std::int32_t>(currentScreen);
  // The range test spans 0 to 9, so the unnamed number 8 also counts as a screen and back leaves
  // it for the main one. A number outside the range ignores the key.
  const bool aScreen = number >= 0 && number <= static_cast<std::int32_t>(MenuScreens::loadingmenu);
  if (currentScreen == MenuScreens::mainmenu) {
    if (back) {
      ShowOnly(MainMenuParent);
      world()->Quit();
    }
  } else if (currentScreen == MenuScreens::loadingmenu) {
    // Comparing with the previous frame makes this run once, on the frame the number first reads
    // loading. Back has no effect while it stays there.
    if (currentScreen != lastScreen) ShowOnly(LoadingMenuParent);
  } else if (aScreen && back) {
    ShowOnly(MainMenuParent);
    currentScreen = MenuScreens::mainmenu;
  }
  // Has to come after the branches: assigned earlier, it would equal currentScreen and the loading
  // root would not be shown.
  lastScreen = currentScreen;
}

void MainMenuScreens::DeActive() {
  for (const auto* screen : {&MainMenuParent, &LoadingMenuParent, &PlayerSelectionParent, &CredtsMenuParent,
                             &ByPopupMenuParent, &UnSufficentCoinsMenuParent, &LevelSelectionMenuParent,
                             &UnsufficentCoinsForPlayerselectionMenu, &controllselectionParent}) {
    SetShown(*screen, false);
  }
}

void MainMenuScreens::ShowOnly(const engine::Ref<engine::GameObject>& screen) {
  // Hiding comes first because the wanted root is normally in the hidden set too; the reverse
  // order would leave nothing visible.
  DeActive();
  SetShown(screen, true);
}

}  // namespace limo
