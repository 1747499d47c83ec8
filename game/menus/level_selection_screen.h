// The level list of the coin-shop menu: nine buttons that each name a level scene
// ("Level1" … "Level9"). Choosing one records the scene's name and shows the control
// selection, whose mode buttons load it; "Back" returns to the vehicle shop.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class levelSelection : public engine::Behaviour {
  LIMO_COMPONENT(levelSelection, engine::Behaviour);

 public:
  /// The scene to load for the chosen level; empty until one is chosen. Kept for the
  /// process.
  static std::string levelName;

  engine::Ref<engine::GameObject> LevelSelectionParent, PlayerSelectionMenu, controllselection_parent,
      playermeshobgects;
  /// Set in the scene; the control selection shows the loading screen.
  engine::Ref<engine::GameObject> loadingmenu;

  /// "Back", or a level scene's name; other names do nothing.
  void OnButtonClick(const std::string& ButtonName);

 private:
  void Back();
  void ChooseLevel(const std::string& scene);
};

}  // namespace limo
