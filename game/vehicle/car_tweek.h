// Caps the vertical speed of the player vehicle when a button or an animation event
// asks for it (a jump that should not fly, a drop that should not slam).
#pragma once

#include "engine/core/component.h"

namespace engine {
class Rigidbody;
}

namespace limo {

class CarTweek : public engine::Behaviour {
  LIMO_COMPONENT(CarTweek, engine::Behaviour);

 public:
  /// The largest vertical speed allowed, metres per second, up or down.
  float limit = 1.0f;
  /// The rigid body of the object tagged "Player", found at start.
  engine::Ref<engine::Rigidbody> carRigidBody;

  /// Clamps the body's vertical velocity to −limit … limit, keeping the horizontal part.
  void rigidbodyfunction();

  void Start() override;
};

}  // namespace limo
