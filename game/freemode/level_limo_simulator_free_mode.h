// A free-mode ride marker: which ride it starts and which vehicle it needs. The marker's
// object is tagged "FreeModeTask" (driving into it opens the ride offer) and carries a
// particle effect and a mini-map icon, both coloured red or green when the markers are
// lit: red when the ride needs a better vehicle than the player's, green otherwise.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class levelLimoSimulator_FreeMode : public engine::Behaviour {
  LIMO_COMPONENT(levelLimoSimulator_FreeMode, engine::Behaviour);

 public:
  /// The ride's level object, carrying its levelLimoSimulator.
  engine::Ref<engine::GameObject> Level;
  /// The lowest vehicle index allowed to take the ride.
  int miniMumCarNumber = 0;
};

}  // namespace limo
