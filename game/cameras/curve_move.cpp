/*
 * Slides an object towards the place it held at Start by closing part of the remaining gap each
 * frame. Update reaches the object through the reference that Start sets, so Start has to run
 * first.
 */
#include "game/cameras/curve_move.h"

#include "engine/core/world.h"

namespace limo {

LIMO_REGISTER(curveMove)
void curveMove::Reflect(engine::TypeBuilder<curveMove>& t) {
  t.Field("curve", &curveMove::curve)
      .Field("speed", &curveMove::speed)
      .Field("targetToReach", &curveMove::targetToReach)
      .Field("incrementStep", &curveMove::incrementStep)
      .Field("thisTransform", &curveMove::thisTransform)
      .Field("QuickSlideOnEnable", &curveMove::QuickSlideOnEnable)
      .Field("quickSlideDistance", &curveMove::quickSlideDistance);
}

void curveMove::Start() {
  thisTransform = &gameObject();
  targetToReach = transform().position();
  if (QuickSlideOnEnable) transform().Translate(quickSlideDistance, true);
}

void curveMove::Update() {
  engine::Transform& moved = thisTransform->transform();
  const engine::Vec3 here = moved.position();
  // The fraction applies to what is left: at a constant 0.5, a gap of 200 becomes 100, then 50.
  moved.SetPosition(here + (targetToReach - here) * engine::Clamp01(curve.Evaluate(incrementStep)));
  incrementStep += speed * world()->time().deltaTime;
  // Deferred to the end of the frame: removing a component inside its own Update is safe.
  if (incrementStep >= 1.0f) world()->Destroy(this);
}

}  // namespace limo
