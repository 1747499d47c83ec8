// A panel with a home button (back to the main-menu scene, loaded in the background)
// and an exit button (quits the game). Buttons report their name to OnbuttonClick.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace limo {

class Upgradelevels : public engine::Behaviour {
  LIMO_COMPONENT(Upgradelevels, engine::Behaviour);

 public:
  /// "Home" or "Exit", each with a click; other names do nothing.
  void OnbuttonClick(const std::string& buttonname);
};

}  // namespace limo
