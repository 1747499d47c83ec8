/*
 * Holds triangles and hands physics a pointer to this collider plus a revision, not a copy of the
 * geometry.
 */
#include "engine/physics/mesh_collider.h"

#include <utility>

namespace engine {

LIMO_REGISTER(MeshCollider)

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  // The mesh pointer stays the same, so only the revision makes the new shape compare unequal.
  ++revision_;
  // Plain vectors do not tick the clock when assigned, unlike ColliderField.
  ColliderFieldClock::Tick();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ShapeKind::Mesh;
  s.center = center;
  s.mesh = this;
  s.meshRevision = revision_;
  return s;
}

}  // namespace engine
