// An orbit camera around the player vehicle, turned by the pointer: moving the pointer
// sideways turns the vehicle object itself about its own vertical axis (the camera keeps
// its place behind it), and moving it up or down tilts the camera's offset for that
// frame. Runs after all per-frame work, so it sees where the vehicle ended up.
//
// The offset is measured once before the first frame from `targetTrans` (the "Player"
// object when the scene leaves it empty); afterwards the object tagged "Player" is looked
// up every frame, and a frame without one leaves the camera where it is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace limo {

class CameraFollow : public engine::Behaviour {
  LIMO_COMPONENT(CameraFollow, engine::Behaviour);

 public:
  /// Degrees per unit of the "Mouse X" / "Mouse Y" axes per second.
  float rotateSpeed = 5.0f;
  /// Target position minus camera position, metres, measured before the first frame.
  engine::Vec3 offset;
  /// The followed object.
  engine::Ref<engine::GameObject> targetTrans;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace limo
