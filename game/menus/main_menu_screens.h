// The screen switcher of the coin-shop menu: one screen root shown at a time, the
// screen shown now in a static that every screen handler writes when it switches, and
// the back key. The switcher itself switches only on the back key (back to the main
// screen, or quitting from it) and when a handler moves to the loading screen.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

/// The screens of the coin-shop menu, by their fixed numbers.
enum class MenuScreens : std::int32_t {
  mainmenu = 0,
  playerSelectionMenu = 1,
  CredtsMenu = 2,
  ByPopupMenu = 3,
  UnSufficentCoinsMenu = 4,
  LevelSelectionMenu = 5,
  ControllSelection = 6,
  StoreMenu = 7,
  loadingmenu = 9,
};

class MainMenuScreens : public engine::Behaviour {
  LIMO_COMPONENT(MainMenuScreens, engine::Behaviour);

 public:
  /// The screen shown now; kept across scene loads, reset when the menu starts.
  static MenuScreens currentScreen;
  /// `currentScreen` as the switcher saw it in the previous frame.
  static MenuScreens lastScreen;

  /// Screen roots, all hidden by DeActive.
  engine::Ref<engine::GameObject> MainMenuParent, LoadingMenuParent, PlayerSelectionParent, CredtsMenuParent,
      ByPopupMenuParent, UnSufficentCoinsMenuParent, LevelSelectionMenuParent, UnsufficentCoinsForPlayerselectionMenu,
      controllselectionParent;
  /// The coin balance panel: left as it is by the switcher.
  engine::Ref<engine::GameObject> TotalCoinsParent;

  /// The main screen alone.
  void Start() override;
  /// Back key: on the main screen it quits; on any other screen but loading it shows
  /// the main screen. A move to the loading screen shows it alone.
  void Update() override;
  /// Hides every screen root.
  void DeActive();

 private:
  void ShowOnly(const engine::Ref<engine::GameObject>& screen);
};

}  // namespace limo
