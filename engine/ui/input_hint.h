// A key hint that names the controller's button instead while the player is using a
// controller: the Text on the same object shows `keys` ("W / Up") after a key, click or
// touch, and `controller` ("RT") after a controller button or a pushed stick. In a world
// that is never drawn (World::shown) the text is left as it is.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class InputHint final : public Behaviour {
  LIMO_COMPONENT(InputHint, Behaviour);

 public:
  std::string keys;
  std::string controller;

  void Update() override;
};

}  // namespace engine
