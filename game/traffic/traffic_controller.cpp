#include "game/traffic/traffic_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_controller.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(TrafficController)
void TrafficController::Reflect(engine::TypeBuilder<TrafficController>& t) {
  t.Field("ho_move", &TrafficController::ho_move)
      .Field("soundController", &TrafficController::soundController)
      .Method("Delay", &TrafficController::Delay);
}

bool TrafficController::Halts(const engine::Collider& other) {
  return other.gameObject().CompareTag(tags::kPlayer) || other.gameObject().CompareTag(tags::kTrafficVehicle);
}

void TrafficController::Start() {
  // The run's one sound controller, without a search of the scene for each of a hundred
  // vehicles; searched for when there is none (a scene built without it).
  soundController = SoundController::instance && SoundController::instance->gameObject().activeInHierarchy()
                        ? SoundController::instance.get()
                        : world()->FindObjectOfType<SoundController>();
  volume_ = gameObject().GetComponent<engine::Collider>();
  engine::GameObject* vehicle = gameObject().parent();
  ho_move = vehicle != nullptr ? vehicle->GetComponent<engine::PathFollower>() : nullptr;
  if (!ho_move) engine::LogWarning("TrafficController on '" + gameObject().name + "': its parent has no PathFollower");
}

void TrafficController::FixedUpdate() {
  if (!ho_move || ho_move->paused()) return;
  // Far traffic drives without its physics: a volume switched off senses nothing, and is
  // turned the way of motion at the first step after it is switched on again, before
  // the physics step that builds it.
  if (volume_ && !volume_->enabled()) return;
  const engine::WaypointPath* p = ho_move->path.get();
  if (p == nullptr || p->waypointCount() == 0) return;
  const int target = ho_move->targetWaypoint();
  const engine::Vec3 goal = p->Waypoint(target);
  if (!alongKnown_ || p != alongPath_.get() || target != alongTarget_ || goal != alongGoal_) {
    engine::Vec3 ahead = goal - ho_move->transform().position();
    ahead.y = 0;
    // Standing on the waypoint: the way is taken once the vehicle has moved on.
    if (ahead.SqrLength() < 1e-6f) return;
    along_ = engine::Quat::LookRotation(ahead);
    alongPath_ = ho_move->path;
    alongTarget_ = target;
    alongGoal_ = goal;
    alongKnown_ = true;
  }
  // Set only when it turns: on a straight the volume already looks along the road.
  if (engine::Angle(transform().rotation(), along_) > kAlignTolerance) transform().SetRotation(along_);
}

void TrafficController::OnTriggerEnter(engine::Collider& other) {
  if (Halts(other)) {
    engine::LogDebug(" Traffic enter Collider with  Player");
    if (soundController) soundController->TrafficSound();
    inside_.emplace_back(&other);
    if (ho_move) ho_move->Pause();
  }
  engine::LogDebug(" Traffic enter Collider with ....");
}

void TrafficController::OnTriggerExit(engine::Collider& other) {
  if (!Halts(other)) return;
  engine::LogDebug(" Traffic exit collision with Player");
  auto it = std::find(inside_.begin(), inside_.end(), &other);
  if (it != inside_.end()) inside_.erase(it);
  Invoke(&TrafficController::Delay, kDriveOnDelay);
}

void TrafficController::Delay() {
  std::erase_if(inside_, [](const engine::Ref<engine::Collider>& c) {
    return !c || !c->isActiveAndEnabled();
  });
  if (inside_.empty() && ho_move) ho_move->Resume();
}

}  // namespace limo
