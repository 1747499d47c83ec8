// A free-mode ride marker: which ride it starts and which vehicle it needs. The ride
// calls around it are completed with the free-mode work.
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
