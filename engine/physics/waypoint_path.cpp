/*
 * Serves the positions of the object's children as waypoints from a cache. Waypoint calls Refresh
 * before reading, and Refresh rebuilds the list when PlacementStamp or the child count differs.
 * Length goes through Waypoint, so it uses the same cache.
 */
#include "engine/physics/waypoint_path.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

LIMO_REGISTER(WaypointPath)

void WaypointPath::Reflect(TypeBuilder<WaypointPath>& t) { t.Field("loop", &WaypointPath::loop); }

int WaypointPath::waypointCount() const { return static_cast<int>(gameObject().childCount()); }

std::uint64_t WaypointPath::PlacementStamp() const {
  // Stamps only grow: the largest of the changes that move a waypoint is new after any
  // such change.
  std::uint64_t stamp = transform().subtreeStamp();
  // Parents add only their own stamps; taking their whole subtrees would let unrelated siblings
  // spoil the cache.
  for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
    stamp = std::max(stamp, o->transform().changeStamp());
  }
  return stamp;
}

void WaypointPath::Refresh() const {
  const std::uint64_t stamp = PlacementStamp();
  const auto n = gameObject().childCount();
  // The count is compared as well as the stamp, so the list cannot be shorter than the wrapped
  // index needs.
  if (positionsKnown_ && stamp == positionsStamp_ && positions_.size() == n) return;
  positions_.resize(n);
  for (std::size_t i = 0; i < n; ++i) positions_[i] = gameObject().child(i)->transform().position();
  positionsStamp_ = stamp;
  positionsKnown_ = true;
}

Vec3 WaypointPath::Waypoint(int index) const {
  int n = waypointCount();
  if (n == 0) return transform().position();
  int i = index % n;
  // The remainder keeps the sign of a negative index: with 4 waypoints, -1 becomes 3.
  if (i < 0) i += n;
  Refresh();
  return positions_[static_cast<std::size_t>(i)];
}

float WaypointPath::Length() const {
  int n = waypointCount();
  float total = 0;
  for (int i = 1; i < n; ++i) total += Distance(Waypoint(i - 1), Waypoint(i));
  if (loop && n > 1) total += Distance(Waypoint(n - 1), Waypoint(0));
  return total;
}

}  // namespace engine
