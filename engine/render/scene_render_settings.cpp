/*
 * Overwrites the world's settings once, when the component awakes, with the values of its one
 * reflected field.
 */
#include "engine/render/scene_render_settings.h"

namespace engine {

LIMO_REGISTER(SceneRenderSettings)

void SceneRenderSettings::Reflect(TypeBuilder<SceneRenderSettings>& t) {
  t.Field("settings", &SceneRenderSettings::settings);
}

void SceneRenderSettings::Awake() { RenderSettings::Of(*world()) = settings; }

}  // namespace engine
