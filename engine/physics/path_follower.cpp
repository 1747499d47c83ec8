#include "engine/physics/path_follower.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

LIMO_REGISTER(PathFollower)

void PathFollower::Reflect(TypeBuilder<PathFollower>& t) {
  t.Field("path", &PathFollower::path)
      .Field("speed", &PathFollower::speed)
      .Field("loop", &PathFollower::loop)
      .Field("turnSpeed", &PathFollower::turnSpeed)
      .Method("Pause", &PathFollower::Pause)
      .Method("Resume", &PathFollower::Resume);
}

void PathFollower::FollowFrom(int waypoint) {
  following_ = path;
  const int n = path ? path->waypointCount() : 0;
  target_ = n > 0 ? ((waypoint % n) + n) % n : 0;
  finished_ = false;
  facing_ = -1;
}

bool PathFollower::DisturbedSincePlaced(const WaypointPath& p) const {
  if (GameObject::HierarchyClock() != placedHierarchy_ || p.PlacementStamp() > placedStamp_) return true;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (o->transform().changeStamp() > placedStamp_) return true;
  }
  return false;
}

void PathFollower::FixedUpdate() {
  const WaypointPath* p = path.get();
  if (p == nullptr) return;
  if (following_.get() != p) {
    following_ = path;
    target_ = 0;
    finished_ = false;
    facing_ = -1;
  }
  int n = p->waypointCount();
  if (paused_ || finished_ || n == 0) return;

  Transform& t = transform();
  if (facing_ >= 0 && DisturbedSincePlaced(*p)) facing_ = -1;
  Vec3 position = t.position();
  float budget = speed * Time::fixedDeltaTime();
  // Each pass reaches one waypoint; a path whose waypoints all coincide would never use
  // up the budget, so the passes are bounded.
  for (int pass = 0; pass <= n && budget > 0; ++pass) {
    Vec3 goal = p->Waypoint(target_);
    float gap = Distance(position, goal);
    if (gap > budget) {
      position = MoveTowards(position, goal, budget);
      break;
    }
    position = goal;
    budget -= gap;
    facing_ = -1;
    if (target_ + 1 < n) {
      ++target_;
    } else if (p->loop) {
      target_ = 0;
    } else if (loop) {
      position = p->Waypoint(0);
      target_ = n > 1 ? 1 : 0;
    } else {
      finished_ = true;
      break;
    }
  }
  t.SetPosition(position);
  Place();

  if (facing_ == target_) return;
  Vec3 ahead = p->Waypoint(target_) - position;
  if (finished_ || ahead.SqrLength() < 1e-10f) return;
  Quat facing = Quat::LookRotation(ahead);
  bool turned = true;
  if (turnSpeed > 0) {
    Quat now = t.rotation();
    float angle = Angle(now, facing);
    float step = turnSpeed * Time::fixedDeltaTime();
    turned = angle <= step;
    facing = turned ? facing : Slerp(now, facing, step / angle);
  }
  t.SetRotation(facing);
  Place();
  if (turned) facing_ = target_;
}

void PathFollower::Place() {
  placedStamp_ = Transform::ChangeClock();
  placedHierarchy_ = GameObject::HierarchyClock();
}

}  // namespace engine
