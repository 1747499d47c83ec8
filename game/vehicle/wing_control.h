// Raises or lowers a wing part (a spoiler, a door, a flap) smoothly: each frame the local
// rotation moves frame time × `liftSpeed` of the remaining way toward the raised or the
// resting angles, so it eases in and never overshoots.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace limo {

class wingControl : public engine::Behaviour {
  LIMO_COMPONENT(wingControl, engine::Behaviour);

 public:
  /// Raised and resting rotations, Euler degrees local to the parent.
  engine::Vec3 targetRotationAngle{};
  engine::Vec3 originalRotationAngle{};
  /// Share of the remaining way per second.
  float liftSpeed = 2.0f;
  /// Raised while set (by the scene or an animation).
  bool liftWings = false;

  void Update() override;
};

}  // namespace limo
