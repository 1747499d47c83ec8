/*
 * Exposes a capsule's measures and axis as fields and copies them into the ColliderShape.
 */
#include "engine/physics/capsule_collider.h"

namespace engine {

LIMO_REGISTER(CapsuleCollider)

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ShapeKind::Capsule;
  s.center = center;
  s.radius = radius;
  // Includes both caps: height 2 with radius 0.5 leaves a straight part of 1.
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace engine
