// The rate prompt, as far as the gameplay scene uses it: counting game overs and showing
// the prompt after every few. The start-up prompt and the rate buttons are completed
// with the menu work.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class RateUS_Popup : public engine::Behaviour {
  LIMO_COMPONENT(RateUS_Popup, engine::Behaviour);

 public:
  /// The surviving prompt; the first one created wins.
  static engine::Ref<RateUS_Popup> instance;

  /// The prompt shows when the game-over count exceeds this.
  int displayPopupAfter = 3;
  /// Game overs counted since the prompt was last shown by the count (not saved).
  int rateUScount = 0;
  /// Shown by the game-over count.
  engine::Ref<engine::GameObject> popUp;
  /// Shown on start (by the menu work).
  engine::Ref<engine::GameObject> popUpDefault;

  /// The first prompt becomes `instance` and survives scene loads.
  void Awake() override;

  /// One more game over: unless "isRated" is set, counts it and shows `popUp` when the
  /// count exceeds `displayPopupAfter`, restarting the count.
  void CheckRateUS();
};

}  // namespace limo
