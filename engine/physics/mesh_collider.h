// A collider made of triangles, for ground, roads and buildings.
//
// A mesh never moves its own body: static, or on a rigid body it follows the body and
// collides as kinematic geometry. A mesh used as a trigger only notices colliders that
// touch its surface.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
  LIMO_COMPONENT(MeshCollider, Collider);

 public:
  /// Vertex positions in the object's local space, metres.
  std::vector<Vec3> vertices;
  /// Three vertex indices per triangle.
  std::vector<int> triangles;

  /// Replaces the triangles; physics rebuilds the shape before the next step.
  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);
  /// Bumped by SetMesh: physics rebuilds when it changes.
  std::uint64_t revision() const { return revision_; }

  ColliderShape shape() const override;

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace engine
