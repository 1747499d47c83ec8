// The free-mode ride offer, as far as the in-game UI manager sets it up and the
// vehicle's contacts open it: its static instance, its link back to the UI manager and
// opening on a marker. Pricing, accepting and declining rides are completed with the
// free-mode work.
#pragma once

#include "engine/core/component.h"

namespace limo {

class UIManager;
class levelLimoSimulator_FreeMode;

class FreeModeLevelSelection : public engine::Behaviour {
  LIMO_COMPONENT(FreeModeLevelSelection, engine::Behaviour);

 public:
  /// The only offer panel; set by the UI manager when it is created.
  static engine::Ref<FreeModeLevelSelection> instance;

  /// Set by the UI manager when it is created.
  engine::Ref<UIManager> uiManager;
  /// The marker of the ride on offer or in progress; none when no offer is current.
  engine::Ref<levelLimoSimulator_FreeMode> currentLevel;
  /// The current offer came from a ride call.
  bool _isFromCall = false;

  /// Opens the offer for `levelFreeMode`: the panel is shown and remembers the marker
  /// and whether a ride call (`isFromCall`) led here.
  void DisplayFreeModeSelection(levelLimoSimulator_FreeMode* levelFreeMode, bool isFromCall);
};

}  // namespace limo
