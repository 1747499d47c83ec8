// Brings the player back to the coin-shop menu after a race: when the menu scene starts
// and the coin-shop menu was last left for a race (its current screen is still the
// loading screen), the career hub makes way for the coin-shop menu.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class CoinFlowReturn : public engine::Behaviour {
  LIMO_COMPONENT(CoinFlowReturn, engine::Behaviour);

 public:
  /// The coin-shop menu's root, and the career hub it replaces.
  engine::Ref<engine::GameObject> coinFlow, hub;

  void Start() override;
};

}  // namespace limo
