// The free-mode ride offer. It opens when the vehicle drives into a ride marker (the
// vehicle's contacts have stopped it) or when the player answers a ride call: the fuel
// burn stops, and the panel either offers the ride for a random reward of 100 to 299
// cash or, when the saved vehicle is below the marker's minimum, says that a better
// vehicle is needed.
//
// States: none (no `currentLevel`), open (panel shown), ride running (`currentLevel`
// set, panel hidden, markers hidden, fuel stopped) and done (the reward screen shown).
// Declining, or leaving the reward screen, returns to none. A declined marker vanishes
// for 5 seconds, so that the player can drive off without reopening the offer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class PlayerController;
class UIManager;
class levelLimoSimulator_FreeMode;

class FreeModeLevelSelection : public engine::Behaviour {
  LIMO_COMPONENT(FreeModeLevelSelection, engine::Behaviour);

 public:
  /// The offered reward is a whole number of cash from kRewardMin to kRewardMax.
  static constexpr int kRewardMin = 100;
  static constexpr int kRewardMax = 299;

  /// The only offer panel; set by the UI manager when it is created.
  static engine::Ref<FreeModeLevelSelection> instance;

  /// The free-mode world objects (the ride markers); hidden while a ride runs.
  engine::Ref<engine::GameObject> FreeModeObjects;
  /// Panel offering the ride for the reward.
  engine::Ref<engine::GameObject> PickPassenger;
  /// Panel telling the player that a better vehicle is needed.
  engine::Ref<engine::GameObject> upgradeVehical;
  /// Shows the offer: "For 150 Cash".
  engine::Ref<engine::Text> price;
  /// Set by the UI manager when it is created.
  engine::Ref<UIManager> uiManager;
  /// The marker of the ride on offer or in progress; none when no offer is current.
  engine::Ref<levelLimoSimulator_FreeMode> currentLevel;
  /// The current offer came from a ride call.
  bool _isFromCall = false;
  /// The player's vehicle, found by searching the scene when an offer opens.
  engine::Ref<PlayerController> playerInitial;

  /// Opens the offer for `levelFreeMode` (`isFromCall`: a ride call led here, not a
  /// marker): the ride's reward is drawn when the saved vehicle may take it, and the
  /// fuel burn stops with its gauge hidden.
  void DisplayFreeModeSelection(levelLimoSimulator_FreeMode* levelFreeMode, bool isFromCall);
  /// Accepts the current offer: the ride starts, the markers and the call notification
  /// go, and a vehicle called away is first put on its `initialPosition`. Nothing
  /// happens without a current offer.
  void btnYesClicke();
  /// Declines: the panel closes, the controls come back and the fuel burns on; at a
  /// marker the calls are rescheduled and the marker is away for 5 seconds.
  void btnNoClick();

 private:
  void GiveControlsBack();
};

}  // namespace limo
