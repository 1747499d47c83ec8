// A camera kept at a fixed offset from its target, each frame, without turning it.
//
// A scene that cannot name its target (a race shows one of several cars, chosen as the
// scene starts) leaves `targer` empty: the object tagged "Player" is then looked up
// until one is found, and followed from then on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace limo {

class Camerafallow : public engine::Behaviour {
  LIMO_COMPONENT(Camerafallow, engine::Behaviour);

 public:
  /// The followed object; while it is missing the object tagged "Player" is looked up,
  /// and without either the camera stays put.
  engine::Ref<engine::GameObject> targer;
  /// Camera position relative to the target, world axes, metres.
  engine::Vec3 offset;

  void Update() override;
};

}  // namespace limo
