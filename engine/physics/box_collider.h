// A box-shaped collider.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  LIMO_COMPONENT(BoxCollider, Collider);

 public:
  /// Full edge lengths in the object's local space, metres.
  ColliderField<Vec3> size{Vec3{1, 1, 1}};

  ColliderShape shape() const override;
};

}  // namespace engine
