#include "game/vehicle/is_wheels_on_ground.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(IsWheelsOnGround)

void IsWheelsOnGround::Reflect(engine::TypeBuilder<IsWheelsOnGround>& t) {
  t.Field("colliders", &IsWheelsOnGround::colliders)
      .Field("timeTicks", &IsWheelsOnGround::timeTicks)
      .Field("StartPoin", &IsWheelsOnGround::StartPoin)
      .Field("Skidmarks", &IsWheelsOnGround::Skidmarks)
      .Field("isstartpointonce", &IsWheelsOnGround::isstartpointonce);
}

void IsWheelsOnGround::Start() { StartPoin = world()->FindWithTag(tags::kStartPoint); }

void IsWheelsOnGround::Update() {
  if (!StartPoin || !HasFourWheels()) return;
  const bool grounded = std::all_of(colliders.begin(), colliders.begin() + 4,
                                    [](const engine::Ref<engine::WheelCollider>& w) { return w->isGrounded; });
  if (grounded) {
    timeTicks = 0.0f;
  } else {
    timeTicks += kTicksPerFrame;
  }
  if (Skidmarks) Skidmarks->SetActive(grounded);
  if (timeTicks > kTicksToReset) isstartpointonce = true;
  if (isstartpointonce) PutBackAtStart();
}

bool IsWheelsOnGround::HasFourWheels() const {
  return colliders.size() >= 4 && std::all_of(colliders.begin(), colliders.begin() + 4,
                                              [](const engine::Ref<engine::WheelCollider>& w) { return bool(w); });
}

void IsWheelsOnGround::PutBackAtStart() {
  isstartpointonce = false;
  engine::GameObject* vehicle = gameObject().parent();
  if (vehicle == nullptr) return;
  const engine::Transform& start = StartPoin->transform();
  vehicle->transform().SetPosition(start.position());
  // The start point's local rotation: the levels' start points stand under unrotated
  // parents, where it is also their world rotation.
  vehicle->transform().SetRotation(start.localRotation());
  // It stands still there: a vehicle that fell for seconds would otherwise hit the road
  // at the start with all the speed it gathered, and a tumbling one roll over again.
  if (auto* body = vehicle->GetComponent<engine::Rigidbody>()) {
    body->velocity = {};
    body->angularVelocity = {};
  }
}

}  // namespace limo
