/*
 * Exposes the light's fields by name through reflection and, on waking, adds the light to its
 * world's render registry.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace engine {

LIMO_REGISTER(Light)

void Light::Reflect(TypeBuilder<Light>& t) {
  t.Field("type", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
}

void Light::Awake() { RenderRegistry::Of(*world()).lights().Add(this); }

}  // namespace engine
