/*
 * Converts between world space, viewport fractions and screen pixels, and picks which cameras of a
 * world are in use. Awake enters a camera in its world's RenderRegistry, and the static lookups
 * walk that list, skipping cameras that are disabled or on inactive objects. The matrices are
 * built anew from the transform and the public fields on each call, so a changed field needs no
 * further update.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/known_names.h"
#include "engine/core/world.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"

namespace engine {

namespace {
// The constant exists for its initialiser, which declares the main camera's tag during static
// initialisation; the comma operator supplies the value true.
[[maybe_unused]] const bool kMainCameraTagDeclared = (DeclareTags(std::span(&Camera::kMainCameraTag, 1)), true);
}  // namespace

LIMO_REGISTER(Camera)

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("aspect", &Camera::aspect)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("layerCullDistances", &Camera::layerCullDistances)
      .Field("rect", &Camera::rect);
}

float Camera::CullDistanceOf(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layerCullDistances.size()) return 0.0f;
  return std::max(layerCullDistances[static_cast<std::size_t>(layer)], 0.0f);
}

void Camera::Awake() { RenderRegistry::Of(*world()).cameras().Add(this); }

// On a 1920 by 1080 screen, a rect covering the left half gives 960 / 1080, about 0.89. An empty
// viewport gives 1, which avoids a division by zero.
float Camera::EffectiveAspect() const {
  if (aspect > 0) return aspect;
  float w = rect.width * static_cast<float>(Screen::width());
  float h = rect.height * static_cast<float>(Screen::height());
  return h > 0 && w > 0 ? w / h : 1.0f;
}

Mat4 Camera::ViewMatrix() const { return Mat4::View(transform().position(), transform().rotation()); }

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrixFor(EffectiveAspect()); }

// The camera's own aspect wins over the viewport's, and 1 stands in when neither is positive. In
// the orthographic case the depth terms take eye z = -nearClipPlane to -1 and z = -farClipPlane to
// +1.
Mat4 Camera::ProjectionMatrixFor(float viewportAspect) const {
  float a = aspect > 0 ? aspect : (viewportAspect > 0 ? viewportAspect : 1.0f);
  if (!orthographic) return Mat4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
  // OpenGL's orthographic projection of eye space (looking down −Z).
  Mat4 p;
  float halfHeight = orthographicSize, halfWidth = orthographicSize * a;
  p(0, 0) = 1.0f / halfWidth;
  p(1, 1) = 1.0f / halfHeight;
  p(2, 2) = -2.0f / (farClipPlane - nearClipPlane);
  p(2, 3) = -(farClipPlane + nearClipPlane) / (farClipPlane - nearClipPlane);
  return p;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Mat4 m = ViewProjectionMatrix();
  float x = m(0, 0) * world.x + m(0, 1) * world.y + m(0, 2) * world.z + m(0, 3);
  float y = m(1, 0) * world.x + m(1, 1) * world.y + m(1, 2) * world.z + m(1, 3);
  float w = m(3, 0) * world.x + m(3, 1) * world.y + m(3, 2) * world.z + m(3, 3);
  // The distance is measured along the view direction, not taken from w, so it is in metres for
  // orthographic cameras too.
  float distance = Dot(world - transform().position(), transform().forward());
  // Keeps the division finite for a point in the eye's plane, where a perspective w is 0.
  if (std::abs(w) < 1e-12f) w = 1e-12f;
  return {(x / w + 1.0f) * 0.5f, (y / w + 1.0f) * 0.5f, distance};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  return {(rect.x + v.x * rect.width) * sw, (rect.y + v.y * rect.height) * sh, v.z};
}

// Undoes the mapping of WorldToScreenPoint. With a full-screen rect on 800 by 600, the point (600,
// 300) gives x = 0.5 and y = 0; at a 60 degree field of view the direction is forward plus 0.5 *
// 0.577 * 1.333 = 0.385 of right, before it is normalised.
Camera::Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Transform& view = transform();
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  // -1 … +1 across the viewport, y up.
  const float x = ((screen.x / sw - rect.x) / rect.width) * 2.0f - 1.0f;
  const float y = ((screen.y / sh - rect.y) / rect.height) * 2.0f - 1.0f;
  const float aspect = EffectiveAspect();
  if (orthographic) {
    return {view.position() + view.right() * (x * orthographicSize * aspect) + view.up() * (y * orthographicSize),
            view.forward()};
  }
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  const Vec3 direction = view.forward() + view.right() * (x * tanHalf * aspect) + view.up() * (y * tanHalf);
  return {view.position(), direction.Normalized()};
}

// A tagged camera ends the search at once, while the first untagged one is only remembered, since
// a tagged one may still follow it.
Camera* Camera::main(World& world) {
  Camera* firstEnabled = nullptr;
  for (const Ref<Camera>& ref : RenderRegistry::Of(world).cameras().Live()) {
    Camera* c = ref.get();
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag(kMainCameraTag)) return c;
    if (firstEnabled == nullptr) firstEnabled = c;
  }
  return firstEnabled;
}

Camera* Camera::main() {
  World* world = World::current();
  return world != nullptr ? main(*world) : nullptr;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : RenderRegistry::Of(world).cameras().Live()) {
    if (ref->isActiveAndEnabled()) out.push_back(ref.get());
  }
  // The sort must be stable: cameras of equal depth keep the registry's order, which decides which
  // of them draws on top.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace engine
