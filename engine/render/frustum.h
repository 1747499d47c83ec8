// The volume a camera sees, as six planes taken from its view-projection matrix; used to
// skip what is out of view before anything is sent to the graphics card.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Frustum {
  /// Plane i: a point p is inside when Dot(normal[i], p) + offset[i] >= 0 (metres).
  Vec3 normal[6];
  float offset[6] = {0, 0, 0, 0, 0, 0};

  /// The frustum of a view-projection matrix (OpenGL clip space).
  static Frustum FromMatrix(const Mat4& viewProjection);
  /// True when a sphere (centre, radius in metres) is at least partly inside.
  bool IntersectsSphere(Vec3 centre, float radius) const;
  /// True when an axis-aligned box is at least partly inside (may be true for a box just
  /// outside a corner).
  bool IntersectsBox(Vec3 min, Vec3 max) const;
};

}  // namespace engine
