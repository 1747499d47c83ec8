// A path of waypoints for path followers: the positions of its object's children, in
// order. Moving a child moves its waypoint.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class WaypointPath : public Component {
  LIMO_COMPONENT(WaypointPath, Component);

 public:
  /// A closed path: after the last waypoint comes the first again.
  bool loop = false;

  /// Number of waypoints (children of the object, active or not).
  int waypointCount() const;
  /// World position of waypoint `index` (0-based, wrapped into range); the object's own
  /// position when there are none.
  Vec3 Waypoint(int index) const;
  /// Metres along the path from the first waypoint to the last (and back to the first
  /// when it loops).
  float Length() const;
  /// A stamp (of Transform's change clock) that grows whenever a waypoint may have
  /// moved: a change of the path's placement, its waypoints' or its parents'.
  std::uint64_t PlacementStamp() const;

 private:
  // The waypoints' world positions, kept while no placement of the path, its waypoints
  // or its parents has changed (followers ask for them every step, and each one costs a
  // walk up the parents).
  void Refresh() const;
  mutable std::vector<Vec3> positions_;
  mutable std::uint64_t positionsStamp_ = 0;
  mutable bool positionsKnown_ = false;
};

}  // namespace engine
