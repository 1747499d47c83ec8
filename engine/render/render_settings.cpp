/*
 * Evaluates the fog curves on the CPU for one distance, and hands each setting by name to a field
 * visitor.
 */
#include "engine/render/render_settings.h"

#include <cmath>

namespace engine {

RenderSettings& RenderSettings::Of(World& world) { return world.GetOrAddSystem<RenderSettings>(); }

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 0.0f;
  // Without this clamp, squaring would bring fog back at negative distances.
  distance = std::max(0.0f, distance);
  switch (fogMode) {
    case FogMode::Linear: {
      float span = fogEndDistance - fogStartDistance;
      // With no span to divide by, fog becomes a step at the end distance.
      if (span <= 0) return distance >= fogEndDistance ? 1.0f : 0.0f;
      return Clamp01((distance - fogStartDistance) / span);
    }
    case FogMode::Exponential:
      return 1.0f - std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      float x = fogDensity * distance;
      // Density 0.01 at 100 metres makes x 1 and the fog about 0.63.
      return 1.0f - std::exp(-x * x);
    }
  }
  // Reached only when fogMode holds none of the three enumerators.
  return 0.0f;
}

void RenderSettings::VisitFields(FieldVisitor& v) {
  VisitField(v, "fog", fog);
  VisitField(v, "fogMode", fogMode);
  VisitField(v, "fogColor", fogColor);
  VisitField(v, "fogDensity", fogDensity);
  VisitField(v, "fogStartDistance", fogStartDistance);
  VisitField(v, "fogEndDistance", fogEndDistance);
  VisitField(v, "ambientLight", ambientLight);
}

}  // namespace engine
