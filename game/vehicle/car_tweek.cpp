/*
 * Looks up the player's rigid body at start and limits its vertical velocity whenever the
 * reflected method is called.
 */
#include "game/vehicle/car_tweek.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(CarTweek)

void CarTweek::Reflect(engine::TypeBuilder<CarTweek>& t) {
  t.Field("limit", &CarTweek::limit)
      .Field("carRigidBody", &CarTweek::carRigidBody)
      .Method("rigidbodyfunction", &CarTweek::rigidbodyfunction);
}

void CarTweek::Start() {
  engine::GameObject* player = world()->FindWithTag(tags::kPlayer);
  carRigidBody = player != nullptr ? player->GetComponent<engine::Rigidbody>() : nullptr;
}

void CarTweek::rigidbodyfunction() {
  if (!carRigidBody) return;
  // A reference, so writing v.y changes the body itself. With a limit of 1, -6 becomes -1 while
  // 0.4 stays.
  engine::Vec3& v = carRigidBody->velocity;
  v.y = engine::Clamp(v.y, -limit, limit);
}

}  // namespace limo
