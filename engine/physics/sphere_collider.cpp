/*
 * Describes the sphere to the physics code as a ColliderShape, built afresh from the current
 * fields on each call.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

LIMO_REGISTER(SphereCollider)

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

}  // namespace engine
