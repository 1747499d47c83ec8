// Rectangles and 2-D placements in canvas units (origin at the canvas centre, y up).
#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned rectangle from `min` (lower left) to `max` (upper right).
struct Rect {
  Vec2 min;
  Vec2 max;

  /// The rectangle with lower-left corner (x, y) and the given size.
  static constexpr Rect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
  constexpr float width() const { return max.x - min.x; }
  constexpr float height() const { return max.y - min.y; }
  constexpr Vec2 size() const { return {width(), height()}; }
  constexpr Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  /// The point at `normalized` (0,0 lower left … 1,1 upper right) of the rectangle.
  constexpr Vec2 PointAt(Vec2 normalized) const {
    return {min.x + width() * normalized.x, min.y + height() * normalized.y};
  }
  /// True when `p` lies inside or on the border.
  constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  constexpr bool operator==(const Rect&) const = default;
};

/// A 2-D affine placement: p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 Identity() { return {}; }
  static constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  /// Translation, then rotation by `degrees` counter-clockwise, then scale, applied to a
  /// point in that reverse order (scale first), as a Transform places a child.
  static Affine2 TRS(Vec2 translation, float degrees, Vec2 scale);
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// The inverse placement; a degenerate one (zero scale) gives the identity, and
  /// `invertible` reports it.
  Affine2 Inverse(bool* invertible = nullptr) const;
  friend constexpr Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  constexpr bool operator==(const Affine2&) const = default;
};

/// Corners of `r` placed by `m`, counter-clockwise from the lower left.
std::array<Vec2, 4> PlaceCorners(const Affine2& m, const Rect& r);

}  // namespace engine
