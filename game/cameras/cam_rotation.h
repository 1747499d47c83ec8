// An object circling a centre at a fixed radius (a rotating showcase camera): it turns
// about the line through the centre along `axis`, place and facing alike, and is pulled
// back to the circle at a limited speed when the centre moves away.
//
// Before the first frame the object snaps onto the circle along the line from the centre
// towards it. An object standing exactly on the centre has no such line and stays there.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace limo {

class CamRotation : public engine::Behaviour {
  LIMO_COMPONENT(CamRotation, engine::Behaviour);

 public:
  /// Centre of the circle; without it the object stays put.
  engine::Ref<engine::GameObject> center;
  /// The object of `center`, set before the first frame.
  engine::Ref<engine::GameObject> cube;
  /// Axis of the circle, world axes (any length).
  engine::Vec3 axis = engine::Vec3::Up();
  /// The point on the circle the object is pulled towards this frame, world metres.
  engine::Vec3 desiredPosition;
  /// Metres from the centre.
  float radius = 2.0f;
  /// Metres per second by which the object may move towards the circle.
  float radiusSpeed = 0.5f;
  /// Degrees per second about the centre.
  float rotationSpeed = 80.0f;

  void Start() override;
  void Update() override;

 private:
  /// The point at `radius` from the centre on the line from the centre towards the object.
  engine::Vec3 PointOnCircle() const;
};

}  // namespace limo
