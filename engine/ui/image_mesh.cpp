#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A point of the unit square [-1, 1]² mapped onto the rectangle, with its sprite
// coordinates.
UiVertex Map(const Rect& r, Vec2 unit) {
  Vec2 uv{(unit.x + 1) * 0.5f, (unit.y + 1) * 0.5f};
  return {r.PointAt(uv), uv};
}

// The part of `r` between the normalised points uvMin and uvMax.
void AddQuad(std::vector<UiVertex>& out, const Rect& r, Vec2 uvMin, Vec2 uvMax) {
  UiVertex a{r.PointAt(uvMin), uvMin};
  UiVertex b{r.PointAt({uvMax.x, uvMin.y}), {uvMax.x, uvMin.y}};
  UiVertex c{r.PointAt(uvMax), uvMax};
  UiVertex d{r.PointAt({uvMin.x, uvMax.y}), {uvMin.x, uvMax.y}};
  out.insert(out.end(), {a, b, c, a, c, d});
}

// The point where a ray from the square's centre at `degrees` leaves the unit square.
Vec2 SquareEdge(float degrees) {
  float r = degrees * kDegToRad;
  Vec2 d{std::cos(r), std::sin(r)};
  float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return {d.x / m, d.y / m};
}

// A fan from the centre over the angles lo … hi (degrees, counter-clockwise), with a
// vertex at every corner of the square passed on the way.
void AddRadial(std::vector<UiVertex>& out, const Rect& r, float lo, float hi) {
  std::vector<float> angles{lo};
  float corner = std::floor((lo - 45.0f) / 90.0f) * 90.0f + 45.0f + 90.0f;
  for (; corner < hi; corner += 90.0f) angles.push_back(corner);
  angles.push_back(hi);
  UiVertex centre = Map(r, {0, 0});
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    if (angles[i + 1] - angles[i] <= 0) continue;
    out.insert(out.end(), {centre, Map(r, SquareEdge(angles[i])), Map(r, SquareEdge(angles[i + 1]))});
  }
}

// Nine quads: the sprite's border keeps its size (in rect units, at most half the rect's
// smaller side) at the rect's edges, its middle stretches.
void AddSliced(std::vector<UiVertex>& out, const Rect& r, const Sprite& sprite) {
  const float side = std::min(r.width(), r.height()) / 2;
  const float b = std::min(static_cast<float>(sprite.border), side);
  const float at[2][4] = {{0, b / r.width(), 1 - b / r.width(), 1}, {0, b / r.height(), 1 - b / r.height(), 1}};
  const float bu = b / static_cast<float>(sprite.width), bv = b / static_cast<float>(sprite.height);
  const float uv[2][4] = {{0, bu, 1 - bu, 1}, {0, bv, 1 - bv, 1}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      UiVertex a{r.PointAt({at[0][x], at[1][y]}), {uv[0][x], uv[1][y]}};
      UiVertex bq{r.PointAt({at[0][x + 1], at[1][y]}), {uv[0][x + 1], uv[1][y]}};
      UiVertex c{r.PointAt({at[0][x + 1], at[1][y + 1]}), {uv[0][x + 1], uv[1][y + 1]}};
      UiVertex d{r.PointAt({at[0][x], at[1][y + 1]}), {uv[0][x], uv[1][y + 1]}};
      out.insert(out.end(), {a, bq, c, a, c, d});
    }
  }
}

}  // namespace

std::vector<UiVertex> BuildImageMesh(const Image& image, const Rect& rect) {
  std::vector<UiVertex> out;
  float amount = image.imageType == ImageType::Filled ? image.clampedFillAmount() : 1.0f;
  if (amount <= 0) return out;
  if (image.imageType == ImageType::Simple && image.sprite && image.sprite->border > 0 && rect.width() > 0 &&
      rect.height() > 0) {
    AddSliced(out, rect, *image.sprite);
    return out;
  }
  if (amount >= 1) {
    AddQuad(out, rect, {0, 0}, {1, 1});
    return out;
  }
  switch (image.fillMethod) {
    case FillMethod::Horizontal: {
      bool fromRight = image.fillOrigin == 1;
      Vec2 lo{fromRight ? 1 - amount : 0, 0};
      Vec2 hi{fromRight ? 1 : amount, 1};
      AddQuad(out, rect, lo, hi);
      break;
    }
    case FillMethod::Vertical: {
      bool fromTop = image.fillOrigin == 1;
      Vec2 lo{0, fromTop ? 1 - amount : 0};
      Vec2 hi{1, fromTop ? 1 : amount};
      AddQuad(out, rect, lo, hi);
      break;
    }
    case FillMethod::Radial360: {
      // Origins 0 bottom, 1 right, 2 top, 3 left, as angles from the centre.
      static constexpr float kOrigin[] = {-90.0f, 0.0f, 90.0f, 180.0f};
      float start = kOrigin[Clamp(image.fillOrigin, 0, 3)];
      float sweep = amount * 360.0f;
      if (image.fillClockwise) {
        AddRadial(out, rect, start - sweep, start);
      } else {
        AddRadial(out, rect, start, start + sweep);
      }
      break;
    }
  }
  return out;
}

float MeshArea(const std::vector<UiVertex>& triangles) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    Vec2 a = triangles[i].position;
    Vec2 b = triangles[i + 1].position;
    Vec2 c = triangles[i + 2].position;
    area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace engine
