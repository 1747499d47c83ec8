// A sphere-shaped collider. Under a non-uniform scale it takes the largest scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  LIMO_COMPONENT(SphereCollider, Collider);

 public:
  /// Metres, in the object's local space.
  ColliderField<float> radius = 0.5f;

  ColliderShape shape() const override;
};

}  // namespace engine
