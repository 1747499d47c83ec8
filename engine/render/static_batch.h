// Marks a hierarchy static: before its first frame, every mesh renderer under this
// object (itself included) is combined into a static batch. Its objects must stay where
// they are; hiding one or changing its material is fine (the batch rebuilds). In a
// world that is never drawn (World::shown) nothing is combined.
#pragma once

#include "engine/core/component.h"

namespace engine {

class StaticBatch : public Behaviour {
  LIMO_COMPONENT(StaticBatch, Behaviour);

 public:
  void Start() override;
};

}  // namespace engine
