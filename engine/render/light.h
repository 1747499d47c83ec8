// Lights. The scene's sun is the brightest enabled directional light: it lights along
// its object's +Z. Point lights light everything within `range` metres, fading to
// nothing at the edge; the renderer uses the few nearest the camera.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
  static constexpr std::string_view names[] = {"Directional", "Point"};
};

class Light : public Behaviour {
  LIMO_COMPONENT(Light, Behaviour);

 public:
  LightType lightType = LightType::Directional;
  Color color = Color::White();
  /// Multiplier of `color` (1: the colour as given).
  float intensity = 1.0f;
  /// Reach of a point light in metres.
  float range = 10.0f;

  void Awake() override;
};

}  // namespace engine
