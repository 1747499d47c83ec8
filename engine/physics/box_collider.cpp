/*
 * Hands physics a box made of size and the inherited center, leaving ColliderShape's other fields
 * at their defaults.
 */
#include "engine/physics/box_collider.h"

namespace engine {

LIMO_REGISTER(BoxCollider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.size = size;
  return s;
}

}  // namespace engine
