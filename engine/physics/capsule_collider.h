// A capsule-shaped collider: a cylinder with half-sphere caps along one local axis.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  LIMO_COMPONENT(CapsuleCollider, Collider);

 public:
  /// Metres, in the object's local space.
  ColliderField<float> radius = 0.5f;
  /// Full length including both caps, metres; never shorter than the two caps.
  ColliderField<float> height = 2.0f;
  ColliderField<CapsuleDirection> direction = CapsuleDirection::Y;

  ColliderShape shape() const override;
};

}  // namespace engine
