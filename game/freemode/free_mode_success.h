// The free-mode reward screen, shown by the ride when its last passenger has got out.
// Each time it is enabled it adds a satisfaction bonus (0 to 20, from the vehicle's
// health left) and a time bonus (0 to 5, from the share of the ride's time left) to the
// ride's reward, shows the four numbers and pays their sum into the saved cash. Leaving
// it gives the vehicle back and lets the fuel burn and the ride calls resume.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class PlayerController;
class UIManager;

class FreeModeSuccess : public engine::Behaviour {
  LIMO_COMPONENT(FreeModeSuccess, engine::Behaviour);

 public:
  /// The satisfaction bonus at full health, cash.
  static constexpr int kFullSatisfaction = 20;
  /// The time bonus with all of the ride's time left, cash.
  static constexpr int kFullTimeBonus = 5;

  engine::Ref<engine::Text> passengerSatisfaction;
  engine::Ref<engine::Text> remainingTimeBonus;
  engine::Ref<engine::Text> reward;
  engine::Ref<engine::Text> totalCash;
  /// The player's vehicle, found by searching the scene each time the screen opens.
  engine::Ref<PlayerController> player;
  /// Found by searching the scene once before the first frame.
  engine::Ref<UIManager> ui_manager;
  /// Rides rewarded on this screen since the scene loaded, and the total paid last.
  int paidRides = 0;
  int paidTotal = 0;

  /// Shows the numbers of the ride just finished and pays them. Without a ride on
  /// offer there is nothing to reward: nothing is shown or paid.
  void OnEnable() override;
  void Start() override;

  /// Leaves the screen: controls back, no ride on offer, calls rescheduled (first in 50
  /// to 69 s), a fresh draw of markers lit, fuel burning again.
  void BackButtun();
};

}  // namespace limo
