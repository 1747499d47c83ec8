/*
 * Circles its object around `center` by turning it first and then correcting its distance.
 */
#include "game/cameras/cam_rotation.h"

#include "engine/core/world.h"

namespace limo {

LIMO_REGISTER(CamRotation)
void CamRotation::Reflect(engine::TypeBuilder<CamRotation>& t) {
  t.Field("center", &CamRotation::center)
      .Field("cube", &CamRotation::cube)
      .Field("axis", &CamRotation::axis)
      .Field("desiredPosition", &CamRotation::desiredPosition)
      .Field("radius", &CamRotation::radius)
      .Field("radiusSpeed", &CamRotation::radiusSpeed)
      .Field("rotationSpeed", &CamRotation::rotationSpeed);
}

// Reads `center` without a test, so callers must check it first.
engine::Vec3 CamRotation::PointOnCircle() const {
  const engine::Vec3 middle = center->transform().position();
  return middle + (transform().position() - middle).Normalized() * radius;
}

void CamRotation::Start() {
  cube = center;
  if (center) transform().SetPosition(PointOnCircle());
}

void CamRotation::Update() {
  if (!center) return;
  const float dt = world()->time().deltaTime;
  transform().RotateAround(center->transform().position(), axis, rotationSpeed * dt);
  // Computed after the turn, because it depends on where the object now stands.
  desiredPosition = PointOnCircle();
  // At the default `radiusSpeed` a gap of 1 metre takes about two seconds to close.
  transform().SetPosition(engine::MoveTowards(transform().position(), desiredPosition, radiusSpeed * dt));
}

}  // namespace limo
