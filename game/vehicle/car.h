// The wheels of an arcade vehicle, in order (front left, front right, rear left, rear
// right by convention). Components that steady or watch the vehicle read them here.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class WheelCollider;
}

namespace limo {

class Car : public engine::Behaviour {
  LIMO_COMPONENT(Car, engine::Behaviour);

 public:
  std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
};

}  // namespace limo
