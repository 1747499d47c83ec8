// The mapping between window pixels and canvas units.
//
// A canvas is laid out at a reference resolution of 1280 × 720 units with the origin at
// the centre of the window and y up, then scaled to the window: the scale blends the
// width ratio and the height ratio (in log space, by `match`: 0 follows the width, 1
// the height), so a wider window shows a wider canvas rather than a stretched one.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct CanvasSpace {
  static constexpr Vec2 kReference{1280, 720};
  /// The default blend between following the width (0) and the height (1).
  static constexpr float kDefaultMatch = 0.5f;

  /// Window pixels per canvas unit for a window of `screen` pixels.
  static float Scale(Vec2 screen, float match = kDefaultMatch);
  /// Size of the whole canvas in canvas units for a window of `screen` pixels.
  static Vec2 Size(Vec2 screen, float match = kDefaultMatch);
  /// Window pixels (origin top-left, y down) to canvas units (origin centre, y up).
  static Vec2 FromPixels(Vec2 pixels, Vec2 screen, float match = kDefaultMatch);
  /// Canvas units to window pixels; the inverse of FromPixels.
  static Vec2 ToPixels(Vec2 canvas, Vec2 screen, float match = kDefaultMatch);
};

}  // namespace engine
