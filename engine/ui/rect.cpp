/*
 * Builds and inverts 2-D affine placements and applies them to a rectangle's corners.
 */
#include "engine/ui/rect.h"

#include <cmath>

namespace engine {

Affine2 Affine2::TRS(Vec2 translation, float degrees, Vec2 scale) {
  float r = degrees * kDegToRad;
  float cs = std::cos(r);
  float sn = std::sin(r);
  // With 90 degrees and scale (2, 1), the point (1, 0) lands at about (0, 2) plus the translation.
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

Affine2 Affine2::Inverse(bool* invertible) const {
  float det = a * d - b * c;
  bool ok = std::fabs(det) > 1e-12f;
  if (invertible != nullptr) *invertible = ok;
  if (!ok) return Identity();
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // Uses the inverted a to d, so those must be set first.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

std::array<Vec2, 4> PlaceCorners(const Affine2& m, const Rect& r) {
  return {m.Apply(r.min), m.Apply({r.max.x, r.min.y}), m.Apply(r.max), m.Apply({r.min.x, r.max.y})};
}

}  // namespace engine
