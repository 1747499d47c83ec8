// The ears of the scene (usually on the main camera): spatial sources are heard from
// its place and facing. The most recently enabled listener is the one in use; with
// none, spatial sources are heard as if they were not spatial.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener final : public Behaviour {
  LIMO_COMPONENT(AudioListener, Behaviour);

 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
