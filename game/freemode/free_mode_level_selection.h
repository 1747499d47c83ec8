// The free-mode ride offer, as far as the in-game UI manager sets it up: its static
// instance and its link back to the UI manager. Offering, accepting and declining rides
// are completed with the free-mode work.
#pragma once

#include "engine/core/component.h"

namespace limo {

class UIManager;

class FreeModeLevelSelection : public engine::Behaviour {
  LIMO_COMPONENT(FreeModeLevelSelection, engine::Behaviour);

 public:
  /// The only offer panel; set by the UI manager when it is created.
  static engine::Ref<FreeModeLevelSelection> instance;

  /// Set by the UI manager when it is created.
  engine::Ref<UIManager> uiManager;
};

}  // namespace limo
