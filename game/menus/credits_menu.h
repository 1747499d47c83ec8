// The back button of the credits screen. It leaves the current screen of the switcher
// as it was, so the back key then acts as on the screen the credits were opened from.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class CreditsMenu : public engine::Behaviour {
  LIMO_COMPONENT(CreditsMenu, engine::Behaviour);

 public:
  engine::Ref<engine::GameObject> CreditsMenuParent, MainMenuParent;

  /// "Back" shows the main screen in place of the credits; other names do nothing.
  void OnButtonClick(const std::string& ButtonName);
};

}  // namespace limo
