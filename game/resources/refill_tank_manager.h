// The free-mode fuel tank: a capacity, fuel left that burns 1 unit per second of game
// time, and a gauge (a number and a fill bar). When the tank runs dry, the refill pop-up
// opens.
//
// In a career level the tank hides its gauge when it is created and does nothing more.
// States: idle (career), burning (gauge shown, burn running), stopped (gauge hidden: a
// pop-up, a game over or a free-mode offer is under way) and dry (burn ended at 0 or
// below, the dry-tank pop-up open). The burn waits in scaled seconds: at time scale 0
// nothing burns.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/script/sequence.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace limo {

class RefillTank_Manager : public engine::Behaviour {
  LIMO_COMPONENT(RefillTank_Manager, engine::Behaviour);

 public:
  /// The only tank; set when the tank is created in free mode (never in a career level).
  static engine::Ref<RefillTank_Manager> instance;

  /// Capacity in fuel units; the tank starts full.
  float maxFeul = 0;
  /// Fuel left in fuel units; may go below 0 when a dry tank's pop-up is cancelled.
  float remainingFuel = 0;
  /// The gauge: child 2 (else child 1) carries the number label, the first child of
  /// child 0 the bar image. Shown while the burn runs.
  engine::Ref<engine::GameObject> fuelDisplayer;
  /// The object carrying the refill pop-up.
  engine::Ref<engine::GameObject> fuelPopUp;
  engine::Ref<engine::Text> fuelCounterText;
  engine::Ref<engine::Image> bar;

  /// Hides the gauge; in free mode becomes `instance`, makes the pop-up on `fuelPopUp`
  /// the pop-up's instance and starts burning from full.
  void Awake() override;

  /// Shows the gauge and starts the burn; a non-zero `fuel` first sets both capacity and
  /// fuel left to it. A burn already running goes on alone: it is never doubled.
  void ConsumeFuel(float fuel);
  /// Hides the gauge and stops the burn.
  void StopConsumingFuel();
  /// Stops the burn; the gauge stays.
  void PauseTime();
  /// Tops up to capacity − 20 when under 10 units are left, then burns on.
  void ResumeConsumeFuel();
  /// Sets the fuel left to `newFuel` and burns on.
  void RestFuel(float newFuel);
  /// Writes the fuel left to the label and its share of the capacity to the bar.
  void updateUI();
  /// The burn: every scaled second one unit less; at 0 or below the dry-tank pop-up.
  engine::Task consumeFuel();

  /// The burn is running.
  bool burning() const { return burning_; }

 private:
  engine::Text* FindLabel() const;
  engine::Image* FindBar() const;
  void ShowGauge(bool shown);

  bool burning_ = false;
};

}  // namespace limo
