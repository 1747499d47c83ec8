// A path of waypoints for path followers: the positions of its object's children, in
// order. Moving a child moves its waypoint.
#pragma once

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
};

}  // namespace engine
