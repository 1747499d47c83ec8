#include "engine/render/frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
  // Each clip-space bound -w <= x, y, z <= w is a plane in world space: row 3 plus or
  // minus row 0, 1 or 2 of the matrix.
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    int row = i / 2;
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    Vec3 n{m(3, 0) + sign * m(row, 0), m(3, 1) + sign * m(row, 1), m(3, 2) + sign * m(row, 2)};
    float d = m(3, 3) + sign * m(row, 3);
    float length = n.Length();
    if (length > 0) {
      n = n / length;
      d /= length;
    }
    f.normal[i] = n;
    f.offset[i] = d;
  }
  return f;
}

bool Frustum::IntersectsSphere(Vec3 centre, float radius) const {
  for (int i = 0; i < 6; ++i) {
    if (Dot(normal[i], centre) + offset[i] < -radius) return false;
  }
  return true;
}

bool Frustum::IntersectsBox(Vec3 min, Vec3 max) const {
  for (int i = 0; i < 6; ++i) {
    // The corner furthest along the plane's normal.
    Vec3 p{normal[i].x >= 0 ? max.x : min.x, normal[i].y >= 0 ? max.y : min.y, normal[i].z >= 0 ? max.z : min.z};
    if (Dot(normal[i], p) + offset[i] < 0) return false;
  }
  return true;
}

}  // namespace engine
