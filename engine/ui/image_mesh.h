// The triangles that draw an Image: its rectangle, cut down to the filled part for a
// Filled image, with sprite coordinates. The renderer places them with the image's
// RectTransform::localToCanvas; tests check the filled shapes without a GPU.
#pragma once

#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace engine {

struct UiVertex {
  /// Position in the image's rectangle units (the RectTransform's rect()).
  Vec2 position;
  /// Sprite coordinates: (0, 0) the sprite's lower left, (1, 1) its upper right.
  Vec2 uv;
};

/// Counter-clockwise triangles (three vertices each) covering what `image` shows of
/// `rect`; empty when a Filled image's fill amount is 0.
std::vector<UiVertex> BuildImageMesh(const Image& image, const Rect& rect);

/// The signed area of the triangles in rectangle units squared (positive when they are
/// counter-clockwise).
float MeshArea(const std::vector<UiVertex>& triangles);

}  // namespace engine
