// Cameras: where the world is seen from. A camera looks along its object's +Z with +Y
// up; the renderer draws every enabled camera in order of `depth`, each into its
// viewport rectangle, clearing it to its sky (a Skybox on the same object), its
// background colour, or not at all.
//
// The main camera is the first enabled camera (in order of awakening, which is load
// order) on an active object tagged "MainCamera", else the first enabled camera.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::string_view names[] = {"Skybox", "SolidColor", "DepthOnly", "Nothing"};
};

/// A part of the screen, in fractions of its width and height from the bottom left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
  void VisitFields(FieldVisitor& v) {
    VisitField(v, "x", x);
    VisitField(v, "y", y);
    VisitField(v, "width", width);
    VisitField(v, "height", height);
  }
};

class Camera : public Behaviour {
  LIMO_COMPONENT(Camera, Behaviour);

 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  /// Vertical field of view in degrees (perspective cameras).
  float fieldOfView = 60.0f;
  /// Distances of the near and far clipping planes in metres.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Width / height of the view; 0 follows the screen (and the viewport rectangle).
  float aspect = 0.0f;
  bool orthographic = false;
  /// Half the height of the view of an orthographic camera, in metres.
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  /// Clear colour for SolidColor, and for Skybox when the camera has no sky material.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Cameras are drawn in increasing depth: a higher one draws over a lower one.
  float depth = 0.0f;
  /// Bit n set: objects of layer n are drawn.
  int cullingMask = -1;
  /// Entry n, when above 0: objects of layer n farther than this many metres are not
  /// drawn (small props that would be a few pixels); missing entries and 0 draw out to
  /// the far plane.
  std::vector<float> layerCullDistances;
  /// The cull distance of `layer` in metres, or 0 for none.
  float CullDistanceOf(int layer) const;
  ViewportRect rect;

  /// The aspect in use: `aspect`, or the viewport's shape on the screen when it is 0.
  float EffectiveAspect() const;
  /// World to camera (OpenGL eye space: the camera's +Z becomes −Z).
  Mat4 ViewMatrix() const;
  /// Camera to clip space with the effective aspect.
  Mat4 ProjectionMatrix() const;
  /// Camera to clip space for a viewport of `viewportAspect` (used when `aspect` is 0).
  Mat4 ProjectionMatrixFor(float viewportAspect) const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
  /// A world point in viewport coordinates: x and y in 0..1 across this camera's
  /// viewport from its bottom left, z the distance in metres in front of the camera
  /// (negative behind it).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// A world point in screen pixels from the bottom left, z as above.
  Vec3 WorldToScreenPoint(Vec3 world) const;

  /// A line of sight: where it starts and its direction (unit length).
  struct Ray {
    Vec3 origin;
    Vec3 direction;
  };
  /// The ray through a screen point (pixels from the bottom left, as WorldToScreenPoint
  /// gives them): from the eye for a perspective camera, from the point itself on the
  /// camera's plane for an orthographic one, along its view.
  Ray ScreenPointToRay(Vec2 screen) const;

  /// The main camera of `world` (see the top of this file), or null.
  static Camera* main(World& world);
  /// The main camera of the current world, or null.
  static Camera* main();
  /// The enabled cameras on active objects, in drawing order (by depth, then load).
  static std::vector<Camera*> AllCameras(World& world);

  void Awake() override;
};

}  // namespace engine
