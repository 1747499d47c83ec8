// The main screen of the coin-shop menu: play (on to the vehicle shop), the upgrade
// store, and the more-games, rate, privacy-policy and exit questions of the menu's
// dialog. Buttons report their name to OnButtunClick.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class MainMenu : public engine::Behaviour {
  LIMO_COMPONENT(MainMenu, engine::Behaviour);

 public:
  engine::Ref<engine::GameObject> MainMenuParent, CreditsMenuParent, StoreMunuParent, PlayerSelectionmenuParent;
  /// Set in the scene; the exit button reports its name like the others.
  engine::Ref<engine::GameObject> ExitButton;

  /// "Play", "More", "Review", "Privacy", "Exit" or "Store"; other names do nothing.
  void OnButtunClick(const std::string& ButtonName);

 private:
  void Play();
  void More();
  void Review();
  void Privacy();
  void ExitGame();
  void Store();
};

}  // namespace limo
