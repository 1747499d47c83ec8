#include "game/cameras/camera_follow.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(CameraFollow)
void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& t) {
  t.Field("rotateSpeed", &CameraFollow::rotateSpeed)
      .Field("offset", &CameraFollow::offset)
      .Field("targetTrans", &CameraFollow::targetTrans);
}

void CameraFollow::Start() {
  // Without a target to measure from, the camera would sit inside the vehicle.
  if (!targetTrans) targetTrans = world()->FindWithTag(tags::kPlayer);
  if (targetTrans) offset = targetTrans->transform().position() - transform().position();
}

void CameraFollow::LateUpdate() {
  // The player's vehicle is looked for again only once it is gone, put away or no longer
  // the player's: a search walks the whole scene, which at every frame was half the time
  // of a race.
  if (!targetTrans || !targetTrans->activeInHierarchy() || targetTrans->tag != tags::kPlayer) {
    targetTrans = world()->FindWithTag(tags::kPlayer);
  }
  if (!targetTrans) return;
  engine::Transform& target = targetTrans->transform();
  const engine::Input& input = engine::Input::Of(*world());
  const float dt = world()->time().deltaTime;
  const float h = input.GetAxis("Mouse X") * rotateSpeed * dt;
  const float v = input.GetAxis("Mouse Y") * rotateSpeed * dt;

  // A still pointer leaves the target's placement untouched (a vehicle's body keeps
  // what its physics gave it).
  if (h != 0.0f) target.Rotate({0.0f, h, 0.0f});
  // The vertical movement turns the offset about the target's forward axis, for this
  // frame only: it does not add up between frames.
  const engine::Quat rotation = engine::Quat::Euler(0.0f, target.eulerAngles().y, v);
  transform().SetPosition(target.position() - rotation * offset);
  transform().LookAt(target.position());
}

}  // namespace limo
