// The career vehicle-selection screen, as far as the gameplay pop-ups use it: its
// vehicles panel. Browsing and buying are completed with the menu work.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class VehicleSelection : public engine::Behaviour {
  LIMO_COMPONENT(VehicleSelection, engine::Behaviour);

 public:
  /// The vehicles panel.
  engine::Ref<engine::GameObject> carsPanel;
};

}  // namespace limo
