// The way back from a screen that both game modes pass through (the vehicle
// selection): a career player came from the level list, a free-ride player straight
// from the hub, so Back() shows the screen of the mode being played.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class ModeBack : public engine::Behaviour {
  LIMO_COMPONENT(ModeBack, engine::Behaviour);

 public:
  /// Shown by Back() in career mode, and in free mode. Set in the scene.
  engine::Ref<engine::GameObject> careerScreen, freeScreen;

  /// Shows `careerScreen` or `freeScreen` by the game mode. Bound to the BACK button.
  void Back();
};

}  // namespace limo
