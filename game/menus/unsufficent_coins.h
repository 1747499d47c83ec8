// The two insufficient-coins notices of the coin-shop menu: the vehicle shop's and the
// upgrade store's. The screens that find the coins short show them; they have no
// buttons of their own and are left with the back key, which the screen switcher turns
// into the main screen. The components name the notices' roots in the scene.
#pragma once

#include "engine/core/component.h"

namespace limo {

class UnsufficentCoinsForPlayerselection : public engine::Behaviour {
  LIMO_COMPONENT(UnsufficentCoinsForPlayerselection, engine::Behaviour);
};

class UnsufficentCoinsMenu : public engine::Behaviour {
  LIMO_COMPONENT(UnsufficentCoinsMenu, engine::Behaviour);
};

}  // namespace limo
