// Scene-wide drawing values: fog and ambient light. One per world; game code changes
// them at run time (level setup sets the fog colour of the chosen weather):
//   engine::RenderSettings::Of(*world()).fogColor = rainy;
// A scene file sets them with a SceneRenderSettings component. They return to their
// defaults when a scene is unloaded.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/script/reflection.h"

namespace engine {

/// How fog thickens with the depth d of a point in front of the camera (metres along the
/// view direction): Linear from fogStartDistance (none) to fogEndDistance (all fog);
/// Exponential 1 − e^(−density·d); ExponentialSquared 1 − e^(−(density·d)²).
enum class FogMode { Linear, Exponential, ExponentialSquared };

template <>
struct EnumNames<FogMode> {
  static constexpr std::string_view names[] = {"Linear", "Exponential", "ExponentialSquared"};
};

class RenderSettings final : public WorldSystem {
 public:
  /// The settings of `world`, made on first use.
  static RenderSettings& Of(World& world);

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  /// Per metre, for the exponential modes.
  float fogDensity = 0.01f;
  /// Metres from the camera, for Linear.
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  /// Light that reaches every surface from everywhere (added to the lights).
  Color ambientLight{0.35f, 0.35f, 0.4f, 1.0f};

  /// How much of a surface `distance` metres away is hidden by fog: 0 (none) to 1.
  float FogFactor(float distance) const;

  void VisitFields(FieldVisitor& v);
  void SceneUnloaded(World&) override { *this = RenderSettings(); }
};

}  // namespace engine
