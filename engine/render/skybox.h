// The sky of a camera: on the camera's object, its material's sky gradient fills the
// camera's view behind everything else. Level setup swaps the material at run time.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class Skybox : public Behaviour {
  LIMO_COMPONENT(Skybox, Behaviour);

 public:
  /// The sky drawn; null falls back to the camera's background colour.
  std::shared_ptr<Material> material;
};

}  // namespace engine
