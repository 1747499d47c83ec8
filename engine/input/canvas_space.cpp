/*
 * Converts points between window pixels and canvas units: both directions use the same Scale and
 * flip y about the window centre, so one undoes the other.
 */
#include "engine/input/canvas_space.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasSpace::Scale(Vec2 screen, float match) {
  // A degenerate window (minimised) keeps a usable scale instead of dividing by zero.
  float w = std::max(screen.x, 1.0f) / kReference.x;
  float h = std::max(screen.y, 1.0f) / kReference.y;
  float t = Clamp01(match);
  // A geometric blend: 2560 × 720 at match 0.5 has ratios 2 and 1 and gives √2, about 1.41.
  return std::exp(Lerp(std::log(w), std::log(h), t));
}

Vec2 CanvasSpace::Size(Vec2 screen, float match) {
  float s = Scale(screen, match);
  return {std::max(screen.x, 1.0f) / s, std::max(screen.y, 1.0f) / s};
}

Vec2 CanvasSpace::FromPixels(Vec2 pixels, Vec2 screen, float match) {
  float s = Scale(screen, match);
  return {(pixels.x - screen.x * 0.5f) / s, (screen.y * 0.5f - pixels.y) / s};
}

Vec2 CanvasSpace::ToPixels(Vec2 canvas, Vec2 screen, float match) {
  float s = Scale(screen, match);
  return {canvas.x * s + screen.x * 0.5f, screen.y * 0.5f - canvas.y * s};
}

}  // namespace engine
