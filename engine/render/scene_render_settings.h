// A scene file's fog and ambient light: when it awakes it copies its values into the
// world's RenderSettings. Place it on the scene's first object, so that it awakes
// before components that change the settings in their own creation work.
#pragma once

#include "engine/core/component.h"
#include "engine/render/render_settings.h"

namespace engine {

class SceneRenderSettings : public Component {
  LIMO_COMPONENT(SceneRenderSettings, Component);

 public:
  /// The values handed to the world (the same fields, under the same names).
  RenderSettings settings;

  void Awake() override;
};

}  // namespace engine
