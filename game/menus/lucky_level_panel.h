// The lucky-race panel of the coin-shop menu's main screen: each time it is shown it
// names the race whose next finish pays the lucky bonus (LuckyRace draws one among the
// open races whose bonus is unpaid) and marks that race's button in the race list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace limo {

class LuckyLevelPanel : public engine::Behaviour {
  LIMO_COMPONENT(LuckyLevelPanel, engine::Behaviour);

 public:
  /// "RACE 3  +500 COINS", or what to do when no race is on offer.
  engine::Ref<engine::Text> statusText;
  /// One marker per race button, index 0 = race 1; only the lucky race's is shown.
  std::vector<engine::Ref<engine::GameObject>> raceMarkers;

  void OnEnable() override;

  /// The panel's line for lucky race `lucky` (0: none on offer, when every open race's
  /// bonus is paid).
  static std::string StatusText(int lucky);
};

}  // namespace limo
