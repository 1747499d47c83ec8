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
  goalKnown_ = false;
}

bool PathFollower::DisturbedSincePlaced(std::uint64_t pathStamp) const {
  if (GameObject::HierarchyClock() != placedHierarchy_ || pathStamp > placedStamp_) return true;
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
    goalKnown_ = false;
  }
  int n = p->waypointCount();
  if (paused_ || finished_ || n == 0) return;
  if (++owed_ < stride_) return;
  const float steps = static_cast<float>(owed_);
  owed_ = 0;

  Transform& t = transform();
  const std::uint64_t pathStamp = p->PlacementStamp();
  const bool undisturbed = placedKnown_ && !DisturbedSincePlaced(pathStamp);
  if (!undisturbed) facing_ = -1;
  // Where the follower left its object, unless something else has moved it since: a read
  // of the world position after each placement would work the placement out again, and
  // in a headless run nothing else reads a traffic car's.
  Vec3 position = undisturbed ? placed_ : t.position();
  float budget = speed * Time::fixedDeltaTime() * steps;
  // Each pass reaches one waypoint; a path whose waypoints all coincide would never use
  // up the budget, so the passes are bounded.
  for (int pass = 0; pass <= n && budget > 0; ++pass) {
    Vec3 goal = Goal(*p, pathStamp);
    const Vec3 toGoal = goal - position;
    const float gap = toGoal.Length();
    if (gap > budget) {
      // MoveTowards(position, goal, budget), its length not worked out a second time.
      position = position + toGoal * (budget / gap);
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
  placed_ = position;
  Place();

  if (facing_ == target_) return;
  Vec3 ahead = Goal(*p, pathStamp) - position;
  if (finished_ || ahead.SqrLength() < 1e-10f) return;
  Quat facing = Quat::LookRotation(ahead);
  bool turned = true;
  if (turnSpeed > 0) {
    Quat now = t.rotation();
    float angle = Angle(now, facing);
    float step = turnSpeed * Time::fixedDeltaTime() * steps;
    turned = angle <= step;
    facing = turned ? facing : Slerp(now, facing, step / angle);
  }
  t.SetRotation(facing);
  Place();
  if (turned) facing_ = target_;
}

Vec3 PathFollower::Goal(const WaypointPath& p, std::uint64_t pathStamp) {
  if (!goalKnown_ || goalIndex_ != target_ || goalStamp_ != pathStamp || goalCount_ != p.waypointCount()) {
    goal_ = p.Waypoint(target_);
    goalIndex_ = target_;
    goalStamp_ = pathStamp;
    goalCount_ = p.waypointCount();
    goalKnown_ = true;
  }
  return goal_;
}

void PathFollower::Place() {
  placedKnown_ = true;
  placedStamp_ = Transform::ChangeClock();
  placedHierarchy_ = GameObject::HierarchyClock();
}

}  // namespace engine
