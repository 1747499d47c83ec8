// A camera kept at a fixed offset from its target, each frame, without turning it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace limo {

class Camerafallow : public engine::Behaviour {
  LIMO_COMPONENT(Camerafallow, engine::Behaviour);

 public:
  /// The followed object; without it the camera stays put.
  engine::Ref<engine::GameObject> targer;
  /// Camera position relative to the target, world axes, metres.
  engine::Vec3 offset;

  void Update() override;
};

}  // namespace limo
