// Why a button cannot be pressed: `reason`, a short label among the button's children,
// shows while the Button on this object is greyed out (not interactable) and hides while
// it can be pressed; hidden with the button, it needs no reason then. The screens that
// grey a button out need not know the label: it follows the button, checked after every
// frame's updates.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class DisabledReason : public engine::Behaviour {
  LIMO_COMPONENT(DisabledReason, engine::Behaviour);

 public:
  /// The label that says why, e.g. "BUY THIS LIMOUSINE FIRST". Set in the scene.
  engine::Ref<engine::GameObject> reason;

  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace limo
