// The refill pop-up, as far as the vehicle's contacts use it: opening at a fuel pump.
// Prices, buying and the dry-tank variant are completed with the fuel work.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class RefillPopUp : public engine::Behaviour {
  LIMO_COMPONENT(RefillPopUp, engine::Behaviour);

 public:
  /// The only pop-up; set by the tank when it is created in free mode.
  static engine::Ref<RefillPopUp> instance;

  /// The pump that opened the pop-up last.
  engine::Ref<engine::GameObject> pumpObject;

  /// The vehicle drove into the pump `pumpIcon`: the pop-up is shown and remembers it.
  void FuelFinish(engine::GameObject* pumpIcon);
};

}  // namespace limo
