// The free-mode fuel tank, as far as the crash pop-up and the vehicle's game over use
// it: resuming and stopping the burn. The burn itself, the gauge and the refill flow
// are completed with the fuel work; until then this records whether the burn runs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class RefillTank_Manager : public engine::Behaviour {
  LIMO_COMPONENT(RefillTank_Manager, engine::Behaviour);

 public:
  /// The only tank; set when the tank is created in free mode (never in a career level).
  static engine::Ref<RefillTank_Manager> instance;

  /// Capacity in fuel units.
  float maxFeul = 0;
  /// Fuel left in fuel units.
  float remainingFuel = 0;
  /// The object carrying the refill pop-up.
  engine::Ref<engine::GameObject> fuelPopUp;

  /// In free mode: becomes `instance`, makes the pop-up on `fuelPopUp` the pop-up's
  /// instance and starts burning from full.
  void Awake() override;

  /// Starts the burn; a non-zero `fuel` first sets both capacity and fuel left to it.
  void ConsumeFuel(float fuel);
  /// Stops the burn.
  void StopConsumingFuel();
  /// The burn is running.
  bool burning() const { return burning_; }

 private:
  bool burning_ = false;
};

}  // namespace limo
